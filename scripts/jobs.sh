#!/usr/bin/env bash
# Parallel jobs for builds and tests: every core the machine reports, at least 2;
# JOBS=N sets it (several builds sharing one machine).
n=$(nproc 2>/dev/null || echo 2)
[ "$n" -lt 2 ] && n=2
echo "${JOBS:-$n}"
