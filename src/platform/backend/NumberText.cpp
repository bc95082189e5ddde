#include "platform/backend/NumberText.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace {
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

double toNumber(const char* text, char** end, double) { return strtod_l(text, end, cLocale()); }
float toNumber(const char* text, char** end, float) { return strtof_l(text, end, cLocale()); }

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    const char* body = first != last && *first == '-' ? first + 1 : first;
    // strtod would skip spaces and take '+', which from_chars refuses.
    if (body == last || std::isspace(static_cast<unsigned char>(*body)) || *body == '+' ||
        *body == '-') {
        return {first, std::errc::invalid_argument};
    }
    // from_chars reads "0x1p3" as 0 followed by the rest; strtod would read it as hexadecimal.
    if (last - body > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        value = body == first ? T(0) : -T(0);
        return {body + 1, std::errc()};
    }
    const std::string copy(first, last);  // strtod reads up to a NUL, never past `last`
    char* end = nullptr;
    errno = 0;
    const T parsed = toNumber(copy.c_str(), &end, T{});
    if (end == copy.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - copy.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}
}  // namespace

std::from_chars_result fromCharsDecimal(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

std::from_chars_result fromCharsDecimal(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
