# The native libraries the game stands on, gathered into one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(JPEG REQUIRED)
find_package(OpenSSL REQUIRED)

pkg_check_modules(ZD_PKG REQUIRED IMPORTED_TARGET
  sdl2 expat minizip zlib openal vorbisfile vorbis ogg libcurl freetype2 RapidJSON)

find_library(MNG_LIBRARY NAMES mng REQUIRED)
find_path(MNG_INCLUDE_DIR NAMES libmng.h REQUIRED)

add_library(zd_deps INTERFACE)
target_link_libraries(zd_deps INTERFACE
  PkgConfig::ZD_PKG OpenGL::OpenGL OpenGL::EGL JPEG::JPEG ${MNG_LIBRARY} Threads::Threads
  OpenSSL::SSL OpenSSL::Crypto)
target_include_directories(zd_deps INTERFACE ${MNG_INCLUDE_DIR})
add_library(zd::deps ALIAS zd_deps)
