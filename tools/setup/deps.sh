#!/usr/bin/env bash
# Installs the Debian packages the build, the content tools and the tests need,
# skipping those already present. Safe to run repeatedly.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold pkg-config clang-format-14
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgles-dev
  libexpat1-dev libminizip-dev zlib1g-dev
  libopenal-dev libopenal1 libvorbis-dev libogg-dev
  libmng-dev libpng-dev libjpeg-dev
  libcurl4-openssl-dev rapidjson-dev libssl-dev
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libtinyxml2-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
