#!/usr/bin/env bash
# Builds the web build (scripts/web.sh), serves it on 127.0.0.1 and plays it
# in headless Chromium with puppeteer-core: the main menu, a phone's touch
# controls, the bot winning all twelve levels with the memory after each, a
# save kept over a reload, and the memory and frame-time figures beside the
# desktop build's.
#
#   scripts/web-test.sh [--shots DIR] [--only menu,phone,desktopInput,autoplay,frames] [--autoplay-levels N]
#
# Chromium comes from Debian, puppeteer-core from the npm registry into the
# web cache (never into the repo). Browser and game share 4 cores
# (the first four this process may use; BRASMOOR_WEB_CORES=0-3 to choose),
# as the figures' goals assume.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/web.sh
# Node and npm where neither is there yet (a machine may have its own Node).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends nodejs npm
fi
node_dir="${BRASMOOR_WEB_CACHE:-$HOME/.cache/brasmoor-web}/node"
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  mkdir -p "$node_dir"
  (cd "$node_dir" && npm install --no-audit --no-fund --silent puppeteer-core@23 >/dev/null)
fi

serve_log=$(mktemp)
python3 -u scripts/web-serve.py build-web > "$serve_log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$serve_log"' EXIT
for _ in $(seq 50); do grep -q "^Serving" "$serve_log" && break; sleep 0.1; done
url=$(sed -n 's/^Serving .* at //p' "$serve_log")
echo "Serving the web build at $url"

# The first four cores this process may run on (a CI machine may give it
# others than 0-3, or only two).
default_cores=$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:4])))')
cores="${BRASMOOR_WEB_CORES:-$default_cores}"
status=0
NODE_PATH="$node_dir/node_modules" taskset -c "$cores" node "$root/scripts/web-test.js" "$url" "$@" || status=$?

# The desktop build's figures beside the page's, when there is one to run:
# its memory over the bot's run, and the frame times of the same level.
desktop=build/brasmoor
if [ -x "$desktop" ] && { [ $# -eq 0 ] || [[ " $* " == *autoplay* ]]; }; then
  taskset -c "$cores" scripts/autoplay-memory.py "$desktop" || status=1
fi
if [ -x "$desktop" ] && { [ $# -eq 0 ] || [[ " $* " == *frames* ]]; }; then
  data=$(mktemp -d)
  "$desktop" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1 || true
  python3 - "$data/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES ('CurrentLevel', 10)")
db.commit()
PY
  figure=$(SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=4 taskset -c "$cores" "$desktop" --demo --scene MainScene \
             --bench-frames 900 --data-dir "$data" 2>/dev/null | sed -n 's/^brasmoor: frame times: //p')
  echo "FIGURE level 10 at 1280x720, the desktop build ($desktop, offscreen llvmpipe, same cores): $figure"
  rm -rf "$data"
fi
exit $status
