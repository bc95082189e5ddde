#pragma once
// The HTTP client. Asynchronous GETs run where the platform runs them: on the desktop on a few
// worker threads owned by this object (libcurl, loaded at the first request: CurlLibrary); in a
// browser, which the game runs in on one thread, through the browser's own fetch, whose answers
// arrive between frames. The synchronous calls run on the calling thread and are for threads
// other than the main one (so never in a browser).
// Transfers touch only the Download they fill, never engine objects. Destroying the client aborts
// transfers in flight (their downloads finish with an error) and joins the workers.
#include "platform/services/HttpOptions.h"
#include "platform/services/HttpResponse.h"

#include <functional>
#include <memory>
#include <string>

class Download;
class HttpTransfers;
struct HttpJob;

class Http {
public:
    /// Called once a download has finished, on whatever finished it (a worker thread, the
    /// browser's event loop): like a worker, it must not touch engine objects.
    using Finished = std::function<void(const Download&)>;

    /// Three workers: the cross-promotion keeps at most two icon downloads going, so a request
    /// an adult makes (the probe, the privacy policy) never queues behind them. The browser
    /// runs every GET at once.
    explicit Http(HttpOptions defaults = {}, std::size_t workers = 3);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts a GET of text or bytes.
    std::shared_ptr<Download> get(std::string url, Finished finished = {});
    /// Starts a GET of an image: also an error when the body is not a PNG or JPEG, or is wider
    /// or taller than ImageHeader::kMaxDimension. Decoding is left to the caller.
    std::shared_ptr<Download> getImage(std::string url);

    /// Starts the connectivity probe's GET, which reads the body once: the first block of body
    /// bytes the transfer delivers, cut to `maxChars`, and nothing after it. Status codes are not
    /// judged: it fails only when no final response was read, and its failure is left to the
    /// caller to report (being offline is no fault).
    std::shared_ptr<Download> probe(std::string url, std::size_t maxChars);

    /// Synchronous GET with the client's defaults, or with `options`. Never on the main thread;
    /// in a browser it fails at once.
    HttpResponse fetch(const std::string& url) const { return fetch(url, defaults_); }
    HttpResponse fetch(const std::string& url, const HttpOptions& options) const;

    const HttpOptions& defaults() const { return defaults_; }

    /// Aborts transfers in flight and refuses new ones; queued downloads finish with an error.
    /// Any thread; the destructor calls it.
    void shutdown();

private:
    std::shared_ptr<Download> start(HttpJob job);

    HttpOptions defaults_;
    std::unique_ptr<HttpTransfers> transfers_;
};
