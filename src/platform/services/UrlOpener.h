#pragma once
// Opens a web or store address outside the game. Only http: and https: addresses that name a
// host, and market: addresses, are accepted. On the desktop the address goes to `xdg-open` as
// its one argument, started directly (never through a shell), so spaces, quotes or ';' in it
// are inert. Main thread.
#include <sys/types.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class UrlOpener {
public:
    /// Hands an accepted address to the outside world; false when that failed.
    using Launcher = std::function<bool(const std::string& url)>;

    /// Starts `program` (looked up on PATH) with the address as its only argument.
    explicit UrlOpener(std::string program = "xdg-open");
    explicit UrlOpener(Launcher launcher);
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// Refused addresses are logged and return false.
    bool open(std::string_view url);
    static bool isAllowed(std::string_view url);

private:
    bool spawn(const std::string& url);
    void reapFinished();

    std::string program_;
    Launcher launcher_;
    std::vector<pid_t> children_;  // started programs not yet reaped
};
