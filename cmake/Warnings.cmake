# Every target of ours links lumivox_warnings; third-party code does not.
add_library(lumivox_warnings INTERFACE)
target_compile_options(lumivox_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers)
if(LUMIVOX_WERROR)
  target_compile_options(lumivox_warnings INTERFACE -Werror)
endif()
