#!/usr/bin/env bash
# Runs the benchmarks of the battle's speed goals on a Release build and prints
# one line per goal: the median of five repetitions, the goal, and the load
# averages (1, 5, 15 minutes) when the run began and ended. Takes a few minutes; meant for a quiet
# machine.
#   bash bench/run_goals.sh [BUILD_FOLDER]   (default: build-release, configured
#                                             and built here when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}

if [ ! -x "$build/bench/zirudorave_bench" ] || [ ! -x "$build/zirudorave" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  echo "warning: $build is not a Release build; its figures are not the goals' figures" >&2
fi
cmake --build "$build" -j3 --target zirudorave zirudorave_bench > /dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZIRUDORAVE_NETWORK=off
# Names as the library reports them, with their iteration and time suffixes.
filter='^(BM_HeavyBattleWholeFrame/|BM_CrowdWholeFrame/3000/|BM_BattleStep/(300|3000)$|BM_EffectsManagerFrame$|BM_StartUpToTheSplashsFirstFrame/)'
json=$(mktemp)
trap 'rm -f "$json"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
(cd "$build" && ./bench/zirudorave_bench --benchmark_filter="$filter" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json > /dev/null 2>&1)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$json" "$load_before" "$load_after" <<'PY'
import json, os, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
load = f"load average {sys.argv[2]} -> {sys.argv[3]} on {os.cpu_count()} cores"
def base(name):
    # Without the suffixes of fixed iterations and manual or real time.
    return "/".join(part for part in name.split("/")
                    if not part.startswith("iterations:") and part not in ("manual_time", "real_time"))

median = {base(r["run_name"]): r for r in runs if r.get("aggregate_name") == "median"}
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}

def micro(name, field):
    r = median.get(name)
    if r is None or r.get("error_occurred"):
        return None
    return r[field] * scale[r["time_unit"]]

def line(goal, value, limit, unit, extra=""):
    if value is None:
        print(f"{goal}: not measured (the benchmark failed or was skipped); {load}")
        return
    verdict = "met" if value <= limit else "NOT met"
    print(f"{goal}: {value:.3g} {unit} (goal <= {limit:g} {unit}, {verdict}){extra}; {load}")

heavy = micro("BM_HeavyBattleWholeFrame", "real_time")
r = median.get("BM_HeavyBattleWholeFrame", {})
line("heavy battle, 300 enemies, whole headless frame, CPU", heavy and heavy / 1e3, 0.5, "ms")
if "draws_max" in r:
    line("heavy battle, draws of the busiest frame", r["draws_max"], 60, "draws",
         f"; median frame {r['draws_median']:g}")
# A battle standing paused through the timed frames makes the figures above
# meaningless: none of them may be paused.
if "paused_frames" in r:
    line("heavy battle, timed frames paused", r["paused_frames"], 0, "frames")
crowd = micro("BM_CrowdWholeFrame/3000", "real_time")
line("3,000 enemies, whole headless frame, CPU", crowd and crowd / 1e3, 2.5, "ms")
c = median.get("BM_CrowdWholeFrame/3000", {})
if "paused_frames" in c:
    line("3,000 enemies, timed frames paused", c["paused_frames"], 0, "frames")
step300 = median.get("BM_BattleStep/300", {}).get("per_enemy")
step3000 = median.get("BM_BattleStep/3000", {}).get("per_enemy")
if step300 and step3000:
    line("battle step per enemy, 3,000 against 300", step3000 / step300, 1.5, "x",
         f" ({step300 * 1e6:.3f} and {step3000 * 1e6:.3f} us per enemy)")
else:
    line("battle step per enemy, 3,000 against 300", None, 1.5, "x")
line("particles, 3,090 live, effects manager frame, CPU",
     micro("BM_EffectsManagerFrame", "cpu_time"), 200, "us")
start = micro("BM_StartUpToTheSplashsFirstFrame", "real_time")
line("start to the splash's first frame, headless, wall", start and start / 1e3, 100, "ms")
PY
