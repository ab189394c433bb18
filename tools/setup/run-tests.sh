#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build, and an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/tools/setup/deps.sh"

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export ZIRUDORAVE_NETWORK=${ZIRUDORAVE_NETWORK:-off}
export CCACHE_DIR=${CCACHE_DIR:-$root/.cache/ccache}
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/tools/setup/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
bash "$root/tools/setup/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DZD_SANITIZE=ON \
  -DZD_BUILD_BENCH=OFF
(cd "$root/build-asan" && ctest --output-on-failure -j "$jobs")
