#include "platform/remote/DesktopRemoteConfig.h"

#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/remote/BackgroundThreads.h"

#include <nlohmann/json.hpp>

namespace {
RemoteFetchTask::Runner runnerOn(const std::shared_ptr<BackgroundThreads>& threads) {
    return [weak = std::weak_ptr<BackgroundThreads>(threads)](std::function<void()> work) {
        if (auto t = weak.lock()) {
            t->run(std::move(work));
        } else {
            Log::warn("remote config: continuation dropped, the service has shut down");
        }
    };
}
}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(std::string source, Fetcher fetcher)
    : source_(std::move(source)),
      fetcher_(std::move(fetcher)),
      threads_(std::make_shared<BackgroundThreads>()) {}

DesktopRemoteConfig::~DesktopRemoteConfig() { threads_->joinAll(); }

std::optional<RemoteConfig::Values> DesktopRemoteConfig::parse(std::string_view text,
                                                               std::string& error) {
    // The source is the server's text: keys are echoed only through safeText.
    nlohmann::json doc;
    try {
        doc = parseJson(text);
    } catch (const JsonParseError& e) {
        error = e.key().empty() ? e.what() : "value of '" + safeText(e.key()) + "': " + e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it->is_string()) {
            error = "value of '" + safeText(it.key()) + "' is not a string";
            return std::nullopt;
        }
        values.emplace(it.key(), it->get<std::string>());
    }
    return values;
}

std::shared_ptr<RemoteFetchTask> DesktopRemoteConfig::fetch(std::chrono::seconds cacheAge) {
    auto task = std::make_shared<RemoteFetchTask>(runnerOn(threads_));
    const bool cached = cachedWithin(cacheAge);
    if (!cached) fetchStarted();
    threads_->run([this, task, cached] {
        if (cached) {
            task->complete(true);
            return;
        }
        Fetched got = fetcher_(source_);
        std::string error = got.error;
        std::optional<Values> values;
        if (error.empty()) values = parse(got.body, error);
        if (values) {
            fetchSucceeded(std::move(*values));
            task->complete(true);
        } else {
            if (got.cancelled)
                Log::info("remote config: fetch from {} cut short: {}", source_, error);
            else
                Log::warn("remote config: fetch from {} failed: {}", source_, error);
            fetchFailed();
            task->complete(false, error);
        }
    });
    return task;
}
