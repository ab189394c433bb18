# The native libraries the game stands on, one imported target per concern so
# that each build target links only what its folder may call:
#   zd::sdl, OpenGL::OpenGL, OpenGL::EGL  the platform layer only
#   zd::freetype                          the platform layer (the overlay's face) and the
#                                         font generator
#   zd::openal                            the OpenAL audio backend only
#   zd::curl                              the HTTP transport (inside the engine: its headers;
#                                         the library is opened at the first request)
#   zd::media                             the engine's decoders and archives
#   zd::rapidjson                         header-only, inside the engine's JSON view
# zd::deps gathers them all for the tests and the fuzzers, which reach past the seams.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(JPEG REQUIRED)
find_package(OpenSSL REQUIRED)

pkg_check_modules(ZD_SDL REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZD_OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(ZD_CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ZD_MEDIA_PKG REQUIRED IMPORTED_TARGET expat minizip zlib libpng vorbisfile vorbis ogg)
pkg_check_modules(ZD_RAPIDJSON REQUIRED IMPORTED_TARGET RapidJSON)
pkg_check_modules(ZD_FREETYPE REQUIRED IMPORTED_TARGET freetype2)

find_library(MNG_LIBRARY NAMES mng REQUIRED)
find_path(MNG_INCLUDE_DIR NAMES libmng.h REQUIRED)

add_library(zd::sdl ALIAS PkgConfig::ZD_SDL)
add_library(zd::openal ALIAS PkgConfig::ZD_OPENAL)
add_library(zd::curl ALIAS PkgConfig::ZD_CURL)
add_library(zd::rapidjson ALIAS PkgConfig::ZD_RAPIDJSON)
add_library(zd::freetype ALIAS PkgConfig::ZD_FREETYPE)

add_library(zd_media INTERFACE)
target_link_libraries(zd_media INTERFACE PkgConfig::ZD_MEDIA_PKG JPEG::JPEG ${MNG_LIBRARY}
  Threads::Threads)
target_include_directories(zd_media INTERFACE ${MNG_INCLUDE_DIR})
add_library(zd::media ALIAS zd_media)

add_library(zd_deps INTERFACE)
target_link_libraries(zd_deps INTERFACE
  zd::sdl OpenGL::OpenGL OpenGL::EGL zd::openal zd::curl zd::media zd::rapidjson
  PkgConfig::ZD_FREETYPE OpenSSL::SSL OpenSSL::Crypto)
add_library(zd::deps ALIAS zd_deps)
