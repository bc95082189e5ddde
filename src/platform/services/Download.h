#pragma once
// One asynchronous HTTP GET. Made by Http::get/getImage and shared between the worker that
// fills it and the game code that polls or awaits it:
//
//   auto download = Platform::current().http().get(url);
//   co_await download->wait();
//   if (download->ok()) use(download->text());
//
// The worker writes the result and then sets the done flag (release); everything but isDone()
// and url() may be read only once isDone() is true, and only then is it immutable.
#include "platform/sequence/Sequence.h"
#include "platform/services/HttpResponse.h"

#include <atomic>
#include <memory>
#include <string>

class Download : public std::enable_shared_from_this<Download> {
public:
    explicit Download(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    bool isDone() const noexcept { return done_.load(std::memory_order_acquire); }

    bool ok() const { return response_.ok(); }
    const std::string& error() const { return response_.error; }
    long status() const { return response_.status; }
    /// Ended by the client's shutdown (the app closing): a failure that is no fault.
    bool cancelled() const { return response_.cancelled; }
    const std::vector<std::uint8_t>& bytes() const { return response_.body; }
    std::string text() const { return response_.text(); }

    /// Awaitable from a timed sequence: resumes in the first sequence phase after the download
    /// has finished. Keeps the download alive while waiting.
    WaitUntil wait();

    /// Worker side: stores the result and publishes it. Called once.
    void finish(HttpResponse response);

private:
    std::string url_;
    HttpResponse response_;
    std::atomic<bool> done_{false};
};
