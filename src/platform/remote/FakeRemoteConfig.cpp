/*
 * Keeps each fetched task in a list until succeed() or fail() hands them all to finish(), which
 * gives them one shared outcome. The cache age is recorded but doesn't affect the result.
 */
#include "platform/remote/FakeRemoteConfig.h"

#include "platform/remote/BackgroundThreads.h"

FakeRemoteConfig::FakeRemoteConfig() : threads_(std::make_shared<BackgroundThreads>()) {}

FakeRemoteConfig::~FakeRemoteConfig() { threads_->joinAll(); }

std::shared_ptr<RemoteFetchTask> FakeRemoteConfig::fetch(std::chrono::seconds cacheAge) {
    fetchCacheAges.push_back(cacheAge);
    fetchStarted();
    auto task = std::make_shared<RemoteFetchTask>(
        [weak = std::weak_ptr<BackgroundThreads>(threads_)](std::function<void()> work) {
            if (auto t = weak.lock()) t->run(std::move(work));
        });
    pending_.push_back(task);
    return task;
}

void FakeRemoteConfig::succeed(Values values) { finish(true, std::move(values), {}); }
void FakeRemoteConfig::fail(std::string error) { finish(false, std::nullopt, std::move(error)); }

void FakeRemoteConfig::finish(bool success, std::optional<Values> values, std::string error) {
    // Taking the list first leaves a fetch() made by a continuation pending for the next call.
    auto tasks = std::move(pending_);
    pending_.clear();
    threads_->run([this, tasks, success, values = std::move(values), error = std::move(error)] {
        // State is updated before the tasks complete, so continuations see the new status and can
        // activate the values.
        if (success) {
            fetchSucceeded(*values);
        } else {
            fetchFailed();
        }
        for (auto& t : tasks) t->complete(success, error);
    });
    threads_->joinAll();
}
