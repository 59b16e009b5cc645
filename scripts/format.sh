#!/usr/bin/env bash
# Formats the game's C++ sources with the checked-in .clang-format.
#
#   scripts/format.sh           rewrites every tracked .h/.cpp in place
#   scripts/format.sh --check   changes nothing; lists the files that differ and
#                               exits 1 when there are any
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

format=$(command -v clang-format || command -v clang-format-14 || true)
[ -n "$format" ] || { echo "$0: clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }

# Sources with JavaScript inside (the web build's EM_JS and EM_ASM blocks)
# are left alone: clang-format reads the script as C++ and breaks it.
mapfile -t files < <(git ls-files '*.h' '*.cpp' | xargs grep -L -E 'EM_JS|EM_ASM')
if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(scripts/jobs.sh)" "$format" -i --style=file
  exit 0
fi

differ=0
for f in "${files[@]}"; do
  if ! "$format" --style=file "$f" | cmp -s - "$f"; then
    echo "$f"
    differ=$((differ + 1))
  fi
done
if [ "$differ" -gt 0 ]; then
  echo "$differ file(s) are not formatted: run scripts/format.sh" >&2
  exit 1
fi
