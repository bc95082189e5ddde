#pragma once
// Remote configuration on the desktop: the source is a JSON object of string values at an
// http(s):// or file:// address (a setting). The fetcher does the transfer (the platform passes
// its HTTP client); malformed JSON, a value that is not a string, or a transfer error is a
// failed fetch. Destruction waits for fetches in flight, so the fetcher must return promptly
// once its client is shut down.
#include "platform/remote/RemoteConfig.h"

#include <functional>
#include <memory>
#include <string>

class BackgroundThreads;

class DesktopRemoteConfig : public RemoteConfig {
public:
    struct Fetched {
        std::string body;
        std::string error;  // empty on success
        /// Ended by the app closing: still a failed fetch, logged as no fault.
        bool cancelled = false;
    };
    /// Called on a fetch thread.
    using Fetcher = std::function<Fetched(const std::string& url)>;

    DesktopRemoteConfig(std::string source, Fetcher fetcher);
    ~DesktopRemoteConfig() override;

    std::shared_ptr<RemoteFetchTask> fetch(std::chrono::seconds cacheAge) override;

    /// The values of a source document, or nullopt with `error` set.
    static std::optional<Values> parse(std::string_view json, std::string& error);

private:
    std::string source_;
    Fetcher fetcher_;
    std::shared_ptr<BackgroundThreads> threads_;
};
