#!/usr/bin/env bash
# Installs what is missing, builds the game with its content, and starts it.
# Extra arguments go to the game (see ./build/zirudorave --help). The game speaks
# the desktop's language (LC_ALL, LC_MESSAGES, LANG): English or Russian.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/tools/setup/deps.sh"
bash "$root/tools/setup/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found: run headless with  $root/build/zirudorave --headless --frames 600"
  exit 0
fi
exec "$root/build/zirudorave" "$@"
