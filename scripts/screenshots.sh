#!/usr/bin/env bash
# Takes the README's pictures of the game: every scene, the settings screen,
# a rocket level, a minigun level and the heaviest level under way with the
# bot at the controls, and the HUD's cues in those levels. Each run is a real window on an Xvfb server of its own at
# 1280x720, drawn by Mesa's software renderer, with fresh saves.
#
#   scripts/screenshots.sh [--binary PATH] [--out DIR]
#
# It builds Release in build-release (as scripts/play.sh does) unless a
# binary is named, and writes into docs/screenshots unless told otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=
out=docs/screenshots
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary="$2"; shift ;;
    --out) out="$2"; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "screenshots: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done
for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

if [ -z "$binary" ]; then
  scripts/build-release.sh >/dev/null
  binary=build-release/brasmoor
fi
[ -x "$binary" ] || { echo "screenshots: no game at '$binary'" >&2; exit 2; }
mkdir -p "$out"

. scripts/own-xvfb.sh
make_scratch screenshots

# Its own server, whatever DISPLAY says.
start_own_xvfb screenshots "$work"
export LIBGL_ALWAYS_SOFTWARE=1
unset SDL_VIDEODRIVER

# Fresh saves for one picture; a level number makes that level the one played.
fresh_data() {
  local data="$work/data-$1"
  rm -rf "$data"
  mkdir -p "$data"
  if [ -n "${2:-}" ]; then
    # The game creates its store first, so the table is exactly its own.
    "$binary" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1
    sqlite3 "$data/prefs.sqlite" "INSERT OR REPLACE INTO prefs (key, value) VALUES ('CurrentLevel', $2);"
  fi
  echo "$data"
}

# shot NAME FRAMES [LEVEL] ARGS...: one run, its last frame kept as NAME.png.
shot() {
  local name="$1" frames="$2" level="${3:-}"
  shift 3
  local data
  data=$(fresh_data "$name" "$level")
  if ! "$binary" --frames "$frames" --data-dir "$data" --screenshot "$out/$name.png" "$@" >"$work/log" 2>&1; then
    echo "screenshots: $name failed:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  echo "$out/$name.png"
}

# level_shot NAME FRAMES LEVEL: that level under way with the bot at the
# controls (it dismisses the instruction quickly and never pauses). Cut short,
# the bot's run counts as lost and exits 1; only the picture matters here.
level_shot() {
  local name="$1" frames="$2" level="$3" data
  data=$(fresh_data "$name" "$level")
  "$binary" --frames "$frames" --data-dir "$data" --screenshot "$out/$name.png" --scene MainScene --autoplay \
    >"$work/log" 2>&1 || true
  if ! grep -q "screenshot written to" "$work/log" || grep -qE "level [0-9]+: (won|lost), " "$work/log"; then
    echo "screenshots: $name: no picture of level $level under way:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  echo "$out/$name.png"
}

# shot_with_hand NAME FRAMES HAND ARGS...: as shot, with HAND (a function
# given the window) pressing keys or clicking while the game runs.
shot_with_hand() {
  local name="$1" frames="$2" hand="$3"
  shift 3
  local data game window=
  data=$(fresh_data "$name")
  "$binary" --frames "$frames" --data-dir "$data" --screenshot "$out/$name.png" "$@" >"$work/log" 2>&1 &
  game=$!
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name Brasmoor 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    kill "$game" 2>/dev/null || true
    echo "screenshots: $name: the game's window did not appear" >&2
    exit 1
  fi
  "$hand" "$window" "$game"
  if ! wait "$game"; then
    echo "screenshots: $name failed:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  echo "$out/$name.png"
}

# The settings screen opens from the main menu's SETTINGS button.
open_settings() {
  sleep 1
  xdotool mousemove --window "$1" 1090 620 click 1
}

# The profile screen opens from the main menu's PROFILE button; a level up
# shows a value changed from the start.
open_profile() {
  sleep 1
  xdotool mousemove --window "$1" 170 554 click 1
  sleep 0.5
  xdotool mousemove --window "$1" 900 200 click 1
}

# The showcase's help panel closes on a click; Space then plays the effect in
# the middle, again and again until the run ends, so the last frame has one.
play_effects() {
  sleep 1
  xdotool mousemove --window "$1" 640 120 click 1
  while kill -0 "$2" 2>/dev/null; do
    xdotool key --window "$1" space 2>/dev/null || true
    sleep 0.4
  done
}

shot main-menu 120 "" --scene MainMenu
shot level-selection 120 "" --scene LevelSelection
shot loading 40 "" --scene Loading
shot tutorial 480 "" --scene Tutorial
shot_with_hand settings 300 open_settings --scene MainMenu
shot_with_hand profile 300 open_profile --scene MainMenu
shot_with_hand showcase 360 play_effects --scene Showcase
# A rocket level and a minigun level, and the heaviest level (many targets).
level_shot level-rocket 330 3
level_shot level-minigun 330 2
level_shot level 330 10
# The HUD's cues, from the same runs a moment on: the bomber warning with the
# bomber bracketed red and the rocket's lead ring; brackets by kind; the
# sight with a hit marker (white) over a kill cue (red); a kill cue; arrows
# at the edge towards bombers out of view. The bot's pace in a window follows
# the machine's, so a picture may catch its moment a little early or late.
level_shot cue-warning-and-lead-ring 240 1
level_shot cue-brackets 330 2
level_shot cue-sight-and-hit-marker 400 2
level_shot cue-kill 420 2
level_shot cue-edge-arrow 250 3
