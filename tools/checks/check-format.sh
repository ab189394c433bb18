#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the committed .clang-format
# style, naming the files. Uses clang-format 14 (tools/setup/deps.sh installs
# Debian's clang-format-14): another version formats some constructs differently.
# `--fix` rewrites the files in place instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
formatter=$(command -v clang-format-14 || true)
if [ -z "$formatter" ]; then
  echo "clang-format-14 is missing (bash tools/setup/deps.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
# One run over every file; each difference is reported as "file:line:col: error".
report=$("$formatter" --dry-run --Werror "${files[@]}" 2>&1 >/dev/null || true)
unformatted=$(printf '%s\n' "$report" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "Not formatted with .clang-format (fix: bash tools/checks/check-format.sh --fix):"
  printf '  %s\n' $unformatted
  exit 1
fi
