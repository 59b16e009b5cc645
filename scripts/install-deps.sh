#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, skipping
# those already there. Runs apt only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build python3
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libegl-dev libgl-dev libgles-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libstb-dev fonts-dejavu-core
  libopenal-dev libbullet-dev librecast-dev libcurl4-openssl-dev libpugixml-dev libsqlite3-dev
  nlohmann-json3-dev libfmt-dev libglm-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils librsvg2-bin
  desktop-file-utils appstream man-db
  clang clang-format libc++-14-dev libc++abi-14-dev xdotool sqlite3
  # The web build and its browser checks (Node and npm: scripts/web-test.sh).
  emscripten tcl dpkg-dev chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All build packages are installed."
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
