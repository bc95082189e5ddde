/*
 * Front of the HTTP client: each asynchronous call wraps a new Download in a job, hands the job to
 * the platform's transfers and returns the Download at once. When the transfer ends,
 * HttpJob::complete judges the result, publishes it and then calls the optional callback.
 */
#include "platform/services/Http.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/services/Download.h"
#include "platform/services/HttpTransfers.h"
#include "platform/services/ImageHeader.h"

#include <algorithm>

using Kind = HttpJob::Kind;

// At least one worker is asked for, since with none a queued job would never run.
Http::Http(HttpOptions defaults, std::size_t workers)
    : defaults_(defaults),
      transfers_(HttpTransfers::create(defaults_, std::max<std::size_t>(workers, 1))) {}

Http::~Http() {
    shutdown();
    transfers_.reset();  // joins the workers
}

void Http::shutdown() { transfers_->shutdown(); }

HttpResponse Http::fetch(const std::string& url, const HttpOptions& options) const {
    return transfers_->fetch(url, options);
}

std::shared_ptr<Download> Http::get(std::string url, Finished finished) {
    return start({std::make_shared<Download>(std::move(url)), Kind::Plain, 0, std::move(finished)});
}
std::shared_ptr<Download> Http::getImage(std::string url) {
    return start({std::make_shared<Download>(std::move(url)), Kind::Image, 0, {}});
}
std::shared_ptr<Download> Http::probe(std::string url, std::size_t maxChars) {
    return start({std::make_shared<Download>(std::move(url)),
                  Kind::Probe,
                  std::max<std::size_t>(maxChars, 1),
                  {}});
}

std::shared_ptr<Download> Http::start(HttpJob job) {
    // Taken before the job is moved away, which would leave job.download empty.
    std::shared_ptr<Download> download = job.download;
    transfers_->start(std::move(job));
    return download;
}

HttpResponse HttpJob::cancelled() {
    HttpResponse r;
    r.error = "cancelled: the HTTP client shut down";
    r.cancelled = true;
    return r;
}

void HttpJob::complete(HttpResponse r) const {
    if (r.ok() && kind == Kind::Image) {
        auto size = ImageHeader::size(r.body);
        if (!size) {
            r.error = "not a PNG or JPEG image";
        } else if (!ImageHeader::withinCap(*size)) {
            r.error = fmt::format("image {}x{} is larger than {} pixels a side", size->width,
                                  size->height, ImageHeader::kMaxDimension);
        }
        // A rejected image keeps its error but not its bytes.
        if (!r.ok()) r.body.clear();
    }
    // Cancelled transfers and probes fail silently here.
    if (!r.ok() && !r.cancelled && kind != Kind::Probe)
        Log::warn("download {} failed: {}", safeText(download->url()), r.error);
    // Published before the callback runs, so the callback already sees isDone() as true and can
    // read the result.
    download->finish(std::move(r));
    if (finished) finished(*download);
}
