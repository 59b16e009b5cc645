#!/usr/bin/env bash
# Shows that a replay recorded by the g++ build (GNU's libstdc++) plays back
# in a clang build against LLVM's libc++ with the same level digests: the bot
# plays every level in the g++ build with --record, the libc++ build plays the
# tape with --replay, and their per-level lines must be the same.
#
#   scripts/replay-libcxx.sh [--binary BRASMOOR]   (default: build/brasmoor)
#
# Builds only the game, in build-libcxx/, at -O1 (enough to show it, and
# quick on a small machine). Exits 77 when clang or libc++ is not installed
# (apt-get install clang libc++-14-dev libc++abi-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."

gxx=build/brasmoor
case "${1:-}" in
  "") ;;
  --binary) gxx=$2 ;;
  *) echo "usage: $0 [--binary BRASMOOR]" >&2; exit 2 ;;
esac
[ -x "$gxx" ] || { echo "$0: no g++ build at $gxx (cmake --build build)" >&2; exit 2; }
if ! command -v clang++ >/dev/null || [ ! -d /usr/lib/llvm-14/include/c++/v1 ]; then
  echo "$0: clang or libc++ is not installed (apt-get install clang libc++-14-dev libc++abi-14-dev)" >&2
  exit 77
fi

build=build-libcxx
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O1 \
  -DBRASMOOR_LIBCXX=ON -DBRASMOOR_TESTS=OFF -DBRASMOOR_BENCH=OFF "${launcher[@]}" >/dev/null
# Two jobs unless JOBS says otherwise: in the tests it builds beside them.
cmake --build "$build" --target brasmoor -j "${JOBS:-2}" >/dev/null
libcxx=$build/brasmoor
ldd "$libcxx" | grep -q 'libc++\.so' || { echo "$0: $libcxx is not linked against libc++" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The per-level lines (with their digests) and the summary.
levels() { grep -E '^brasmoor: (level [0-9]+:|[0-9]+ of [0-9]+ levels won)' "$1" || true; }

"$gxx" --headless --autoplay --record "$dir/run.rep" >"$dir/recorded" 2>"$dir/recorded.err" || {
  echo "$0: the g++ build's recording failed:" >&2
  cat "$dir/recorded" "$dir/recorded.err" >&2
  exit 1
}
if ! "$libcxx" --headless --replay "$dir/run.rep" >"$dir/replayed" 2>"$dir/replayed.err"; then
  echo "$0: the libc++ build parted from the g++ build's recording:" >&2
  cat "$dir/replayed.err" >&2
  diff <(levels "$dir/recorded") <(levels "$dir/replayed") >&2 || true
  exit 1
fi
if ! diff <(levels "$dir/recorded") <(levels "$dir/replayed") >&2; then
  echo "$0: the libc++ build's level lines differ from the g++ build's" >&2
  exit 1
fi
levels "$dir/replayed"
grep -h "the replay reached" "$dir/replayed"
echo "replay-libcxx: the g++ recording played back in the libc++ build with the same $(levels "$dir/replayed" | grep -c ': level ') level digests"
