# The browser build (emscripten): the libraries come as static archives from the prefix that
# scripts/web-libs.sh builds from Debian's sources (ZEMLO_WEB_PREFIX), and appear under the same
# target names the native build finds through pkg-config and CMake's modules, so the folders'
# own CMake files read the same for both. There is no libcurl: HTTP goes through the browser.
if(NOT ZEMLO_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DZEMLO_WEB_PREFIX=<prefix of scripts/web-libs.sh>")
endif()
set(_lib ${ZEMLO_WEB_PREFIX}/lib)
set(_inc ${ZEMLO_WEB_PREFIX}/include)

# zemlo_web_interface(NAME [INCLUDES dir...] [LIBS archive...])
function(zemlo_web_interface name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${arg_INCLUDES})
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${arg_LIBS})
endfunction()

# Linked by path: a plain -lSDL2_mixer would pull in emscripten's own port of it.
zemlo_web_interface(PkgConfig::SDL2 INCLUDES ${_inc}/SDL2 ${_inc}
  LIBS ${_lib}/libSDL2_ttf.a ${_lib}/libharfbuzz.a ${_lib}/libfreetype.a ${_lib}/libSDL2_image.a
       ${_lib}/libSDL2_mixer.a ${_lib}/libSDL2.a ${_lib}/libpng16.a ${_lib}/libjpeg.a ${_lib}/libz.a)
zemlo_web_interface(PkgConfig::IMAGE_CODECS INCLUDES ${_inc} LIBS ${_lib}/libpng16.a ${_lib}/libjpeg.a ${_lib}/libz.a)
zemlo_web_interface(SQLite::SQLite3 INCLUDES ${_inc} LIBS ${_lib}/libsqlite3.a)
zemlo_web_interface(glm::glm INCLUDES ${_inc})
zemlo_web_interface(nlohmann_json::nlohmann_json INCLUDES ${_inc})
# One thread: the page then runs on any static host, with no cross-origin isolation.
zemlo_web_interface(Threads::Threads)
zemlo_web_interface(CURL::libcurl)

# Exceptions are caught (JSON and file errors are reported, not fatal), with the browser's own
# exception handling rather than emulated in JavaScript.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# Resources the page does not package: the two wide-coverage fonts for outside text (7 MB, only
# names from the more-games server need them). The page fetches one when a text first wants it.
set(ZEMLO_WEB_LATER Fonts/zemlo-outside.otf Fonts/zemlo-bold-outside.otf)
