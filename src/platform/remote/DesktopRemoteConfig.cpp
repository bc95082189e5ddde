/*
 * Turns a source's text into configuration values and reports each outcome through a task. fetch()
 * either answers from the cache or hands the source to startFetch_, whose callback enters
 * finish(). That parses the body, records the outcome in the base class and only then completes
 * the task. The Fetcher constructor adapts a blocking transfer to the same path by running it on
 * threads_.
 */
#include "platform/remote/DesktopRemoteConfig.h"

#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/remote/BackgroundThreads.h"

#include <nlohmann/json.hpp>

namespace {
// Holds the threads weakly, so a task kept by a caller does not keep them alive after the service
// has gone.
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

DesktopRemoteConfig::DesktopRemoteConfig(std::string source, StartFetch startFetch)
    : source_(std::move(source)),
      threads_(std::make_shared<BackgroundThreads>()),
      startFetch_(std::move(startFetch)) {}

DesktopRemoteConfig::DesktopRemoteConfig(std::string source, Fetcher fetcher)
    : DesktopRemoteConfig(std::move(source), StartFetch{}) {
    // The threads live as long as this object, and the destructor joins them.
    startFetch_ = [threads = threads_.get(), fetcher = std::move(fetcher)](
                      const std::string& url, std::function<void(Fetched)> done) {
        threads->run([fetcher, url, done = std::move(done)] { done(fetcher(url)); });
    };
}

// Joins before any member goes, because running fetches still use source_ and the base class
// through finish().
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
    // All or nothing: one non-string value rejects the document, while an empty object gives an
    // empty map and counts as success.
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
    if (cachedWithin(cacheAge)) {
        // Completed on a thread even though the answer is known, so continuations stay off the
        // caller's thread.
        threads_->run([task] { task->complete(true); });
        return task;
    }
    // Comes first because the callback may run before startFetch_ returns.
    fetchStarted();
    startFetch_(source_, [this, task](Fetched got) { finish(*task, std::move(got)); });
    return task;
}

void DesktopRemoteConfig::finish(RemoteFetchTask& task, Fetched got) {
    std::string error = got.error;
    std::optional<Values> values;
    if (error.empty()) values = parse(got.body, error);
    if (values) {
        // Stored before completion, so a continuation that calls activate() finds the new values.
        fetchSucceeded(std::move(*values));
        task.complete(true);
        return;
    }
    if (got.cancelled)
        Log::info("remote config: fetch from {} cut short: {}", source_, error);
    else
        Log::warn("remote config: fetch from {} failed: {}", source_, error);
    fetchFailed();
    task.complete(false, error);
}
