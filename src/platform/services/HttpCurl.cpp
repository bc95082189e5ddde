// The desktop's transfers: a few worker threads that run libcurl's easy interface.
#include "platform/core/Log.h"
#include "platform/services/CurlLibrary.h"
#include "platform/services/Download.h"
#include "platform/services/HttpTransfers.h"

#include <strings.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// State of one transfer, shared by the two libcurl callbacks and perform(), which reads the flags
// afterwards to learn why the transfer stopped.
struct Sink {
    std::vector<std::uint8_t> body;
    std::size_t limit = 0;
    std::size_t keepFirst = 0;  // probe: one read of at most this many bytes, then stop
    bool overLimit = false;
    bool stoppedEarly = false;
    const std::atomic<bool>* cancel = nullptr;
};

// libcurl takes any return value other than the delivered length as a failure and ends the
// transfer, which is how both early exits work.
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

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, so shutdown reaches a
// transfer even while no data arrives.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& sink = *static_cast<Sink*>(user);
    return sink.cancel && sink.cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// A queue served by worker threads. The mutex guards the queue and the change of stopping_; the
// flag is also atomic because running transfers read it without the lock.
class CurlTransfers : public HttpTransfers {
public:
    // Threads start in the constructor's body, when the mutex, the queue and the flag they use
    // already exist.
    CurlTransfers(const HttpOptions& defaults, std::size_t workers) : defaults_(defaults) {
        for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { workerLoop(); });
    }
    ~CurlTransfers() override {
        shutdown();
        for (auto& t : workers_) t.join();
    }

    void start(HttpJob job) override {
        std::unique_lock lock(mutex_);
        // Tested under the lock that shutdown() holds while it sets the flag and empties the
        // queue. A job is therefore either refused here or among those shutdown() drops, and none
        // stays queued without being completed.
        if (stopping_) {
            lock.unlock();
            job.complete(HttpJob::cancelled());
            return;
        }
        jobs_.push_back(std::move(job));
        lock.unlock();
        wake_.notify_one();
    }

    void shutdown() override {
        // Queued jobs are moved out and completed after the lock is released, because a job's
        // callback may call start(), which takes the same mutex. A second call finds the queue
        // empty, so no job is completed twice.
        std::deque<HttpJob> dropped;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            dropped.swap(jobs_);
        }
        wake_.notify_all();
        for (auto& job : dropped) job.complete(HttpJob::cancelled());
    }

    HttpResponse fetch(const std::string& url, const HttpOptions& options) const override {
        return perform(url, options, 0);
    }

private:
    void workerLoop() {
        while (true) {
            HttpJob job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Leaves without draining the queue; shutdown() completes what was waiting.
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs without the lock, so the other workers can take jobs during a slow transfer.
            job.complete(perform(job.download->url(), defaults_, job.keepFirst));
        }
    }

    HttpResponse perform(const std::string& url, const HttpOptions& o, std::size_t keepFirst) const;

    HttpOptions defaults_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpJob> jobs_;
    std::vector<std::thread> workers_;
};

HttpResponse CurlTransfers::perform(const std::string& url, const HttpOptions& o,
                                    std::size_t keepFirst) const {
    // Catches a job taken from the queue just before shutdown, and synchronous fetches made after
    // it.
    if (stopping_) return HttpJob::cancelled();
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
    Sink sink;
    sink.limit = o.maxBodyBytes;
    sink.keepFirst = keepFirst;
    sink.cancel = &stopping_;
    char errorText[CURL_ERROR_SIZE] = {};

    lib->easySetopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for timeouts, which does not suit a process with several
    // threads.
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, o.allowFile ? "http,https,file" : "http,https");
    // Leaves file out whatever allowFile says, so a server cannot redirect a request to a local
    // file.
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
    // Progress calls are off by default, and without them onProgress would never see the cancel
    // flag.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Refuses an announced oversized body early. A probe is exempt, since it reads only the first
    // block however long the body is.
    if (!keepFirst) {
        lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    }

    CURLcode code = lib->easyPerform(curl);
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    const char* scheme = nullptr;
    lib->easyGetinfo(curl, CURLINFO_SCHEME, &scheme);
    const bool isHttp = scheme && strncasecmp(scheme, "http", 4) == 0;
    lib->easyCleanup(curl);

    // The probe's deliberate stop comes back as a write error, so it is turned into success.
    if (sink.stoppedEarly && code == CURLE_WRITE_ERROR) code = CURLE_OK;
    // Comes before the general error branch, because exceeding the limit in onData also ends in a
    // write error and would get a vaguer message.
    if (sink.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = fmt::format("response body larger than {} bytes", o.maxBodyBytes);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = HttpJob::cancelled().error;
        response.cancelled = true;
    } else if (code != CURLE_OK) {
        response.error =
            errorText[0] ? std::string(errorText) : std::string(lib->easyStrerror(code));
    } else if (isHttp && !keepFirst && (response.status < 200 || response.status > 299)) {
        response.error = fmt::format("HTTP {}", response.status);
    }
    response.body.swap(sink.body);
    // A failed ordinary request hands out no partial body.
    if (!response.ok() && !keepFirst) response.body.clear();
    return response;
}

}  // namespace

std::unique_ptr<HttpTransfers> HttpTransfers::create(const HttpOptions& defaults,
                                                     std::size_t workers) {
    return std::make_unique<CurlTransfers>(defaults, workers);
}
