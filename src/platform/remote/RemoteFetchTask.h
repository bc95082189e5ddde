#pragma once
// The pending result of one remote configuration fetch. Continuations run once the fetch has
// ended, never on the main thread: on the fetching thread, or, when attached after the end, on
// a thread of the service. They must not touch engine objects (hand work to MainThreadQueue).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RemoteFetchTask : public std::enable_shared_from_this<RemoteFetchTask> {
public:
    using Continuation = std::function<void(RemoteFetchTask&)>;
    /// Runs work on a thread that is not the caller's.
    using Runner = std::function<void(std::function<void()>)>;

    explicit RemoteFetchTask(Runner lateRunner) : lateRunner_(std::move(lateRunner)) {}

    bool isCompleted() const;
    /// Valid once completed.
    bool succeeded() const;
    std::string error() const;

    void continueWith(Continuation continuation);

    /// Fetch side: records the outcome and runs the continuations on the calling thread. Once.
    void complete(bool success, std::string error = {});

private:
    mutable std::mutex mutex_;
    Runner lateRunner_;
    std::vector<Continuation> continuations_;
    bool completed_ = false;
    bool success_ = false;
    std::string error_;
};
