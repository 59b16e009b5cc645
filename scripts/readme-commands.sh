#!/usr/bin/env bash
# Runs every command of the README's "Running" block as written, from the top
# of the source tree, and fails on the first that fails. The windowed ones run
# under a private Xvfb and stop after a few frames (unless they count their
# own); the account is a fresh one in a temporary HOME, so nothing of the
# player's is read or written.
#
#   scripts/readme-commands.sh [--binary PATH]   default: build-release/brasmoor
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

binary=$repo/build-release/brasmoor
case "${1:-}" in
  "") ;;
  --binary) binary=$(realpath "$2") ;;
  *) echo "usage: $0 [--binary PATH]" >&2; exit 2 ;;
esac
[ -x "$binary" ] || { echo "$0: no game at $binary (scripts/build-release.sh builds it)" >&2; exit 2; }

. scripts/own-xvfb.sh
make_scratch readme-commands
start_own_xvfb "$0" "$work"

# The game as the block names it, stopping a windowed run after a few frames.
cat >"$work/brasmoor" <<EOF
#!/usr/bin/env bash
windowed=1
for a in "\$@"; do
  case "\$a" in
    --headless|--frames|--frames=*|--bench-frames|--bench-frames=*|--help|--version|save|ads|levels) windowed=0 ;;
  esac
done
if [ "\$windowed" -eq 1 ]; then exec "$binary" "\$@" --frames 60; fi
exec "$binary" "\$@"
EOF
chmod +x "$work/brasmoor"

# The block: the indented lines after "## Running" up to the first line that
# is neither indented nor blank, comments cut, continuations kept.
script=$(awk '
  /^## Running/ { inside = 1; next }
  inside && /^    / { started = 1; print substr($0, 5); next }
  inside && started && !/^$/ { exit }
' README.md | sed -E 's/[[:space:]]+# .*$//; /^#/d; /^[[:space:]]*$/d' |
  sed "s#build-release/brasmoor#$work/brasmoor#g")
[ -n "$script" ] || { echo "$0: no commands found under \"## Running\" in README.md" >&2; exit 1; }

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_DATA_HOME"
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
count=0
while IFS= read -r line; do
  # A continued command is run with its continuation lines.
  while [[ "$line" == *\\ ]] && IFS= read -r more; do line="${line%\\} ${more#"${more%%[![:space:]]*}"}"; done
  count=$((count + 1))
  shown=${line//$work\/brasmoor/build-release\/brasmoor}
  echo "readme-commands: $shown"
  # In this shell, so that a variable the block sets ("out") holds for the rest.
  if ! eval "$line" >"$work/out" 2>&1; then
    echo "readme-commands: FAILED: $shown" >&2
    tail -20 "$work/out" >&2
    exit 1
  fi
done < <(printf '%s\n' "$script")
echo "readme-commands: all $count commands of the README ran"
