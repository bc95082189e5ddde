/*
 * Holds a fetch's outcome and passes it to each continuation, either from complete() or through
 * the late runner. The check of `completed_` and the queueing share one lock, so a continuation
 * can't slip between the two paths.
 */
#include "platform/remote/RemoteFetchTask.h"

#include "platform/core/Log.h"

bool RemoteFetchTask::isCompleted() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

bool RemoteFetchTask::succeeded() const {
    std::lock_guard lock(mutex_);
    return success_;
}

std::string RemoteFetchTask::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void RemoteFetchTask::continueWith(Continuation continuation) {
    {
        std::lock_guard lock(mutex_);
        if (!completed_) {
            continuations_.push_back(std::move(continuation));
            return;
        }
    }
    if (!lateRunner_) {
        Log::warn("remote config: continuation dropped, the service has shut down");
        return;
    }
    // The captured shared pointer keeps the task alive until the continuation has run.
    lateRunner_([self = shared_from_this(), c = std::move(continuation)] { c(*self); });
}

void RemoteFetchTask::complete(bool success, std::string error) {
    std::vector<Continuation> run;
    {
        std::lock_guard lock(mutex_);
        if (completed_) return;
        completed_ = true;
        success_ = success;
        error_ = std::move(error);
        run.swap(continuations_);
    }
    // Runs outside the lock, because continuations may call succeeded() or error(), which take the
    // same mutex.
    for (auto& c : run) c(*this);
}
