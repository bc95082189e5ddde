#include "platform/services/Http.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/services/CurlLibrary.h"
#include "platform/services/Download.h"
#include "platform/services/ImageHeader.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kCancelled = "cancelled: the HTTP client shut down";

HttpResponse cancelledResponse() {
    HttpResponse r;
    r.error = kCancelled;
    r.cancelled = true;
    return r;
}

struct Sink {
    std::vector<std::uint8_t> body;
    std::size_t limit = 0;
    std::size_t keepFirst = 0;  // probe: one read of at most this many bytes, then stop
    bool overLimit = false;
    bool stoppedEarly = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const std::size_t len = size * count;
    if (sink.keepFirst) {
        // The first delivery of body bytes is the probe's one read; what comes later (after a
        // pause, say) is not looked at, however short the first part was.
        sink.body.insert(sink.body.end(), data, data + std::min(len, sink.keepFirst));
        sink.stoppedEarly = true;
        return 0;  // abort: the caller has what it reads
    }
    // Debian's curl only refuses an announced Content-Length; this also stops chunked
    // or lying responses mid-transfer.
    if (sink.body.size() + len > sink.limit) {
        sink.overLimit = true;
        return 0;
    }
    sink.body.insert(sink.body.end(), data, data + len);
    return len;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& sink = *static_cast<Sink*>(user);
    return sink.cancel && sink.cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

struct Http::Request {
    std::string url;
    HttpOptions options;
    std::size_t keepFirst = 0;
    const std::atomic<bool>* cancel = nullptr;
};

Http::Http(HttpOptions defaults, std::size_t workers) : defaults_(defaults) {
    workers = std::max<std::size_t>(workers, 1);
    for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { workerLoop(); });
}

Http::~Http() {
    shutdown();
    for (auto& t : workers_) t.join();
}

void Http::shutdown() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    for (auto& job : dropped) job.download->finish(cancelledResponse());
}

std::shared_ptr<Download> Http::get(std::string url) {
    return enqueue(std::move(url), Kind::Plain);
}
std::shared_ptr<Download> Http::getImage(std::string url) {
    return enqueue(std::move(url), Kind::Image);
}
std::shared_ptr<Download> Http::probe(std::string url, std::size_t maxChars) {
    return enqueue(std::move(url), Kind::Probe, std::max<std::size_t>(maxChars, 1));
}

std::shared_ptr<Download> Http::enqueue(std::string url, Kind kind, std::size_t keepFirst) {
    auto download = std::make_shared<Download>(std::move(url));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            download->finish(cancelledResponse());
            return download;
        }
        jobs_.push_back({download, kind, keepFirst});
    }
    wake_.notify_one();
    return download;
}

void Http::workerLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        run(job);
    }
}

void Http::run(const Job& job) const {
    HttpResponse r = perform(Request{job.download->url(), defaults_, job.keepFirst, &stopping_});
    if (r.ok() && job.kind == Kind::Image) {
        auto size = ImageHeader::size(r.body);
        if (!size) {
            r.error = "not a PNG or JPEG image";
        } else if (!ImageHeader::withinCap(*size)) {
            r.error = fmt::format("image {}x{} is larger than {} pixels a side", size->width,
                                  size->height, ImageHeader::kMaxDimension);
        }
        if (!r.ok()) r.body.clear();
    }
    if (!r.ok() && !r.cancelled && job.kind != Kind::Probe)
        Log::warn("download {} failed: {}", safeText(job.download->url()), r.error);
    job.download->finish(std::move(r));
}

HttpResponse Http::fetch(const std::string& url, const HttpOptions& options) const {
    return perform(Request{url, options, 0, &stopping_});
}

HttpResponse Http::perform(const Request& request) const {
    if (stopping_) return cancelledResponse();
    HttpResponse response;
    // Loaded on first use: a run that never goes online never maps libcurl or TLS.
    const CurlLibrary* lib = CurlLibrary::get();
    if (!lib) {
        response.error = "the HTTP library cannot be loaded";
        return response;
    }
    CURL* curl = lib->easyInit();
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    const HttpOptions& o = request.options;
    Sink sink;
    sink.limit = o.maxBodyBytes;
    sink.keepFirst = request.keepFirst;
    sink.cancel = request.cancel;
    char errorText[CURL_ERROR_SIZE] = {};

    lib->easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, o.allowFile ? "http,https,file" : "http,https");
    lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easySetopt(curl, CURLOPT_MAXREDIRS, o.maxRedirects);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easySetopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes
    lib->easySetopt(curl, CURLOPT_USERAGENT, "bramblecove/1.0");
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, onData);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &sink);
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (!request.keepFirst) {
        lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    }

    CURLcode code = lib->easyPerform(curl);
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    const char* scheme = nullptr;
    lib->easyGetinfo(curl, CURLINFO_SCHEME, &scheme);
    const bool isHttp = scheme && strncasecmp(scheme, "http", 4) == 0;
    lib->easyCleanup(curl);

    if (sink.stoppedEarly && code == CURLE_WRITE_ERROR) code = CURLE_OK;
    if (sink.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = fmt::format("response body larger than {} bytes", o.maxBodyBytes);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = kCancelled;
        response.cancelled = true;
    } else if (code != CURLE_OK) {
        response.error =
            errorText[0] ? std::string(errorText) : std::string(lib->easyStrerror(code));
    } else if (isHttp && !request.keepFirst && (response.status < 200 || response.status > 299)) {
        response.error = fmt::format("HTTP {}", response.status);
    }
    response.body.swap(sink.body);
    if (!response.ok() && !request.keepFirst) response.body.clear();
    return response;
}
