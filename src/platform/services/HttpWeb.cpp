// The browser's transfers: every GET is a fetch() by the page, answered between frames on the
// page's one thread, so nothing waits. The browser follows redirects by its own rules (http and
// https only, at most 20: it takes no lower limit) and checks TLS itself; the time-outs, the body
// cap and the probe's one read are ours. The connect time-out runs until the response's headers
// arrive, and so counts the time a request waits behind others (the browser runs six at a time
// to a host). A server of another origin must allow the page (CORS), else the fetch fails as if
// the server were not there.
#include "platform/core/Log.h"
#include "platform/services/Download.h"
#include "platform/services/HttpTransfers.h"
#include "platform/services/HttpUrl.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Starts fetch number `id`. When it ends, the bytes (or the error's text) go into the buffer
// that bc_http_body gives, then bc_http_finished says how it ended.
// clang-format off
EM_JS(void, bc_http_start,
      (int id, const char* url, int keepFirst, double connectMs, double totalMs, double maxBytes), {
          var transfers = Module.bcFetches || (Module.bcFetches = {});
          var controller = new AbortController();
          var reason = "";
          var ended = false;
          var timers = [];
          var end = function(status, bytes, error) {
              if (ended) return;
              ended = true;
              timers.forEach(clearTimeout);
              delete transfers[id];
              var data = error === null ? bytes : new TextEncoder().encode(error);
              var at = _bc_http_body(id, data.length);
              if (at) HEAPU8.set(data, at);
              _bc_http_finished(id, status, error === null ? 0 : 1);
          };
          var stop = function(why) {
              if (!reason) reason = why;
              controller.abort();
          };
          transfers[id] = {stop : stop};
          timers.push(setTimeout(
              function() { stop("no response within " + connectMs + " ms"); }, connectMs));
          timers.push(setTimeout(
              function() { stop("timed out after " + totalMs + " ms"); }, totalMs));
          var tooLarge = "response body larger than " + maxBytes + " bytes";
          fetch(UTF8ToString(url),
                {signal : controller.signal, credentials : "omit", cache : "no-store"})
              .then(function(response) {
                  clearTimeout(timers[0]);
                  if (!keepFirst && Number(response.headers.get("Content-Length")) > maxBytes) {
                      stop(tooLarge);
                      throw new Error(tooLarge);
                  }
                  if (!response.body) return end(response.status, new Uint8Array(0), null);
                  var reader = response.body.getReader();
                  var chunks = [];
                  var total = 0;
                  var read = function() {
                      return reader.read().then(function(part) {
                          if (part.done || keepFirst) {
                              if (keepFirst) reader.cancel().catch(function(){});
                              var first =
                                  part.done ? new Uint8Array(0) : part.value.subarray(0, keepFirst);
                              var body = new Uint8Array(keepFirst ? first.length : total);
                              if (keepFirst) {
                                  body.set(first);
                              } else {
                                  var at = 0;
                                  chunks.forEach(function(c) {
                                      body.set(c, at);
                                      at += c.length;
                                  });
                              }
                              return end(response.status, body, null);
                          }
                          total += part.value.length;
                          if (total > maxBytes) {
                              stop(tooLarge);
                              throw new Error(tooLarge);
                          }
                          chunks.push(part.value);
                          return read();
                      });
                  };
                  return read();
              })
              .catch(function(e) { end(0, null, reason || (e && e.message) || String(e)); });
      });
// clang-format on

// clang-format off
EM_JS(void, bc_http_stop, (int id), {
    var transfer = Module.bcFetches && Module.bcFetches[id];
    if (transfer) transfer.stop("cancelled");
});
// clang-format on

namespace {

class BrowserTransfers;

struct Pending {
    BrowserTransfers* owner;
    HttpJob job;
    std::vector<std::uint8_t> body;
};
// By fetch id: what the page's answers come back to.
std::unordered_map<int, Pending> pending;
int nextId = 1;

class BrowserTransfers : public HttpTransfers {
public:
    explicit BrowserTransfers(const HttpOptions& defaults) : defaults_(defaults) {}
    ~BrowserTransfers() override { shutdown(); }

    void start(HttpJob job) override {
        if (stopping_) return job.complete(HttpJob::cancelled());
        const std::string url = job.download->url();
        if (!HttpUrl::hasHost(url)) {
            HttpResponse r;
            r.error = "only http and https addresses with a host are fetched";
            return job.complete(std::move(r));
        }
        const int id = nextId++;
        const std::size_t keepFirst = job.keepFirst;
        pending.emplace(id, Pending{this, std::move(job), {}});
        bc_http_start(id, url.c_str(), static_cast<int>(keepFirst),
                      static_cast<double>(defaults_.connectTimeout.count()),
                      static_cast<double>(defaults_.totalTimeout.count()),
                      static_cast<double>(defaults_.maxBodyBytes));
    }

    void shutdown() override {
        stopping_ = true;
        std::vector<HttpJob> ended;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second.owner != this) {
                ++it;
                continue;
            }
            bc_http_stop(it->first);
            ended.push_back(std::move(it->second.job));
            it = pending.erase(it);
        }
        for (auto& job : ended) job.complete(HttpJob::cancelled());
    }

    HttpResponse fetch(const std::string&, const HttpOptions&) const override {
        HttpResponse r;
        r.error = "a browser has no synchronous HTTP: the request must be asynchronous";
        return r;
    }

private:
    HttpOptions defaults_;
    bool stopping_ = false;
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* bc_http_body(int id, int size) {
    auto it = pending.find(id);
    if (it == pending.end() || size < 0) return nullptr;
    it->second.body.resize(static_cast<std::size_t>(size));
    return it->second.body.data();
}

EMSCRIPTEN_KEEPALIVE void bc_http_finished(int id, int status, int failed) {
    auto it = pending.find(id);
    if (it == pending.end()) return;  // shut down meanwhile
    Pending done = std::move(it->second);
    pending.erase(it);
    HttpResponse r;
    r.status = status;
    if (failed) {
        r.error.assign(done.body.begin(), done.body.end());
    } else if (!done.job.keepFirst && (status < 200 || status > 299)) {
        r.error = fmt::format("HTTP {}", status);
    } else {
        r.body = std::move(done.body);
    }
    done.job.complete(std::move(r));
}

}  // extern "C"

std::unique_ptr<HttpTransfers> HttpTransfers::create(const HttpOptions& defaults, std::size_t) {
    return std::make_unique<BrowserTransfers>(defaults);
}
