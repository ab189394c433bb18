#!/usr/bin/env bash
# Builds the libFuzzer programs (tests/fuzz/CMakeLists.txt) with clang and runs
# each target for the given time, all side by side. Usage:
#   bash tests/fuzz/run_fuzzers.sh SECONDS [TARGET...]
# TARGET is a corpus name (a folder of corpus/: xml_text, image, sound_file,
# towers_file ...); all of them by default. ZD_FUZZ_JOBS caps the compile
# jobs and the targets run at once (all cores by default). clang is not
# needed by the normal
# build; when it is missing this script installs it from Debian (as root:
# apt-get install clang libclang-rt-dev), or says how to.
#
# Each run starts from the committed corpus tests/fuzz/corpus/<target>/ and
# grows a working corpus in build-fuzz/corpus/<target>/. An input that crashes
# a target or breaks one of its checks is saved in build-fuzz/findings/<target>/;
# once the fault is fixed, copy it into the committed corpus, so that the test
# binary replays it from then on.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:?usage: run_fuzzers.sh SECONDS [TARGET...]}
shift
out=$root/build-fuzz

if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    apt-get update -qq && apt-get install -y -qq clang libclang-rt-dev
  else
    echo "clang++ is needed: sudo apt-get install clang libclang-rt-dev" >&2
    exit 1
  fi
fi

cmake -S "$root/tests/fuzz" -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ > "$out.configure.log" 2>&1 || { cat "$out.configure.log"; exit 1; }
jobs=${ZD_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build "$out" -j "$jobs"

# Target name (as its corpus folder is named) -> program, from the target sources.
declare -A program
for source in "$root"/tests/fuzz/targets/*.cpp; do
  name=$(sed -n 's/^ZD_FUZZ_TARGET("\([a-z_]*\)".*/\1/p' "$source")
  program[$name]=$out/$(basename "$source" .cpp)
done
declare -A maxLength=([xml_text]=8192 [xml_binary]=8192 [crypt_file]=65536 [zip_pack]=16384
                      [profile_value]=8192 [blaze_file]=65536 [blaze_bitmaps]=4096
                      [effect_mesh]=4096 [tga]=8192 [units_file]=8192
                      [event_store]=8192 [image]=16384 [sound_file]=16384
                      [font_file]=8192 [server_message]=4096 [gift_list]=1024
                      [profile_index]=4096 [towers_file]=32768 [bullets_file]=8192
                      [achievements_file]=32768 [magic_file]=8192 [social_reply]=8192
                      [tournament_reply]=8192 [backup_reply]=8192 [sock_framing]=4096)

# XML tokens help the targets that read XML text past the first tag, JSON
# tokens the social, tournament and backup replies.
declare -A dictionary=([xml_text]=xml.dict [profile_value]=xml.dict [units_file]=xml.dict
                       [event_store]=xml.dict [profile_index]=xml.dict [towers_file]=xml.dict
                       [bullets_file]=xml.dict [achievements_file]=xml.dict
                       [magic_file]=xml.dict [social_reply]=json.dict
                       [tournament_reply]=json.dict [backup_reply]=json.dict)

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${!program[@]}")

# The worlds of the file targets go to memory, where a flush to disk costs nothing.
if [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for target in "${targets[@]}"; do
  # No more than the allowed runs at once: wait for the oldest to end.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  [ -n "${program[$target]:-}" ] || { echo "no fuzz target named $target" >&2; exit 1; }
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  options=()
  [ -z "${dictionary[$target]:-}" ] || options+=(-dict="$root/tests/fuzz/${dictionary[$target]}")
  "${program[$target]}" -max_total_time="$seconds" -max_len="${maxLength[$target]:-8192}" \
    "${options[@]}" -timeout=25 -print_final_stats=1 -artifact_prefix="$out/findings/$target/" \
    "$out/corpus/$target" "$root/tests/fuzz/corpus/$target" > "$out/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$target: clean ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$target.log" | grep -o '[0-9]*$') runs)"
  else
    status=1
    echo "$target: FOUND A FAULT, see $out/$target.log and $out/findings/$target/"
  fi
done
exit $status
