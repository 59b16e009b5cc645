#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it: in a
# window when there is a display, otherwise the bot plays every level headless
# (the exit status says whether it won them all).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build-release.sh

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "A display is available: starting Brasmoor in a window."
  exec build-release/brasmoor "$@"
else
  echo "No display found: the bot plays every level headless (set DISPLAY to play in a window)."
  exec build-release/brasmoor --headless --autoplay "$@"
fi
