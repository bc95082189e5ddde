// The HTTP client and the remote configuration in a browser page, against the test's server on
// the page's own origin (tests/web/http_test.py): one request at a time, each outcome left on
// the page (Module.bcHttp.results), then Module.bcHttp.done. The page's frames go on meanwhile;
// the test counts them. The device language the page reads is reported too.
#include "platform/remote/RemoteConfig.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/Download.h"
#include "platform/services/Http.h"

#include <emscripten.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// clang-format off
EM_JS(void, bc_http_result,
      (const char* name, int ok, int status, const char* error, int size, const char* text), {
          var http = Module.bcHttp || (Module.bcHttp = {results : []});
          http.results.push({
              name : UTF8ToString(name),
              ok : !!ok,
              status : status,
              error : UTF8ToString(error),
              size : size,
              text : UTF8ToString(text)
          });
      });
// clang-format on

// clang-format off
EM_JS(void, bc_http_done, (), { Module.bcHttp.done = true; });
// clang-format on

namespace {

// One named step of the run. `run` starts the work and must call `next` once, after its result is
// reported; a case that never does so stops the chain, and done is never set.
struct Case {
    std::string name;
    std::function<void(std::function<void()> next)> run;
};

// main returns while requests are still under way, so whatever their callbacks use lives here and
// not in main.
std::unique_ptr<Http> http;       // the client's defaults
std::unique_ptr<Http> impatient;  // short time-outs
std::unique_ptr<RemoteConfig> remote;
std::vector<Case> cases;
std::size_t current = 0;

// Sends the full byte count but at most the first 200 bytes of the body: 5000 bytes arrive as size
// 5000 with 200 bytes of text. The page reads the text as a C string, so binary data ends at its
// first zero byte.
void report(const std::string& name, const Download& d) {
    const std::string text(d.text().substr(0, 200));
    bc_http_result(name.c_str(), d.ok(), int(d.status()), d.error().c_str(), int(d.bytes().size()),
                   text.c_str());
}

void runNext() {
    if (current == cases.size()) return bc_http_done();
    // The index moves on before the case runs, because a case may call `next` at once and so
    // re-enter this function. Advancing afterwards would start the same case again.
    const Case& c = cases[current++];
    c.run(runNext);
}

Case get(std::string name, std::string path, Http* client = nullptr) {
    // The default client is looked up when the case runs, not when the list is built. Name and
    // path are captured by value because the callback outlives this call.
    return {name, [name, path, client](std::function<void()> next) {
                (client ? *client : *http).get(path, [name, next](const Download& d) {
                    report(name, d);
                    next();
                });
            }};
}

// Downloads of other kinds finish without a callback: the case looks once a frame, as a
// sequence's wait would.
void whenDone(std::shared_ptr<Download> d, std::function<void(const Download&)> then) {
    struct Poll {
        std::shared_ptr<Download> d;
        std::function<void(const Download&)> then;
    };
    // The timer takes a plain function and one pointer, so the state travels in a heap-allocated
    // Poll. Each tick owns and frees its Poll; if the download is not done, a new one is made for
    // the next tick. The delay of 16 ms is about one frame at 60 per second, and it applies even
    // to a download that has already finished.
    emscripten_async_call(
        [](void* p) {
            std::unique_ptr<Poll> poll(static_cast<Poll*>(p));
            if (poll->d->isDone()) return poll->then(*poll->d);
            whenDone(poll->d, poll->then);
        },
        new Poll{std::move(d), std::move(then)}, 16);
}

Case image(std::string name, std::string path) {
    return {name, [name, path](std::function<void()> next) {
                whenDone(http->getImage(path), [name, next](const Download& d) {
                    report(name, d);
                    next();
                });
            }};
}

}  // namespace

int main() {
    http = std::make_unique<Http>();
    HttpOptions quick;
    // Short limits let the slow_headers and slow_body cases end in about a second and a half at
    // most, rather than after the default time-outs.
    quick.connectTimeout = 500ms;
    quick.totalTimeout = 1500ms;
    impatient = std::make_unique<Http>(quick);

    // Addresses are absolute, as the game's settings give them.
    char origin[256];
    const int n =
        EM_ASM_INT({ return stringToUTF8(location.origin, $0, $1); }, origin, int(sizeof origin));
    const std::string at = std::string(origin, std::size_t(n));

    // The list is complete before runNext starts, since its size decides when the run is done.
    // Results appear on the page in this order.
    cases = {
        get("text", at + "/text"),
        get("missing", at + "/missing"),
        get("redirect", at + "/redirect"),
        get("big_announced", at + "/big"),
        get("big_chunked", at + "/big-chunked"),
        get("slow_headers", at + "/slow-headers", impatient.get()),
        get("slow_body", at + "/slow-body", impatient.get()),
        get("file_url", "file:///etc/hostname"),
        get("relative", "text"),
        image("image_small", at + "/small.png"),
        image("image_huge", at + "/huge.png"),
        image("image_not", at + "/text"),
        {"probe",
         [at](std::function<void()> next) {
             whenDone(http->probe(at + "/probe", 80), [next](const Download& d) {
                 report("probe", d);
                 next();
             });
         }},
        {"remote_config",
         [at](std::function<void()> next) {
             remote = DeviceServices::remoteConfig(at + "/remote-config.json", *http);
             remote->fetch(0s)->continueWith([next](RemoteFetchTask& task) {
                 // Activation comes before the read and happens whether or not the fetch
                 // succeeded; the task's own outcome is reported beside the value. The status is 0
                 // because the task is not a single HTTP answer.
                 remote->activate();
                 const std::string value = remote->getString("ads_vm_apps");
                 bc_http_result("remote_config", task.succeeded(), 0, task.error().c_str(),
                                int(value.size()), value.c_str());
                 next();
             });
         }},
        {"language",
         [](std::function<void()> next) {
             const std::string name(DeviceLanguage::name(DeviceServices::language({})));
             bc_http_result("language", 1, 0, "", int(name.size()), name.c_str());
             next();
         }},
        {"shutdown",
         [at](std::function<void()> next) {
             auto client = std::make_shared<Http>();
             auto d = client->get(at + "/slow-headers");
             client->shutdown();
             // The outcome is read straight after shutdown, with no polling, so this case shows
             // what state shutdown leaves a pending request in.
             report("shutdown", *d);
             next();
         }},
    };
    // Returns as soon as a case has to wait; the remaining cases are started from browser
    // callbacks after main has ended.
    runNext();
    return 0;
}
