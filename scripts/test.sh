#!/usr/bin/env bash
# Installs what is missing (Xvfb included), builds everything (and the game
# with clang too, where clang is installed) and runs every test through
# CTest. Exits non-zero when anything fails.
#
#   scripts/test.sh              RelWithDebInfo in build/, then the web build in
#                                headless Chromium (scripts/web-test.sh), as CI runs it
#   scripts/test.sh --sanitize   the same suite with AddressSanitizer and UBSan
#                                in build-asan/ (slow to compile, so not in CI)
#   scripts/test.sh --threads    the ad tests (where network callbacks arrive on
#                                threads of their own) under ThreadSanitizer in build-tsan/
#   scripts/test.sh --web        the web build alone, played in headless Chromium
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
threads=0
case "${1:-}" in
  "") ;;
  --sanitize) sanitize=1 ;;
  --threads) threads=1 ;;
  --web) exec scripts/web-test.sh ;;
  *) echo "usage: $0 [--sanitize|--threads|--web]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
jobs=$(scripts/jobs.sh)

build=build
options=()
test_env=()
if [ "$sanitize" -eq 1 ]; then
  build=build-asan
  options=(-DBRASMOOR_SANITIZE=ON -DBRASMOOR_BENCH=OFF)
  # Exported before the build as well, since test discovery runs the test
  # programs; the tests pass their environment on to the game they start.
  export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  # Mesa unloads its driver (one file for every GPU) when a window closes,
  # before the leak check runs, so the memory it still holds would show as
  # leaks from a nameless module. Preloaded for the tests, it stays mapped;
  # the sanitizer runtime then no longer comes first, which it accepts when told.
  mesa_driver=/usr/lib/$(gcc -dumpmachine)/dri/swrast_dri.so
  if [ -e "$mesa_driver" ]; then
    test_env=(env "LD_PRELOAD=$mesa_driver${LD_PRELOAD:+:$LD_PRELOAD}"
              "ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0")
  fi
fi

if [ "$threads" -eq 1 ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASMOOR_SANITIZE=thread -DBRASMOOR_BENCH=OFF
  cmake --build build-tsan -j "$jobs" --target test_ads test_net
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  ctest --test-dir build-tsan --output-on-failure --timeout 600 -j "$jobs" -R '^(Configuration|Sequencer|AdComponents|AdOverlays|Rewards|ShippedGame|AdsCheckTool|HttpDownloads|UrlOpener)'
  exit 0
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build" -j "$jobs"
# The game builds with clang too (the fuzz and web builds need it): where
# clang is on the machine, the game and its executable are built with it,
# unoptimised and without tests, so it costs little.
if [ "$sanitize" -eq 0 ] && command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DBRASMOOR_TESTS=OFF -DBRASMOOR_BENCH=OFF >/dev/null
  cmake --build build-clang -j "$jobs" --target brasmoor
fi
status=0
"${test_env[@]}" ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs" || status=$?
# The web build played in a browser, as CI runs it (about 16 minutes on 2
# cores the first time, the libraries then cached): not for the sanitizers.
if [ "$sanitize" -eq 0 ]; then
  scripts/web-test.sh || status=1
fi
exit $status
