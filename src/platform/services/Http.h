#pragma once
// The HTTP client (libcurl, loaded at the first request: CurlLibrary). Asynchronous GETs run on
// a few worker threads owned by this object; the synchronous calls run on the calling thread and
// are for threads other than the main one.
// Workers touch only the Download they fill, never engine objects. Destroying the client aborts
// transfers in flight (their downloads finish with an error) and joins the workers.
#include "platform/services/HttpOptions.h"
#include "platform/services/HttpResponse.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Download;

class Http {
public:
    /// Three workers: the cross-promotion keeps at most two icon downloads going, so a request
    /// an adult makes (the probe, the privacy policy) never queues behind them.
    explicit Http(HttpOptions defaults = {}, std::size_t workers = 3);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts a GET of text or bytes.
    std::shared_ptr<Download> get(std::string url);
    /// Starts a GET of an image: also an error when the body is not a PNG or JPEG, or is wider
    /// or taller than ImageHeader::kMaxDimension. Decoding is left to the caller.
    std::shared_ptr<Download> getImage(std::string url);

    /// Starts the connectivity probe's GET, which reads the body once: the first block of body
    /// bytes the transfer delivers, cut to `maxChars`, and nothing after it. Status codes are not
    /// judged: it fails only when no final response was read, and its failure is left to the
    /// caller to report (being offline is no fault).
    std::shared_ptr<Download> probe(std::string url, std::size_t maxChars);

    /// Synchronous GET with the client's defaults, or with `options`. Never on the main thread.
    HttpResponse fetch(const std::string& url) const { return fetch(url, defaults_); }
    HttpResponse fetch(const std::string& url, const HttpOptions& options) const;

    const HttpOptions& defaults() const { return defaults_; }

    /// Aborts transfers in flight and refuses new ones; queued downloads finish with an error.
    /// Any thread; the destructor calls it.
    void shutdown();

private:
    struct Request;
    enum class Kind { Plain, Image, Probe };
    struct Job {
        std::shared_ptr<Download> download;
        Kind kind = Kind::Plain;
        std::size_t keepFirst = 0;
    };
    HttpResponse perform(const Request& request) const;
    std::shared_ptr<Download> enqueue(std::string url, Kind kind, std::size_t keepFirst = 0);
    void run(const Job& job) const;
    void workerLoop();

    HttpOptions defaults_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> workers_;
};
