#pragma once
// The one check of a web address that came from a file or a server, shared by the settings and
// the URL opener, so that both read "https:///store/..." the same way: as no address at all.
#include <string_view>

namespace HttpUrl {

/// Whether `url` begins with `scheme` ("market:", written in lower case), in any case.
bool hasScheme(std::string_view url, std::string_view scheme);

/// Whether `url` starts with "http://" or "https://" (in any case) and names a host: what comes
/// before the first '/', '?' or '#', less any user part ("user@") and port (":8080"), is not
/// empty.
bool hasHost(std::string_view url);

}  // namespace HttpUrl
