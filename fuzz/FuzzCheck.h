#pragma once
// A broken invariant in a fuzz target: says which, then aborts, so libFuzzer
// keeps the input as a crash.

#include <cstdio>
#include <cstdlib>

inline void fuzzCheck(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
