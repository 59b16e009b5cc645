#!/usr/bin/env bash
# Builds the game alone, Release, in build-release: what the play, screenshot
# and start-up scripts run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRASMOOR_TESTS=OFF -DBRASMOOR_BENCH=OFF
cmake --build build-release --target brasmoor -j "$(scripts/jobs.sh)"
