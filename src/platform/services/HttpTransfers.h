#pragma once
// Where the HTTP client's GETs run, one kind per platform: worker threads with libcurl
// (HttpCurl.cpp) or the browser's fetch (HttpWeb.cpp). Internal to the services: Http and the
// transfers the build compiles.
#include "platform/services/Http.h"

#include <memory>
#include <string>

struct HttpJob {
    enum class Kind { Plain, Image, Probe };

    std::shared_ptr<Download> download;
    Kind kind = Kind::Plain;
    std::size_t keepFirst = 0;  // the probe: the bytes of its one read
    Http::Finished finished;

    /// Judges the finished transfer as its kind asks (an image's header), logs a failure and
    /// publishes the result. Once, on the thread that finished it.
    void complete(HttpResponse response) const;
    /// The outcome of a transfer the client's shutdown ended.
    static HttpResponse cancelled();
};

class HttpTransfers {
public:
    /// The platform's transfers.
    static std::unique_ptr<HttpTransfers> create(const HttpOptions& defaults, std::size_t workers);

    virtual ~HttpTransfers() = default;
    /// Runs the job, or completes it as cancelled after shutdown().
    virtual void start(HttpJob job) = 0;
    /// Aborts what is in flight (completing it as cancelled) and refuses new jobs. Any thread.
    virtual void shutdown() = 0;
    /// A synchronous GET on the calling thread.
    virtual HttpResponse fetch(const std::string& url, const HttpOptions& options) const = 0;
};
