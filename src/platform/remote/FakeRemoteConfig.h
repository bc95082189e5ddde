#pragma once
// Test double of the remote configuration: fetch() stays pending until the test ends it with
// succeed() or fail(). Those run the completion on a background thread, as the real service
// does, and return once its continuations have run.
#include "platform/remote/RemoteConfig.h"

#include <vector>

class BackgroundThreads;

class FakeRemoteConfig : public RemoteConfig {
public:
    FakeRemoteConfig();
    ~FakeRemoteConfig() override;

    std::shared_ptr<RemoteFetchTask> fetch(std::chrono::seconds cacheAge) override;

    /// Ends every pending fetch.
    void succeed(Values values);
    void fail(std::string error = "fetch failed");

    std::vector<std::chrono::seconds> fetchCacheAges;  // one per fetch() call

private:
    void finish(bool success, std::optional<Values> values, std::string error);

    std::shared_ptr<BackgroundThreads> threads_;
    std::vector<std::shared_ptr<RemoteFetchTask>> pending_;
};
