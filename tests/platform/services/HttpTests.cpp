/*
 * Exercises the HTTP client against servers on the loopback address, so no outside network is
 * needed. A case normally asks the client for a Download, polls it with waitFor until it is done,
 * then reads its status, text and error. The HttpTest fixture registers its handlers before it
 * starts the server, and each handler plays one situation: a plain answer, a failure status, a
 * redirect, an oversized body or an image header. SilentPort covers the opposite case, a peer that
 * says nothing, for the timeout and shutdown tests. The last test awaits a download inside an
 * engine sequence and steps the frames by hand.
 */
#include "platform/core/Log.h"
#include "platform/services/Download.h"
#include "platform/services/Http.h"
#include "platform/services/ImageHeader.h"
#include "platform/services/LocalServer.h"
#include "platform/services/TempDir.h"
#include "support/EngineTest.h"
#include "support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <string>

using namespace std::chrono_literals;

namespace {

// Polls instead of blocking, so a transfer that hangs becomes a failed check after 20 s and not a
// stuck test run. The same handle comes back either way, which lets callers chain on it; their
// later checks still run after a timeout.
std::shared_ptr<Download> waitFor(std::shared_ptr<Download> d) {
    auto until = std::chrono::steady_clock::now() + 20s;
    while (!d->isDone() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(d->isDone());
    return d;
}

// Builds only the first 29 bytes of a PNG: 8 of signature, 8 of chunk length and type, 8 of width
// and height, 5 of format fields. There is no checksum and no pixel data, so the result suits code
// that reads the header and nothing that decodes.
std::string png(std::uint32_t w, std::uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length 8 is needed because the literal starts with a NUL; without it the string
    // would be empty. The length field 0x0d is 13: two 4-byte sizes plus the 5 bytes added last.
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h}) {
        // Most significant byte first, as PNG stores its numbers: 5000 is 0x1388 and becomes 00 00
        // 13 88.
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    }
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

// A TCP port that accepts connections (the kernel completes them) and never answers.
class SilentPort {
public:
    SilentPort() {
        const LoopbackListener listener = listenOnLoopback();
        // From here the descriptor belongs to this object, and the destructor closes it. Until
        // then the port stays open, so clients can connect and wait.
        fd_ = listener.fd;
        port_ = listener.port;
    }
    ~SilentPort() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server;
        s.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("oops", "text/plain");
        });
        s.Get("/hop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok"); });
        s.Get("/loop",
              [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
        // Points from http to a local file; a client that followed it would hand out the contents
        // of that file.
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("file:///etc/hostname");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            // One byte over the cap, with the length known in advance, in contrast to the chunked
            // handler below.
            r.set_content(std::string(HttpOptions::kMaxBodyBytes + 1, 'x'), "text/plain");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
            // No Content-Length: only our own counting can stop it. (Binary, so the server does not
            // compress it.)
            r.set_chunked_content_provider("application/octet-stream",
                                           [](size_t offset, httplib::DataSink& sink) {
                                               // Ends the stream even if the client keeps reading,
                                               // so a broken limit gives a failed test and not an
                                               // endless transfer.
                                               if (offset > 3 * HttpOptions::kMaxBodyBytes)
                                                   return false;  // the client hung up long ago
                                               std::string block(64 * 1024, 'y');
                                               return sink.write(block.data(), block.size());
                                           });
        });
        s.Get("/page", [](const httplib::Request&, httplib::Response& r) {
            // An unusual status with a 200-character body: the probe test checks that the status
            // passes through unchanged and that the text is cut.
            r.status = 299;
            r.set_content(std::string(200, 'p'), "text/html");
        });
        s.Get("/icon-small", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(png(64, 64), "image/png");
        });
        s.Get("/icon-huge", [](const httplib::Request&, httplib::Response& r) {
            // Only 50,000 pixels in all, so the refusal has to come from the length of one side
            // and not from the area.
            r.set_content(png(5000, 10), "image/png");
        });
        server.start();
    }

    // Declared before the client, so it is destroyed after it: the server is still up while the
    // client shuts down.
    LocalServer server;
    Http http;
};

}  // namespace

TEST_F(HttpTest, AsyncGetReportsBodyStatusAndErrors) {
    auto ok = waitFor(http.get(server.url("/ok")));
    EXPECT_TRUE(ok->ok()) << ok->error();
    EXPECT_EQ(ok->status(), 200);
    EXPECT_EQ(ok->text(), "hello");

    for (auto [path, status] : {std::pair{"/missing", 404L}, std::pair{"/broken", 500L}}) {
        auto d = waitFor(http.get(server.url(path)));
        EXPECT_FALSE(d->ok()) << path;
        EXPECT_EQ(d->status(), status);
        // The error text has to contain the status number, so a log line alone tells a 404 from a
        // 500.
        EXPECT_NE(d->error().find(std::to_string(status)), std::string::npos) << d->error();
    }
}

TEST_F(HttpTest, TheFinishedCallbackRunsOnceWithTheOutcome) {
    // A transfer without a thread to wait on (the browser's) reports its end this way.
    struct Seen {
        std::mutex mutex;
        std::vector<std::string> outcomes;
    };
    // Shared with the callback, so a call that comes late still finds live memory. The mutex is
    // there because the callback may run on a thread other than the test's.
    auto seen = std::make_shared<Seen>();
    auto record = [seen](const Download& d) {
        std::lock_guard lock(seen->mutex);
        // Reads the outcome through the Download itself; "not done" would show that the callback
        // ran before the download was marked finished.
        seen->outcomes.push_back(d.isDone() ? (d.ok() ? d.text() : d.error()) : "not done");
    };
    auto ok = waitFor(http.get(server.url("/ok"), record));
    auto missing = waitFor(http.get(server.url("/missing"), record));
    Http closing;
    // Shut down before the request is made: the request must still produce a Download and one
    // callback, which makes the third outcome.
    closing.shutdown();
    auto refused = closing.get(server.url("/ok"), record);
    std::this_thread::sleep_for(20ms);  // time for a second call, were there one
    std::lock_guard lock(seen->mutex);
    ASSERT_EQ(seen->outcomes.size(), 3u);
    EXPECT_EQ(seen->outcomes[0], "hello");
    EXPECT_NE(seen->outcomes[1].find("404"), std::string::npos) << seen->outcomes[1];
    EXPECT_NE(seen->outcomes[2].find("cancelled"), std::string::npos) << seen->outcomes[2];
    EXPECT_TRUE(refused->cancelled());
    EXPECT_FALSE(missing->cancelled());
}

// Looks for the library in the list of files mapped into this process, which Linux offers as text.
// If that list can't be opened the loop ends at once and the answer is false.
bool libcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

TEST_F(HttpTest, LibcurlIsLoadedByTheFirstRequestOnly) {
    // A library stays visible to the whole process once loaded, so the change can be seen only if
    // no earlier test has made a request.
    if (libcurlMapped()) GTEST_SKIP() << "an earlier test in this process made a request";
    auto ok = waitFor(http.get(server.url("/ok")));
    EXPECT_TRUE(ok->ok()) << ok->error();
    EXPECT_TRUE(libcurlMapped());
}

TEST_F(HttpTest, RedirectsAreFollowedWithinBoundsAndOnlyToHttp) {
    auto hop = waitFor(http.get(server.url("/hop")));
    EXPECT_TRUE(hop->ok()) << hop->error();
    EXPECT_EQ(hop->text(), "hello");

    // This address redirects to itself, so only a limit on the redirects or on the time can end
    // it.
    EXPECT_FALSE(waitFor(http.get(server.url("/loop")))->ok());
    auto toFile = waitFor(http.get(server.url("/to-file")));
    EXPECT_FALSE(toFile->ok());
    EXPECT_TRUE(toFile->bytes().empty());
}

TEST_F(HttpTest, OnlyHttpSchemesUnlessFileIsAllowed) {
    TempDir dir;
    auto file = dir.write("source.json", R"({"a": "b"})");
    const std::string url = "file://" + file.string();
    // Unlike get, fetch returns the finished result directly, so there is nothing to wait for.
    EXPECT_FALSE(http.fetch(url).ok());
    HttpOptions o;
    o.allowFile = true;
    auto r = http.fetch(url, o);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.text(), R"({"a": "b"})");
    // The same options that allow file must not open the door to other schemes.
    EXPECT_FALSE(http.fetch("ftp://127.0.0.1/x", o).ok());
}

TEST_F(HttpTest, OverLongBodyIsRefused) {
    // The first path announces its length and the second does not; both must end with the same
    // error and with no partial body kept.
    for (const char* path : {"/big", "/big-chunked"}) {
        auto d = waitFor(http.get(server.url(path)));
        EXPECT_FALSE(d->ok()) << path;
        EXPECT_NE(d->error().find("larger than"), std::string::npos) << d->error();
        EXPECT_TRUE(d->bytes().empty());
    }
}

TEST_F(HttpTest, SilentServerTimesOutWithinTheBound) {
    SilentPort silent;
    HttpOptions o;
    o.totalTimeout = 300ms;
    Http quick(o);
    auto start = std::chrono::steady_clock::now();
    auto d = waitFor(quick.get(silent.url()));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(d->ok());
    // Zero means that no response arrived, so there is no HTTP status to report.
    EXPECT_EQ(d->status(), 0);
    EXPECT_LT(took, 3s);
    // The lower bound shows that the client really waited for its 300 ms limit and did not fail at
    // once; the 50 ms of slack allows for timer differences. The 3 s above it leaves room for a
    // busy machine.
    EXPECT_GE(took, 250ms);
}

TEST_F(HttpTest, ProbeReadsAtMostTheFirstCharactersAndKeepsAnyStatus) {
    auto page = waitFor(http.probe(server.url("/page"), 80));
    EXPECT_TRUE(page->ok()) << page->error();
    EXPECT_EQ(page->status(), 299);  // judging the status is the caller's business
    EXPECT_EQ(page->text(), std::string(80, 'p'));

    EXPECT_EQ(waitFor(http.probe(server.url("/ok"), 80))->text(), "hello");
    EXPECT_EQ(waitFor(http.probe(server.url("/missing"), 80))->status(), 404);
    // Nothing is expected to listen on port 1. A failed connection makes a probe fail, whereas an
    // unusual status does not.
    EXPECT_FALSE(waitFor(http.probe("http://127.0.0.1:1/", 80))->ok());
}

TEST_F(HttpTest, ImageDownloadsAreCheckedBeforeDecoding) {
    // The body is a header without pixels, so accepting it shows that the check goes by the header
    // and does not decode.
    auto small = waitFor(http.getImage(server.url("/icon-small")));
    EXPECT_TRUE(small->ok()) << small->error();
    EXPECT_FALSE(waitFor(http.getImage(server.url("/icon-huge")))->ok());
    EXPECT_FALSE(waitFor(http.getImage(server.url("/ok")))->ok());  // not an image
}

TEST(ImageHeader, ReadsPngAndJpegSizes) {
    std::string p = png(300, 200);
    auto size = ImageHeader::size({reinterpret_cast<const std::uint8_t*>(p.data()), p.size()});
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 300u);
    EXPECT_EQ(size->height, 200u);

    // SOI, an APP0 segment to skip, then a baseline frame header of 640x480.
    const std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF,
                                         0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03};
    // The APP0 length 00 04 counts its own two bytes, so two more are skipped. In the frame header
    // the height comes before the width: 01 E0 is 480 and 02 80 is 640.
    size = ImageHeader::size(jpeg);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 640u);
    EXPECT_EQ(size->height, 480u);
    EXPECT_FALSE(ImageHeader::withinCap({ImageHeader::kMaxDimension + 1, 1}));

    // Twelve bytes end just after the frame header's length field, before either size, so the
    // reader must give up and not read past the end.
    const std::vector<std::uint8_t> truncated(jpeg.begin(), jpeg.begin() + 12);
    EXPECT_FALSE(ImageHeader::size(truncated));
    EXPECT_FALSE(ImageHeader::size(std::vector<std::uint8_t>{'G', 'I', 'F', '8'}));
}

TEST(HttpShutdown, QueuedAndInFlightDownloadsEndCancelledWithoutAWarning) {
    SilentPort silent;
    std::vector<std::shared_ptr<Download>> downloads;
    std::mutex mutex;
    std::vector<std::string> warnings;
    Log::setSink([&](LogLevel level, const std::string& line) {
        std::lock_guard lock(mutex);
        if (level >= LogLevel::Warning) warnings.push_back(line);
    });
    {
        // With 1 as the second argument and a port that never answers, the first request holds up
        // the other two; the test thus covers both running and queued downloads.
        Http http({}, 1);
        for (int i = 0; i < 3; ++i) downloads.push_back(http.get(silent.url()));
        // Gives the first transfer time to start before the client is destroyed.
        std::this_thread::sleep_for(50ms);
    }  // must not wait for the 10 s bound
    // Reset only after the client is gone, so messages from its shutdown are collected, and before
    // the locals that the sink refers to go out of scope.
    Log::setSink({});
    for (auto& d : downloads) {
        EXPECT_TRUE(d->isDone());
        EXPECT_FALSE(d->ok());
        EXPECT_NE(d->error().find("cancelled"), std::string::npos) << d->error();
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();  // closing the app is no fault
}

namespace {
struct Fetcher : Component {
    std::shared_ptr<Download> download;
    std::string result;
    // The address is taken by value because the coroutine keeps its own copy while suspended. The
    // client is only referred to, so it must outlive the wait.
    Sequence run(Http& http, std::string url) {
        download = http.get(std::move(url));
        co_await download->wait();
        result = download->ok() ? download->text() : "Error";
    }
};
class DownloadAwaitTest : public EngineTest {};
}  // namespace

TEST_F(DownloadAwaitTest, SequenceResumesOnTheMainThreadAfterTheDownload) {
    LocalServer server;
    server.server.Get("/policy", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("policy", "text/plain");
    });
    server.start();
    Http http;
    auto* f = Object::create("fetcher")->addComponent<Fetcher>();
    f->startSequence("get", f->run(http, server.url("/policy")));
    // Starting the sequence must not deliver the result, however fast the server is; that has to
    // come from a later step.
    EXPECT_TRUE(f->result.empty());
    // Up to 2000 frames with a pause of 1 ms between them. A failed download sets "Error", which
    // also ends the loop and then fails the comparison.
    for (int i = 0; i < 2000 && f->result.empty(); ++i) {
        step();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(f->result, "policy");
}
