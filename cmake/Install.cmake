# cmake --install (make install PREFIX=...): the programs beside their
# launchers, the shared BrainFinger library, the shipped data and the
# language folders the build made, desktop entries, icons and man pages.
# The launcher finds everything relative to its own place, so any prefix works.
# Qw5 links the BrainFinger library, which lies one folder up.
set_target_properties(Qw5 Tessaplan PROPERTIES INSTALL_RPATH "$ORIGIN/..")
install(TARGETS Qw5 Tessaplan RUNTIME DESTINATION lib/lumivox)
install(TARGETS lumivox_brainfinger LIBRARY DESTINATION lib)
install(FILES ${PROJECT_SOURCE_DIR}/src/brainfinger/BrainFinger.h ${PROJECT_SOURCE_DIR}/src/brainfinger/Export.h
        DESTINATION include/lumivox/brainfinger)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION share/lumivox/data
        PATTERN "corpus" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/lumivox/data)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/lumivox DESTINATION bin)
install(CODE "file(CREATE_LINK lumivox \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/tessaplan\" SYMBOLIC)")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumivox.desktop
              ${PROJECT_SOURCE_DIR}/packaging/tessaplan.desktop
        DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumivox.svg
              ${PROJECT_SOURCE_DIR}/packaging/tessaplan.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumivox.1
              ${PROJECT_SOURCE_DIR}/packaging/tessaplan.1
        DESTINATION share/man/man1)
