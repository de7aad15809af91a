# Debian 12 packages the engine links against, as imported targets named deps::*.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS thread filesystem)

function(deps_pkg name)
  pkg_check_modules(PC_${name} REQUIRED IMPORTED_TARGET ${ARGN})
  add_library(deps::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::${name} INTERFACE PkgConfig::PC_${name})
endfunction()

deps_pkg(lua luabind lua5.2)
# Debian built luabind with LUABIND_USE_CXX11; every user must see the same headers.
target_compile_definitions(deps::lua INTERFACE LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
deps_pkg(sdl2 sdl2)
deps_pkg(gl gl)
deps_pkg(stb stb)
deps_pkg(tinyxml tinyxml)
target_compile_definitions(deps::tinyxml INTERFACE TIXML_USE_STL)
deps_pkg(minizip minizip)
deps_pkg(zlib zlib)
deps_pkg(sndfile sndfile)
deps_pkg(theora ogg theoradec)
deps_pkg(theoraenc theoraenc vorbisenc vorbis ogg)

add_library(deps::boost INTERFACE IMPORTED GLOBAL)
target_link_libraries(deps::boost INTERFACE Boost::boost Boost::thread Boost::filesystem Threads::Threads)
target_compile_definitions(deps::boost INTERFACE BOOST_BIND_GLOBAL_PLACEHOLDERS)
