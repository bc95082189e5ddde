#pragma once
// Remote configuration on the desktop, and in a browser: the source is a JSON object of string
// values at an http(s):// or file:// address (a setting). The fetcher does the transfer (the
// platform passes its HTTP client): on a fetch thread of the service, or started there and
// answered later (the browser, which has no threads to wait on); malformed JSON, a value that is
// not a string, or a transfer error is a failed fetch. Destruction waits for fetches in flight,
// so the fetcher must end promptly once its client is shut down.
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
    /// Starts the transfer and returns; `done` is called once, from any thread, with its outcome.
    using StartFetch =
        std::function<void(const std::string& url, std::function<void(Fetched)> done)>;

    DesktopRemoteConfig(std::string source, Fetcher fetcher);
    DesktopRemoteConfig(std::string source, StartFetch startFetch);
    ~DesktopRemoteConfig() override;

    std::shared_ptr<RemoteFetchTask> fetch(std::chrono::seconds cacheAge) override;

    /// The values of a source document, or nullopt with `error` set.
    static std::optional<Values> parse(std::string_view json, std::string& error);

private:
    void finish(RemoteFetchTask& task, Fetched got);

    std::string source_;
    std::shared_ptr<BackgroundThreads> threads_;
    StartFetch startFetch_;
};
