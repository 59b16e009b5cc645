#!/usr/bin/env bash
# Kills the bot with SIGKILL at random moments, again and again, on one data
# directory, and checks after every kill what a player would find at the next
# start: a settings store that opens as it is (nothing moved aside as
# damaged), a progress file that reads, and progress that never went back
# (no level locked again, no star lost).
#
#   scripts/kill-soak.sh [KILLS] [BINARY]      (default 1000, build/brasmoor)
#
# Prints the figures and exits non-zero at the first broken check.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
binary=${2:-build/brasmoor}
data=$(mktemp -d "${TMPDIR:-/tmp}/brasmoor-kill-soak-XXXXXX")
trap 'rm -rf "$data"' EXIT

# "unlocked stars" of the progress file, or "0 0" before the first save.
progress() {
  [ -e "$data/LevelData.dat" ] || { echo "0 0"; return 0; }
  "$binary" save show "$data/LevelData.dat" | python3 -c '
import json, sys
d = json.load(sys.stdin)
print(sum(1 for f in d["Levels"] if f), sum(d["Stars"]))'
}

read -r unlocked stars < <(progress)
killed=0 finished=0 started=$(date +%s)
for ((i = 1; i <= kills; i++)); do
  "$binary" --headless --autoplay --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 600 + 5)))"
  if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true
  if compgen -G "$data/*.damaged-*" >/dev/null; then
    echo "kill $i: a file was found damaged and moved aside:" >&2; ls -la "$data" >&2; exit 1
  fi
  if ! now=$(progress); then echo "kill $i: the progress file does not read" >&2; exit 1; fi
  read -r nowUnlocked nowStars <<<"$now"
  if [ "$nowUnlocked" -lt "$unlocked" ] || [ "$nowStars" -lt "$stars" ]; then
    echo "kill $i: progress went back: $unlocked levels and $stars stars, now $nowUnlocked and $nowStars" >&2; exit 1
  fi
  unlocked=$nowUnlocked stars=$nowStars
done
# The store opens as it is after the last kill, too.
"$binary" --headless --frames 1 --data-dir "$data" >/dev/null 2>"$data/.last-start" ||
  { echo "the start after the last kill failed:" >&2; cat "$data/.last-start" >&2; exit 1; }
if grep -q "damaged" "$data/.last-start"; then echo "the store was found damaged after the last kill" >&2; exit 1; fi
echo "kill-soak: $kills runs ($killed killed, $finished ended before the kill) in $(( $(date +%s) - started )) s;" \
     "no damaged file, progress never went back ($unlocked levels unlocked, $stars stars)"
