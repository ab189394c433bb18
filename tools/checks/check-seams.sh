#!/usr/bin/env bash
# Fails when code outside the native seams names a native library: SDL, OpenGL
# (and EGL), OpenAL or curl symbols, include lines or environment strings, or
# FreeType outside the platform layer and the font generator. The
# build already refuses their headers outside the platform, audio-backend and
# HTTP-transport files; this also catches declarations copied by hand and
# driver variables set from elsewhere. The tests, which own fixtures on those
# libraries, are exempt (they are the one target with access to internals).
# Also fails when one header path could name files in two include folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

status=0
# refuse ALLOWED SYMBOLS WHAT: fails when a file outside the ALLOWED folders names SYMBOLS.
refuse() {
  local found
  found=$(git ls-files -- 'Engine/*' 'src/*' 'bench/*' 'tools/*.cpp' 'tools/*.h' |
          grep -E '\.(cpp|h|cc|hpp)$' | grep -Ev "$1" |
          xargs -r grep -nE "$2" || true)
  if [ -n "$found" ]; then
    echo "$3"
    echo "$found"
    status=1
  fi
}

refuse '^(Engine/src/platform/|Engine/src/AudioSystem/OpenAL/|Engine/src/net/CurlHttpTransport\.)' \
  '\bSDL_[A-Za-z0-9_]+|<SDL|\bE?GL_[A-Z0-9_]+|\bE?GL[a-z]+[A-Za-z]*\b|\b(e?gl|alc?)[A-Z][A-Za-z0-9]*\s*\(|<(GL|EGL|AL)/|\bALC?_[A-Z0-9_]+|\bALC?[a-z]+[A-Za-z]*\b|ALSOFT_|\b[Cc][Uu][Rr][Ll][A-Z_]*_[A-Za-z0-9_]+|<curl/' \
  "Native library names outside Engine/src/platform, Engine/src/AudioSystem/OpenAL and the HTTP transport:"
refuse '^(Engine/src/platform/|tools/fontgen/)' \
  '\bFT_[A-Z][A-Za-z0-9_]*|<ft2build\.h>|FT_FREETYPE_H' \
  "FreeType names outside Engine/src/platform and the font generator:"

# Every include folder's headers, by the path an include line uses.
dupes=$(for dir in Engine/include Engine/src src tests bench; do
          (cd "$dir" && git ls-files -- '*.h')
        done | sort | uniq -d)
if [ -n "$dupes" ]; then
  echo "Header paths that exist in more than one include folder:"
  echo "$dupes"
  status=1
fi
exit $status
