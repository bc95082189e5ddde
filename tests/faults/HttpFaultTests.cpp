// Network faults met the way the game meets them: a download started from a timed sequence
// while the play scene runs. Whatever the server does, frames keep coming, the sequence gets
// its failure and falls back quietly, and nothing is written to the data folder.
#include "ads/VelmoraAds.h"
#include "app/Game.h"
#include "app/MainModel.h"
#include "games/hub/HubScreen.h"
#include "platform/core/Log.h"
#include "platform/remote/FakeRemoteConfig.h"
#include "platform/sequence/Sequence.h"
#include "platform/services/Download.h"
#include "platform/services/Http.h"
#include "platform/services/LocalServer.h"
#include "platform/services/Platform.h"
#include "support/GameTest.h"
#include "support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A loopback TCP server that plays one misbehaviour on every connection, for a bounded time.
class RawServer {
public:
    using Behaviour = std::function<void(int fd, const std::atomic<bool>& stop)>;
    // Listening starts before the thread does, so url() is valid as soon as the constructor
    // returns, and a client that connects early waits in the queue until serve() accepts it.
    // Whatever serve() reads is set before the thread runs.
    explicit RawServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
        const LoopbackListener listener = listenOnLoopback();
        fd_ = listener.fd;
        port_ = listener.port;
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: stop_ ends the loop and the running behaviour, join waits for both, and
    // only then is the socket closed, so the thread never polls a closed descriptor. A behaviour
    // that ignores its stop flag would hold up the destructor.
    ~RawServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    // Connections are served one after another; a behaviour that does not return keeps later
    // clients waiting in the queue. The 30 seconds are checked between connections only, so long
    // behaviours must watch the stop flag themselves.
    void serve() {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            // The short wait lets the loop notice stop_ within about 50 ms when nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            char request[4096];
            pollfd r{c, POLLIN, 0};
            // The request is read and thrown away. Closing a socket with unread input can make TCP
            // send a reset, and the client would then see that instead of the intended
            // misbehaviour. A client that sends nothing is waited for one second at most.
            if (::poll(&r, 1, 1000) > 0) (void)::recv(c, request, sizeof request, 0);
            behaviour_(c, stop_);
            ::close(c);
        }
    }

    Behaviour behaviour_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The client may hang up first. MSG_NOSIGNAL turns that into an ignored error, where a SIGPIPE
// would end the whole test program.
void send(int fd, std::string_view s) { (void)::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

// Holds the connection open until the server's destructor sets the flag.
void waitForStop(const std::atomic<bool>& stop) {
    while (!stop) std::this_thread::sleep_for(20ms);
}

// A port nothing listens on.
std::string refusedUrl() {
    // Opening a listener finds a port that is free; closing it leaves nobody there to accept, so a
    // connection is refused.
    const LoopbackListener listener = listenOnLoopback();
    ::close(listener.fd);
    return "http://127.0.0.1:" + std::to_string(listener.port) + "/x";
}

// Stands in for game code that downloads inside a sequence. Both flags stay false while the
// download runs and exactly one is set when it ends, which is what the test's loop waits for.
struct Fetcher : Component {
    std::shared_ptr<Download> download;
    bool fellBack = false;
    bool succeeded = false;
    // The address is taken by value because the coroutine keeps its parameters in its own frame; a
    // reference could dangle once the sequence is suspended.
    Sequence run(std::string url, bool image) {
        download = image ? Platform::current().http().getImage(std::move(url))
                         : Platform::current().http().get(std::move(url));
        // Suspends this sequence only, so frames go on until the download has ended, well or
        // badly.
        co_await download->wait();
        (download->ok() ? succeeded : fellBack) = true;
    }
};

// Collects paths, folders included, so comparing two sets shows what was added or removed. The
// directory must exist, or the iterator throws.
std::set<std::filesystem::path> filesUnder(const std::filesystem::path& dir) {
    std::set<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) files.insert(e.path());
    return files;
}

// NoAnswer, OneByteASecond and Garbage break the protocol below HTTP and need a RawServer. Refused
// needs no server, and the others are proper HTTP replies from LocalServer.
enum class Fault {
    NoAnswer,
    OneByteASecond,
    NotFound,
    ServerError,
    Garbage,
    HugeBody,
    HugeChunked,
    RedirectToFile,
    RedirectToFtp,
    Refused
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The image flag chooses getImage over get.
struct FaultCase {
    const char* name;
    Fault fault;
    bool image;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class HttpFault : public GameTest, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

TEST_P(HttpFault, FramesGoOnAndTheFailureFallsBackQuietly) {
    const FaultCase c = GetParam();
    LocalServer http;
    http.server.Get("/404", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    http.server.Get("/500", [](const httplib::Request&, httplib::Response& r) {
        r.status = 500;
        r.set_content("oops", "text/plain");
    });
    http.server.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
        // 50 shifted left by 20 is 52,428,800 bytes, a length the client is told in the header
        // before the body arrives.
        r.set_content(std::string(50u << 20, 'x'), "application/octet-stream");
    });
    http.server.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& r) {
        // The same amount without a length announced in advance, so the client can only find out
        // by counting what arrives. At 64 KiB a block it takes 800 blocks to reach the limit,
        // where returning false breaks the transfer off. A failed write, as when the client hangs
        // up, ends it sooner.
        r.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                           if (offset >= (50u << 20)) return false;
                                           std::string block(64 * 1024, 'y');
                                           return sink.write(block.data(), block.size());
                                       });
    });
    http.server.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
        // A client that followed this would read a file of the machine it runs on; the test
        // expects a failure instead.
        r.set_redirect("file:///etc/hostname");
    });
    http.server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& r) {
        r.set_redirect("ftp://127.0.0.1/x");
    });
    http.start();
    std::unique_ptr<RawServer> raw;
    std::string url;
    switch (c.fault) {
        case Fault::NoAnswer:
            raw = std::make_unique<RawServer>([](int, const auto& stop) { waitForStop(stop); });
            break;
        case Fault::OneByteASecond:
            raw = std::make_unique<RawServer>([](int fd, const auto& stop) {
                // Promises 1000 bytes but sends at most 30, one a second. Data keeps trickling in,
                // so a timeout that starts again with each byte would not catch this case.
                send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
                for (int i = 0; i < 30 && !stop; ++i) {
                    send(fd, "x");
                    // One second in 50 naps of 20 ms, so the server's destructor is not kept
                    // waiting for the full second.
                    for (int t = 0; t < 50 && !stop; ++t) std::this_thread::sleep_for(20ms);
                }
            });
            break;
        case Fault::Garbage:
            raw = std::make_unique<RawServer>([](int fd, const auto&) {
                std::string junk;
                // A fixed pattern, the same on every run: 7, 138, 13 and so on. As 131 is odd,
                // each stretch of 256 bytes holds every byte value once, zero and line breaks
                // included.
                for (int i = 0; i < 65536; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
                send(fd, junk);
            });
            break;
        case Fault::NotFound:
            url = http.url("/404");
            break;
        case Fault::ServerError:
            url = http.url("/500");
            break;
        case Fault::HugeBody:
            url = http.url("/huge");
            break;
        case Fault::HugeChunked:
            url = http.url("/huge-chunked");
            break;
        case Fault::RedirectToFile:
            url = http.url("/to-file");
            break;
        case Fault::RedirectToFtp:
            url = http.url("/to-ftp");
            break;
        case Fault::Refused:
            url = refusedUrl();
            break;
    }
    // The raw server is declared outside the switch so that it lives until the test ends.
    if (raw) url = raw->url();

    loadPlayScene();
    step(30);
    // Taken after the scene has loaded and run for 30 frames, so files the game writes at its
    // start do not count as the download's.
    const auto filesBefore = filesUnder(dataDir());
    std::vector<std::string> warnings;
    // The sink writes to a local vector and must be removed before this function returns.
    // Installed this late, it does not collect warnings from loading the scene.
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) warnings.push_back(line);
    });
    auto* fetcher = Object::create("fetcher")->addComponent<Fetcher>();
    fetcher->startSequence("fetch", fetcher->run(url, c.image));

    // The client's own timeouts end every fault; this bound only keeps a broken client from
    // hanging the test.
    auto slowest = 0ms;
    int frames = 0;
    // Real time, because the servers and the client's timeouts run on it, however much game time a
    // frame stands for.
    const auto until = std::chrono::steady_clock::now() + 40s;
    while (!fetcher->fellBack && !fetcher->succeeded && std::chrono::steady_clock::now() < until) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ++frames;
        // Only step() is timed; the pause after it, which gives the network threads time to work,
        // is left out.
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start));
        std::this_thread::sleep_for(2ms);
    }
    // Done before the checks, since a failing ASSERT leaves the function at once.
    Log::setSink({});

    // If the loop ran into its time limit, neither flag is set and this fails too.
    EXPECT_TRUE(fetcher->fellBack) << c.name << ": " << fetcher->download->error();
    EXPECT_FALSE(fetcher->succeeded);
    EXPECT_TRUE(fetcher->download->bytes().empty()) << "a failed download keeps no body";
    // A frame that waited for the network would take as long as the server stalls (seconds).
    EXPECT_LT(slowest, 1000ms) << c.name << ": a frame waited on the network";
    // More than one frame shows that the download did not start and finish within a single step.
    EXPECT_GT(frames, 1);
    // An ASSERT, because back() on an empty vector below would be undefined.
    ASSERT_FALSE(warnings.empty()) << c.name << ": the failure left no log line";
    // The last warning must name the address that was asked for; for a redirect that is the first
    // address, not its target.
    EXPECT_NE(warnings.back().find(url), std::string::npos) << warnings.back();
    EXPECT_EQ(filesUnder(dataDir()), filesBefore) << c.name << ": something was written";
}

// Garbage runs twice, as plain bytes and as an image, so that both ways of fetching meet it; the
// other faults run once each.
INSTANTIATE_TEST_SUITE_P(
    Loopback, HttpFault,
    ::testing::Values(FaultCase{"NoAnswer", Fault::NoAnswer, false},
                      FaultCase{"OneByteASecond", Fault::OneByteASecond, false},
                      FaultCase{"NotFound", Fault::NotFound, false},
                      FaultCase{"ServerError", Fault::ServerError, false},
                      FaultCase{"Garbage", Fault::Garbage, false},
                      FaultCase{"GarbageImage", Fault::Garbage, true},
                      FaultCase{"HugeBody", Fault::HugeBody, false},
                      FaultCase{"HugeChunkedImage", Fault::HugeChunked, true},
                      FaultCase{"RedirectToFile", Fault::RedirectToFile, false},
                      FaultCase{"RedirectToFtp", Fault::RedirectToFtp, false},
                      FaultCase{"Refused", Fault::Refused, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
/// The connectivity probe's page on a server that takes the request and answers nothing until
/// the test lets it go.
class HangingProbeTest : public GameTest {
protected:
    // The server is a member and already listening, so its port is known when the settings are
    // filled in.
    void adjustPlatform(Platform::Parts& parts) override {
        parts.settings.probeAddress = probeServer.url();
    }
    // Declared before the server, whose thread reads it: it is there before the thread starts and
    // outlives the join in the server's destructor.
    std::atomic<bool> release{false};
    // One connection is held at a time and a second waits in the queue. Once released, each
    // returns without sending, and serve() closes it.
    RawServer probeServer{[this](int, const std::atomic<bool>& stop) {
        while (!release && !stop) std::this_thread::sleep_for(20ms);
    }};
};
}  // namespace

TEST_F(HangingProbeTest, TheGameGoesOnWhileTheProbeWaitsAndTheAdultThenSeesNoNetwork) {
    loadPlayScene();
    Object& host = *Object::find("Game");
    VelmoraAds& panel = *VelmoraAds::instance;
    MainModel& model = *MainModel::instance;
    auto& remote = static_cast<FakeRemoteConfig&>(Platform::current().remoteConfig());
    // The fake can only answer a fetch that has been made, so up to ten frames pass until one is
    // recorded.
    for (int i = 0; i < 10 && remote.fetchCacheAges.empty(); ++i) step();
    remote.succeed({{VelmoraAds::FIREBASE_KEY_VELMORA_APPS, "n.0"}});
    step();  // the cross-promotion's loading starts with the probe
    // Starts the second sequence that depends on the probe, so two of them wait at the same time.
    model.openPrivatePolicy();

    // A child plays on meanwhile: the opening's play button, then a hub icon.
    tap(Vec2(host.findChild("Opening")->findChild("PlayButton")->transform().position()));
    EXPECT_EQ(currentScreen(), Screen::Hub);
    tap(Vec2(hubIcons(*host.findChild("Hub")).at(0)->transform().position()));
    EXPECT_EQ(currentScreen(), Screen::Hamster);
    // Both probes are still out: no panel, no button, no verdict yet.
    EXPECT_TRUE(model.isSequenceRunning("getPrivatePolicy"));
    EXPECT_TRUE(panel.isSequenceRunning("loadMoreAppsFirebase"));
    EXPECT_FALSE(model.noNetworkModal->activeSelf());
    EXPECT_FALSE(model.privatePolicyModal->activeSelf());

    release = true;  // the server hangs up without an answer
    // The server lets the connections go one after the other, so the loop waits for both
    // sequences. The bound is 5000 rounds of at least 2 ms, ten seconds or more, after which the
    // checks below report what is missing.
    for (int i = 0; i < 5000 && (model.isSequenceRunning("getPrivatePolicy") ||
                                 panel.isSequenceRunning("loadMoreAppsFirebase"));
         ++i) {
        std::this_thread::sleep_for(2ms);
        step();
    }
    // A connection closed without a reply has to count as no network: the adult gets the notice in
    // place of the policy, and the panel keeps its button hidden.
    EXPECT_TRUE(model.noNetworkModal->activeSelf());
    EXPECT_FALSE(model.privatePolicyModal->activeSelf());
    EXPECT_FALSE(panel.isNetworkAvailable);
    EXPECT_FALSE(panel.buttonMoreApps->activeSelf());
}
