if(ENGINE_SANITIZE)
  # GCC's undefined-behaviour set leaves out float-to-integer conversions that
  # overflow (a NaN or a huge value from a script or a file); they are asked
  # for by name and stop the run like the rest.
  set(_san -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
       -fno-sanitize-recover=undefined,float-cast-overflow -fsanitize-recover=alignment)
  # luabind keeps 16-byte-aligned objects in Lua's 8-byte-aligned userdata;
  # that check is recoverable so that tests/ubsan.supp can name luabind.
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

# The fuzzing build instruments the engine for coverage; the targets link the
# fuzzer's own main (tests/fuzz).
# Undefined behaviour stops the fuzzer as it stops the tests, whatever
# UBSAN_OPTIONS says; alignment stays recoverable for luabind as above.
if(ENGINE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -fsanitize-recover=alignment)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a fault report needs, and they compile and link faster
  # than full debug information.
  add_compile_options(-gline-tables-only)
endif()

# Every program of a sanitized build links this for the runtime's start-up
# options (see SanitizerOptions.cpp); it is empty in other builds.
if(ENGINE_SANITIZE OR ENGINE_FUZZ)
  add_library(sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerOptions.cpp)
else()
  add_library(sanitizer_options INTERFACE)
endif()
