#!/usr/bin/env bash
# Start-up time: the whole process of a one-frame run, from launch to exit,
# timed from outside over several runs and printed as min / median / max
# milliseconds. It builds nothing unless asked (--build builds Release in
# build-release, as scripts/play.sh does).
#
#   scripts/startup-time.sh [--build] [--binary PATH] [--runs N] [--headless | --windowed]
#
# With neither mode named it times both. Windowed runs open a real window:
# on the display in DISPLAY if there is one, otherwise on an Xvfb server at
# 1280x720 that the script starts once for all its runs and stops again.
# Each run uses its own fresh data directory, as a first start would.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=build-release/brasmoor
runs=10
build=0
modes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=1 ;;
    --binary) binary="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --headless) modes+=(headless) ;;
    --windowed) modes+=(windowed) ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "startup-time: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done
[ ${#modes[@]} -gt 0 ] || modes=(headless windowed)
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "startup-time: --runs needs a whole number above 0, not '$runs'" >&2
  exit 2
fi

if [ "$build" = 1 ]; then
  scripts/build-release.sh >/dev/null
  binary=build-release/brasmoor
fi
if [ ! -x "$binary" ]; then
  echo "startup-time: no game at '$binary': build it first, pass --build, or name one with --binary" >&2
  exit 2
fi

. scripts/own-xvfb.sh
make_scratch startup-time

# Milliseconds of one run, whole process; a failed run stops the script.
time_run() {
  local data="$work/data-$1"
  local begin end
  shift
  begin=$(date +%s%N)
  if ! "$binary" "$@" --data-dir "$data" >"$work/out" 2>&1; then
    echo "startup-time: '$binary $*' failed:" >&2
    cat "$work/out" >&2
    exit 1
  fi
  end=$(date +%s%N)
  rm -rf "$data"
  echo $(((end - begin) / 1000))
}

report() {
  local label="$1"
  shift
  local times=()
  for i in $(seq "$runs"); do times+=("$(time_run "$i" "$@")"); done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" -v runs="$runs" '
    { t[NR] = $1 }
    END {
      median = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      printf "%-9s first frame, whole process, %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n",
             label, runs, t[1] / 1000, median / 1000, t[NR] / 1000
    }'
}

for mode in "${modes[@]}"; do
  case "$mode" in
    headless) report headless --headless --frames 1 ;;
    windowed)
      if [ -z "${DISPLAY:-}" ] && [ -z "$xvfb_pid" ]; then start_own_xvfb startup-time "$work"; fi
      report windowed --frames 1
      ;;
  esac
done
