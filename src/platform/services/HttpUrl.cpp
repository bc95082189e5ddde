/*
 * Textual checks of a web address, made without resolving or contacting anything. hasHost() strips
 * the scheme, path, user part and port in turn and asks whether something is left.
 */
#include "platform/services/HttpUrl.h"

#include <algorithm>
#include <cctype>

bool HttpUrl::hasScheme(std::string_view url, std::string_view scheme) {
    return url.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(), [](char want, char got) {
               return std::tolower(static_cast<unsigned char>(got)) == want;
           });
}

bool HttpUrl::hasHost(std::string_view url) {
    std::string_view rest;
    if (hasScheme(url, "http://")) {
        rest = url.substr(7);
    } else if (hasScheme(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    // Without a separator the whole rest is taken.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) {  // an IPv6 literal holds colons of its own
        const auto close = authority.find(']');
        // The bracket must close around something: "[::1]" passes, "[]" does not.
        return close != std::string_view::npos && close > 1;
    }
    return !authority.substr(0, authority.find(':')).empty();
}
