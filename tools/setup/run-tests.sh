#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the native seams, then
# builds and runs every test twice: a normal build, and an AddressSanitizer +
# UndefinedBehaviorSanitizer build of what its tests need (no benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/tools/setup/deps.sh"

bash "$root/tools/checks/check-format.sh"
bash "$root/tools/checks/check-seams.sh"

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export ZIRUDORAVE_NETWORK=${ZIRUDORAVE_NETWORK:-off}
# The compiler cache lives outside the checkout, so a fresh clone starts warm;
# paths below the checkout are hashed relative to it, so a clone in another
# folder finds the same objects (no object but the tests' BuildPaths.cpp holds
# an absolute path).
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zirudorave-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/tools/setup/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
# The leak checker stops every thread at exit to scan them; Mesa's software
# rasterizer threads and its shader-cache thread, still winding down then,
# crash its tracer. Offscreen-GL tests draw on one thread without the cache.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
export MESA_SHADER_CACHE_DISABLE=${MESA_SHADER_CACHE_DISABLE:-true}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ZD_BUILD_TARGETS=zirudorave_tests bash "$root/tools/setup/build.sh" "$root/build-asan" \
  -DCMAKE_BUILD_TYPE=Debug -DZD_SANITIZE=ON -DZD_BUILD_BENCH=OFF
(cd "$root/build-asan" && ctest --output-on-failure -j "$jobs")
