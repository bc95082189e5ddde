#pragma once
// Numbers read the way std::from_chars reads them, for the parsers of the command line and replay
// files: decimal floating point too ("1.5", "-2e3", "inf", "nan"; no leading space or '+', no
// hexadecimal). The browser build's libc++ has no floating-point from_chars, so that part reads
// with strtod on a bounded copy, in the C locale, on every platform: the desktop's tests check
// what the browser runs.
#include <charconv>
#include <type_traits>

std::from_chars_result fromCharsDecimal(const char* first, const char* last, double& value);
std::from_chars_result fromCharsDecimal(const char* first, const char* last, float& value);

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return fromCharsDecimal(first, last, value);
    } else {
        return std::from_chars(first, last, value);
    }
}
