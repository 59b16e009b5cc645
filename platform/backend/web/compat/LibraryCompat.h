// The C++20 pieces the game uses that emscripten 3.1.6's libc++ 13 lacks,
// given to every file of the web build. Each steps aside where the library
// has its own.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

// Floating-point to_chars: the shortest %g text that reads back as the same value.
template <class F>
to_chars_result brasmoorShortest(char* first, char* last, F value, int most) {
    char text[64];
    int length = 0;
    for (int digits = 1; digits <= most; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (static_cast<F>(std::strtod(text, nullptr)) == value) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, errc{}};
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return brasmoorShortest(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return brasmoorShortest(first, last, value, 17);
}

} // namespace std
