#!/usr/bin/env bash
# The bot's whole run on a fresh 200 KB disk (a tmpfs of its own, so root
# only), twice, then with only a little room left: prints each run's exit
# status, its failed saves and the largest the store's files grew to.
#
#   scripts/small-disk.sh [BINARY]      (default build/brasmoor)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/brasmoor}")
[ "$(id -u)" -eq 0 ] || { echo "small-disk: needs root to mount a disk of its own" >&2; exit 2; }
disk=$(mktemp -d "${TMPDIR:-/tmp}/brasmoor-small-disk-XXXXXX")
mount -t tmpfs -o size=200k,mode=0700 tmpfs "$disk"
trap 'umount "$disk"; rmdir "$disk"' EXIT

# Runs the bot while sampling the store's files; prints one line of figures.
run() {
  local label=$1 largest=0 wal=0 size status
  "$binary" --headless --autoplay --data-dir "$disk" >"$disk/../small-disk-out.$$" 2>"$disk/../small-disk-err.$$" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    size=$(du -cb "$disk"/prefs.sqlite* 2>/dev/null | tail -1 | cut -f1 || true)
    [ "${size:-0}" -gt "$largest" ] && largest=$size
    size=$(stat -c %s "$disk/prefs.sqlite-wal" 2>/dev/null || echo 0)
    [ "$size" -gt "$wal" ] && wal=$size
    sleep 0.005
  done
  status=0; wait "$pid" || status=$?
  local failed
  failed=$(grep -o '[0-9]* save(s) failed' "$disk/../small-disk-err.$$" || echo "no save failed")
  printf '%-22s exit %d, %s; store files at most %d bytes (log %d), %s free after\n' "$label" "$status" \
    "$failed" "$largest" "$wal" "$(df -B1 --output=avail "$disk" | tail -1 | tr -d ' ') bytes"
  grep -o '[0-9]* of 12 levels won.*' "$disk/../small-disk-out.$$" | sed 's/^/                         /' || true
  rm -f "$disk/../small-disk-out.$$" "$disk/../small-disk-err.$$"
}

run "fresh 200 KB disk"
run "the next run"
for left in 64 48 40; do
  avail=$(df -B1 --output=avail "$disk" | tail -1 | tr -d ' ')
  rm -f "$disk/filler"
  avail=$(df -B1 --output=avail "$disk" | tail -1 | tr -d ' ')
  head -c $((avail - left * 1024)) /dev/zero >"$disk/filler"
  run "$left KB left"
done
rm -f "$disk/filler"
run "room again"
