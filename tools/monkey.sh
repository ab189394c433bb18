#!/usr/bin/env bash
# Lets the random player (--monkey SEED) play the game headless from a fresh
# profile, for a long run and several seeds, to find crashes, hangs, leaks and
# sanitizer reports. A run passes when the program ends with 0 at its last
# frame and its output holds no sanitizer report.
#
# Usage: tools/monkey.sh [-f FRAMES] [-s "SEED ..."] [-b BUILD_DIR] [-j JOBS] [-t SECONDS]
#   -f  frames per run (default 200000)
#   -s  seeds (default "1 2 3 4")
#   -b  the build whose program runs (default build; build-asan for the sanitizers)
#   -j  runs at once (default: half the cores, at least 1)
#   -t  seconds a run may take before it counts as hung (default 3600)
# The same seed replays the same run: rerun a failed seed with --trace to see
# what the player did (trace lines of kind "monkey" are the commands it gave,
# in the scripted-input format of README.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

frames=200000
seeds="1 2 3 4"
build="$root/build"
jobs=$(( $(nproc 2>/dev/null || echo 2) / 2 ))
limit=3600
while getopts "f:s:b:j:t:h" option; do
  case $option in
    f) frames=$OPTARG ;;
    s) seeds=$OPTARG ;;
    b) build=$(cd "$OPTARG" && pwd) ;;
    j) jobs=$OPTARG ;;
    t) limit=$OPTARG ;;
    *) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
[ "$jobs" -ge 1 ] || jobs=1
program="$build/zirudorave"
[ -x "$program" ] || { echo "monkey: no program at $program (build it first)" >&2; exit 2; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZIRUDORAVE_NETWORK=off
# Web pages the player opens go to a program that does nothing.
export ZIRUDORAVE_OPEN_URL=true
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

work=$(mktemp -d /tmp/zirudorave-monkey-XXXXXX)
echo "monkey: $frames frames, seeds $seeds, $program; runs in $work"

# One run: its folder holds the per-user data, the trace and the output.
run_one() {
  local seed=$1 dir="$work/seed-$1"
  mkdir -p "$dir"
  local start=$SECONDS code=0
  timeout --signal=KILL "$limit" "$program" --headless --frames "$frames" --fixed-dt 0.016 \
    --monkey "$seed" --user-dir "$dir/user" --trace "$dir/trace.txt" > "$dir/output.txt" 2>&1 ||
    code=$?
  local last
  last=$(tail -n 1 "$dir/trace.txt" 2>/dev/null | cut -f1)
  local screens
  screens=$(awk -F'\t' '$2 == "mode" { seen[$3] = 1 } $2 == "battle" && $3 ~ /^start/ { b++ }
                        $2 == "dialog" && $3 == "shown mission_over" { r++ }
                        END { printf "modes"; for (m in seen) printf " %s", m;
                              printf ", battles %d, results %d", b, r }' \
            "$dir/trace.txt" 2>/dev/null || true)
  if [ "$code" -eq 0 ] && [ "$last" = "$frames" ] &&
     ! grep -qE "Sanitizer|runtime error" "$dir/output.txt"; then
    echo "seed $seed: passed in $((SECONDS - start)) s ($screens)"
    rm -rf "$dir/user"
  else
    echo "seed $seed: FAILED (exit $code, last frame ${last:-none}) after $((SECONDS - start)) s;" \
         "output, trace and profile in $dir"
    grep -m 20 -E "ERROR|Sanitizer|runtime error|#[0-9]+ " "$dir/output.txt" || tail -n 20 "$dir/output.txt"
    return 1
  fi
}

failed=0
pids=()
for seed in $seeds; do
  run_one "$seed" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
if [ "$failed" -eq 0 ]; then
  echo "monkey: every run passed"
  rm -rf "$work"
fi
exit "$failed"
