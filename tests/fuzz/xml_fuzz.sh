#!/usr/bin/env bash
# Builds and runs the libFuzzer program for the XML reader (clang only; the normal
# build compiles the shared step into the tests instead). Usage:
#   bash tests/fuzz/xml_fuzz.sh [seconds]     (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v clang++ >/dev/null || { echo "clang++ is needed for the fuzzer"; exit 1; }
out=$root/build-fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DZD_LIBFUZZER \
  -I"$root/Engine/include" -I"$root/Engine/src" -I"$root/tests" \
  "$root"/Engine/src/xml/*.cpp "$root/Engine/src/logic/TextConversions.cpp" \
  "$root/tests/fuzz/xml_fuzz.cpp" -lexpat -o "$out/xml_fuzz"
printf '<r a="1"><b copy="" x="&lt;"/><c remove="1">t</c></r>' > "$out/corpus/seed.xml"
printf '>\1\0\0\0\1\0\0\0k\1\0\0\0v\0\0\0\0\0\0\0\0' > "$out/corpus/seed.bin"
"$out/xml_fuzz" -max_total_time="${1:-60}" -max_len=4096 -artifact_prefix="$out/" "$out/corpus"
