/*
 * Loads libcurl at run time, fills a table of function pointers from it and runs curl's global
 * initialisation before handing the table out. The outcome of the first request, success or
 * failure, is kept for the life of the process.
 */
#include "platform/services/CurlLibrary.h"

#include "platform/core/Log.h"

#include <dlfcn.h>

#include <optional>

namespace {
constexpr const char* kLibrary = "libcurl.so.4";

template <typename F>
bool find(void* library, const char* name, F& out) {
    // F is deduced from the struct field, so the field's declared signature must match the
    // library's function; dlsym checks only the name.
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out)
        Log::error("http: {} has no {}; HTTP requests fail as network errors", kLibrary, name);
    return out != nullptr;
}

std::optional<CurlLibrary> open() {
    // RTLD_NOW resolves the library's undefined functions here, so a broken dependency fails the
    // load instead of a later call. RTLD_LOCAL keeps its symbols from resolving references in
    // libraries loaded later.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror() clears the error it returns, so it is read once and kept.
        const char* why = dlerror();
        Log::error("http: cannot load {} ({}); HTTP requests fail as network errors", kLibrary,
                   why ? why : "unknown reason");
        return std::nullopt;
    }
    CurlLibrary lib{};
    // The chain stops at the first missing function, which keeps the log to one line.
    const bool complete = find(library, "curl_global_init", lib.globalInit) &&
                          find(library, "curl_easy_init", lib.easyInit) &&
                          find(library, "curl_easy_setopt", lib.easySetopt) &&
                          find(library, "curl_easy_perform", lib.easyPerform) &&
                          find(library, "curl_easy_getinfo", lib.easyGetinfo) &&
                          find(library, "curl_easy_cleanup", lib.easyCleanup) &&
                          find(library, "curl_easy_strerror", lib.easyStrerror);
    if (!complete) return std::nullopt;  // stays loaded: unloading TLS libraries is not safe
    // Runs before the table is returned, so no caller can create an easy handle ahead of it.
    lib.globalInit(CURL_GLOBAL_DEFAULT);
    return lib;
}
}  // namespace

const CurlLibrary* CurlLibrary::get() {
    // Initialisation of a local static runs once, and threads arriving meanwhile wait for it. An
    // empty result is kept too, so a failed load is not tried again.
    static const std::optional<CurlLibrary> library = open();
    return library ? &*library : nullptr;
}
