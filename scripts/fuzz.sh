#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz and runs each
# for SECONDS (default 60) on a fresh copy of its seeds in build-fuzz/runs/
# (the committed seeds are never written to). Prints per target the
# executions, their rate and the findings, and exits non-zero on any finding
# (crash, leak, sanitizer report, time-out, memory blow-up).
#
#   scripts/fuzz.sh [--parallel] [SECONDS]
#
# --parallel runs the targets side by side, one core each and at most
# scripts/jobs.sh at once (JOBS=N), instead of in turn.
set -euo pipefail
cd "$(dirname "$0")/.."

parallel=0
if [ "${1:-}" = "--parallel" ]; then parallel=1; shift; fi
seconds=${1:-60}
build=build-fuzz
targets=(fuzz_save_file fuzz_save_write fuzz_texts fuzz_binding fuzz_ads_config fuzz_levels_file fuzz_replay_file
  fuzz_prefs_store)

scripts/install-deps.sh
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRASMOOR_FUZZ=ON -DBRASMOOR_TESTS=OFF -DBRASMOOR_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "$(scripts/jobs.sh)"

runs="$build/runs"
rm -rf "$runs"
mkdir -p "$runs/seeds"
"$build/fuzz/fuzz_make_seeds" "$runs/seeds"

# corpus/ holds the committed seeds; the texts also start from the shipped file.
seed_dirs() {
  local name=${1#fuzz_}
  [ -d "fuzz/corpus/$name" ] && echo "fuzz/corpus/$name"
  [ -d "$runs/seeds/$name" ] && echo "$runs/seeds/$name"
  return 0
}

run_target() {
  local target=$1 dir="$runs/$1"
  mkdir -p "$dir/corpus" "$dir/findings"
  for seeds in $(seed_dirs "$target"); do cp "$seeds"/* "$dir/corpus/"; done
  [ "$target" = fuzz_texts ] && cp data/texts/en.json "$dir/corpus/"
  [ "$target" = fuzz_ads_config ] && cp data/ads/AdsXML/*.xml "$dir/corpus/"
  [ "$target" = fuzz_levels_file ] && cp data/levels.json "$dir/corpus/"
  # Leaks and undefined behaviour count as findings like crashes; an input
  # that takes 10 s is a hang.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$target" "$dir/corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/" >"$dir/log" 2>&1
}

status=0
if [ "$parallel" = 1 ]; then
  # One core a target, at most scripts/jobs.sh of them at once (JOBS=N on a shared machine).
  slots=$(scripts/jobs.sh)
  running=0
  for t in "${targets[@]}"; do
    if [ "$running" -ge "$slots" ]; then wait -n || status=1; running=$((running - 1)); fi
    run_target "$t" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done
else
  for t in "${targets[@]}"; do run_target "$t" || status=1; done
fi

printf '%-17s %14s %10s %8s %9s\n' target executions exec/s seconds findings
for t in "${targets[@]}"; do
  dir="$runs/$t"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log" | tail -1)
  found=$(find "$dir/findings" -type f | wc -l)
  printf '%-17s %14s %10s %8s %9s\n' "$t" "${execs:-?}" "${rate:-?}" "${time:-?}" "$found"
  if [ "$found" -gt 0 ]; then
    status=1
    find "$dir/findings" -type f -printf '  %p\n'
    grep -m 5 -E 'ERROR|SUMMARY|runtime error|invariant broken' "$dir/log" | sed 's/^/  /' || true
  fi
done
[ "$status" = 0 ] && echo "fuzz: no findings" || echo "fuzz: findings above (logs in $runs/<target>/log)"
exit "$status"
