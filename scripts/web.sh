#!/usr/bin/env bash
# The game in a browser: installs what is missing (scripts/install-deps.sh:
# emscripten, Tcl for SQLite's sources), builds the libraries once into a cache outside the
# repo (scripts/web-deps.sh) and the page into build-web/:
# index.html, brasmoor.js, brasmoor.wasm, brasmoor.data and the page's files.
#
#   scripts/web.sh              build
#   scripts/web.sh --serve      build, then serve build-web/ on 127.0.0.1 (PORT=N to choose the port)
#   scripts/web.sh --serve-lan  the same on every address, to open it on a phone on this network
set -euo pipefail
cd "$(dirname "$0")/.."

serve=""
case "${1:-}" in
  "") ;;
  --serve) serve=127.0.0.1 ;;
  --serve-lan) serve=0.0.0.0 ;;
  *) echo "usage: $0 [--serve|--serve-lan]" >&2; exit 2 ;;
esac

scripts/install-deps.sh

export NODE_PATH=/usr/share/nodejs # emcc -O2 finds Debian's acorn there
prefix=$(scripts/web-deps.sh | tail -1)
jobs=$(scripts/jobs.sh)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRASMOOR_WEB_PREFIX="$prefix" \
  "${launcher[@]}" >/dev/null
cmake --build build-web -j "$jobs"
echo "The page is in build-web/ (index.html)."

if [ -n "$serve" ]; then
  exec python3 scripts/web-serve.py --bind "$serve" --port "${PORT:-0}" build-web
fi
