/*
 * safeText() and isUtf8() both walk the text one sequence at a time through the same decoder,
 * which returns 0 for bytes that are not valid UTF-8. There isUtf8() gives up, while safeText()
 * escapes that single byte and goes on with the next.
 */
#include "platform/core/SafeText.h"

#include <spdlog/fmt/fmt.h>

namespace {
// Length of the UTF-8 sequence at the start of `s`, or 0 when it is not valid UTF-8.
std::size_t utf8Length(std::string_view s, char32_t& codePoint) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (n == 0 || n > s.size()) return 0;
    // The mask drops the length bits: lead 0xE2 with 0x7F >> 3 = 0x0F leaves 0x2.
    char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Indexed by length: the lowest code point that needs n bytes. C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return n;
}

std::string escaped(char32_t c) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        // Escaped as well, so a backslash in the text cannot be mistaken for the start of an
        // escape.
        case '\\':
            return "\\\\";
        default:
            return fmt::format("\\x{:02x}", unsigned(c));
    }
}
}  // namespace

std::string safeText(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    std::size_t cutAt = std::string::npos;  // where the ellipsis goes if the text is too long
    while (!text.empty()) {
        char32_t cp = 0;
        std::size_t n = utf8Length(text, cp);
        std::string piece;
        if (n == 0) {  // a stray byte
            piece = fmt::format("\\x{:02x}", unsigned(static_cast<unsigned char>(text[0])));
            n = 1;
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == '\\') {
            piece = escaped(cp);
        }
        const std::size_t width = piece.empty() ? 1 : piece.size();
        // Remembers the last place with room for the ellipsis, as the text may still fit exactly.
        // With maxChars 4, "abcd" stays whole and "abcde" becomes "abc…".
        if (cutAt == std::string::npos && chars + width + 1 > maxChars) cutAt = out.size();
        if (chars + width > maxChars) {
            out.resize(cutAt);
            return out + "…";
        }
        out += piece.empty() ? std::string(text.substr(0, n)) : piece;
        chars += width;
        text.remove_prefix(n);
    }
    return out;
}

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        char32_t cp = 0;
        const std::size_t n = utf8Length(text, cp);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}
