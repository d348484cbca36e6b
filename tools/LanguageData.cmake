# The Finnish and Japanese language folders, each from the Debian package
# that has the language's words or text:
# - Finnish: the headwords of the FreeDict Finnish-English dictionary
#   (dict-freedict-fin-eng) as its word list, and the Finnish manual of
#   aptitude (aptitude-doc-fi) as running text.
# - Japanese: the readings of EDICT's common words (edict), in the romaji the
#   input method takes, as its word list; there is no free Japanese running
#   text in romaji, so the folder is made from the word list alone. Word
#   suggestions are not offered in Japanese; the folder gives the letter
#   counts and the preview table of the romaji letters.
target_sources(lumivox_langbuild PRIVATE langbuild/LanguageSources.cpp)

set(finnish_inputs)
# Finnish writes ä and ö, not the Danish æ and ø of the default alphabet.
set(finnish_args --alphabet " abcdefghijklmnopqrstuvwxyzäöåABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÅ")
set(finnish_index /usr/share/dictd/freedict-fin-eng.index)
file(GLOB finnish_pages LIST_DIRECTORIES false CONFIGURE_DEPENDS
     /usr/share/doc/aptitude/html/fi/*.html)
if(finnish_pages)
  foreach(f ${finnish_pages})
    list(APPEND finnish_args --html ${f})
  endforeach()
  list(APPEND finnish_inputs ${finnish_pages})
else()
  message(WARNING "No Finnish aptitude manual (aptitude-doc-fi, scripts/install-deps): "
                  "Finnish is made from its word list alone")
endif()
if(EXISTS ${finnish_index})
  list(APPEND finnish_args --dictd-index ${finnish_index})
  list(APPEND finnish_inputs ${finnish_index})
else()
  message(WARNING "No ${finnish_index} (dict-freedict-fin-eng, scripts/install-deps): "
                  "Finnish without a word list")
endif()

set(japanese_edict /usr/share/edict/edict)
set(japanese_args)
set(japanese_inputs)
if(EXISTS ${japanese_edict})
  set(japanese_args --edict ${japanese_edict})
  set(japanese_inputs ${japanese_edict})
else()
  message(WARNING "No ${japanese_edict} (edict, scripts/install-deps): no Japanese folder")
endif()

foreach(lang finnish japanese)
  if(${lang}_args)
    lumivox_language_folder(${CMAKE_BINARY_DIR}/data/${lang} langdata_${lang}
      ARGS ${${lang}_args} DEPENDS ${${lang}_inputs})
  endif()
endforeach()

# The Finnish figures on held-out text (Japanese has no text to hold out):
#   cmake --build <build> --target langquality_finnish
if(finnish_pages)
  lumivox_language_folder(${CMAKE_BINARY_DIR}/langeval/finnish langeval_finnish HOLD 10
    ARGS ${finnish_args} DEPENDS ${finnish_inputs})
  add_custom_target(langquality_finnish
    COMMAND langbench --model ${CMAKE_BINARY_DIR}/langeval/finnish
            --text ${CMAKE_BINARY_DIR}/langeval/finnish.heldout.txt
    DEPENDS langbench langeval_finnish
    USES_TERMINAL
    VERBATIM)
endif()
