#pragma once
// Text from files, settings or the network, made fit for one log line or error message:
// control characters and bytes that are not UTF-8 are escaped (\n, \x1b, ...) and the result
// is cut to `maxChars` characters, ending in an ellipsis when it was cut.
#include <cstddef>
#include <string>
#include <string_view>

std::string safeText(std::string_view text, std::size_t maxChars = 64);

/// True when `text` is well-formed UTF-8 (no stray bytes, overlong forms or surrogates).
bool isUtf8(std::string_view text);
