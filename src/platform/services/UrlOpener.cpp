#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/services/HttpUrl.h"

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstring>

extern char** environ;

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}
UrlOpener::UrlOpener(Launcher launcher) : launcher_(std::move(launcher)) {}

UrlOpener::~UrlOpener() { reapFinished(); }

bool UrlOpener::isAllowed(std::string_view url) {
    // Control characters never belong in an address and could confuse the program it goes to.
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    return HttpUrl::hasHost(url) || (HttpUrl::hasScheme(url, "market:") && url.size() > 7);
}

bool UrlOpener::open(std::string_view url) {
    reapFinished();
    const std::string address(url);
    if (!isAllowed(url)) {
        Log::warn("URL refused (only http, https and market addresses open): {}",
                  safeText(address));
        return false;
    }
    // Here true means only that the program was started or that the launcher reported success.
    bool ok = launcher_ ? launcher_(address) : spawn(address);
    if (ok) {
        Log::info("opened URL: {}", safeText(address));
    } else {
        Log::error("could not open URL: {}", safeText(address));
    }
    return ok;
}

bool UrlOpener::spawn(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page starts no program: its opener is the browser's (DeviceServicesWeb.cpp).
    Log::error("cannot start {} in a browser page", program_);
    (void)url;
    return false;
#else
    std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        Log::error("cannot start {}: {}", program_, std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

// waitpid gives 0 for a child still running, which stays listed; a reaped child or an error (-1)
// removes the id.
void UrlOpener::reapFinished() {
    // Never blocks: a program still running at shutdown is left to the system to reap.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
