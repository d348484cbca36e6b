# Every target of ours links lumivox_warnings; third-party code does not.
add_library(lumivox_warnings INTERFACE)
target_compile_options(lumivox_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
if(LUMIVOX_WERROR)
  target_compile_options(lumivox_warnings INTERFACE -Werror)
endif()
