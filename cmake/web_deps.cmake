# The browser build's libraries: static WebAssembly builds that scripts/build-web-deps
# made from Debian's source packages. Included by the top-level CMakeLists.txt when the
# toolchain is emscripten (preset "web").

set(KUNOICHI_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Install prefix of the WebAssembly libraries (scripts/build-web-deps)")
if(NOT EXISTS "${KUNOICHI_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The WebAssembly libraries are missing from ${KUNOICHI_WEB_PREFIX}: run scripts/install-deps web")
endif()

# The same target names the desktop build gets from pkg-config (static builds of the
# SDL libraries install no .pc files). Order matters for static linking: users first.
set(_lib "${KUNOICHI_WEB_PREFIX}/lib")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${KUNOICHI_WEB_PREFIX}/include/SDL2" "${KUNOICHI_WEB_PREFIX}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${_lib}/libSDL2_image.a" "${_lib}/libSDL2_ttf.a"
                      "${_lib}/libSDL2_mixer.a" "${_lib}/libfreetype.a" "${_lib}/libSDL2.a")
add_library(PkgConfig::PLIST INTERFACE IMPORTED)
target_include_directories(PkgConfig::PLIST INTERFACE "${KUNOICHI_WEB_PREFIX}/include")
target_link_libraries(PkgConfig::PLIST INTERFACE "${_lib}/libplist-2.0.a")
add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE INTERFACE "${KUNOICHI_WEB_PREFIX}/include")
target_link_libraries(PkgConfig::SQLITE INTERFACE "${_lib}/libsqlite3.a")
unset(_lib)

# Every object shares the module's memory with the task pool's worker, so every
# object is built for threads; the game's code throws and catches exceptions.
# (Emscripten's JavaScript exceptions: this toolchain's WebAssembly exceptions, 46 kB
# less in Brotli, catch nothing in a build with threads; docs/web.md.)
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)

# The JSON headers (header-only), copied beside the libraries: the desktop include
# folder must not be searched by the WebAssembly compiler.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${KUNOICHI_WEB_PREFIX}/include")
