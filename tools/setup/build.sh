#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh DIR [extra cmake args...]
# ZD_BUILD_TARGETS (space-separated) builds only those targets and what they
# need instead of everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$1; shift
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
targets=()
for target in ${ZD_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$dir" -j "$jobs" "${targets[@]}"
