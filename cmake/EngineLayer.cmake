# engine_layer(<name> DIRS <folders...> [EXCLUDE <files...>] LINKS <targets...>)
#
# Builds one static library from every .cpp under the folders. Script bindings
# (wrap_*.cpp) go into <name>_lua, which shares a precompiled luabind header so
# that luabind's templates are parsed once per layer instead of once per file.
# The two libraries depend on each other; CMake allows that for static ones.
# In a fuzzing tree (ENGINE_FUZZ) the layer itself does not link its bindings:
# only the script API's fuzz target links them (see tests/fuzz).
function(engine_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
  set(all)
  foreach(dir ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  foreach(ex ${L_EXCLUDE})
    list(REMOVE_ITEM all ${CMAKE_SOURCE_DIR}/${ex})
  endforeach()
  set(bindings ${all})
  list(FILTER bindings INCLUDE REGEX "/wrap_[^/]*\\.cpp$")
  set(plain ${all})
  list(FILTER plain EXCLUDE REGEX "/wrap_[^/]*\\.cpp$")

  # An empty layer still needs a source to be a library.
  if(NOT plain)
    set(stub ${CMAKE_BINARY_DIR}/layer_stub_${name}.cpp)
    file(WRITE ${stub} "// layer ${name} has no sources yet\n")
    set(plain ${stub})
  endif()

  add_library(${name} STATIC ${plain})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LINKS})

  if(bindings)
    # A fuzzing tree builds them only for a target that asks.
    if(ENGINE_FUZZ)
      add_library(${name}_lua STATIC EXCLUDE_FROM_ALL ${bindings})
    else()
      add_library(${name}_lua STATIC ${bindings})
    endif()
    target_include_directories(${name}_lua PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_lua PUBLIC ${name} deps::lua)
    target_precompile_headers(${name}_lua PRIVATE ${CMAKE_SOURCE_DIR}/cmake/luabind_pch.h)
    if(NOT ENGINE_FUZZ)
      target_link_libraries(${name} PUBLIC ${name}_lua)
    endif()
  endif()
endfunction()
