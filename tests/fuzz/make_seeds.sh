#!/usr/bin/env bash
# Writes the seed corpora (corpus/<target>/) with seed_writer.cc. Run once when
# the seeds change, and commit what it wrote; inputs that fuzzing runs add to
# the corpora are left as they are. Needs g++ and minizip's headers
# (libminizip-dev, already a build dependency of the game).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra "$here/seed_writer.cc" $(pkg-config --cflags --libs minizip) \
  -o "$out/seed_writer"
"$out/seed_writer" "$here/corpus"
echo "seeds written to $here/corpus"
