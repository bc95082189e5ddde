// A local stand-in for the publisher's web server, for demos and tests: serves one folder on
// 127.0.0.1 only (privacy policy at /assets/privacy-policy.txt, cross-promotion icons under
// /assets/api/, the remote configuration JSON), logging each request.
//
//   publisher-server --port 8765 --root tools/publisher-server/sample
//
// The game in a browser page reads these from another origin than its own: a page served on
// loopback (any port), or one named with --allow-origin, may read the answers; no other.
#include <httplib.h>
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {
bool isLoopbackOrigin(const std::string& origin) {
    static const std::regex loopback(R"(https?://(127\.0\.0\.1|localhost|\[::1\])(:[0-9]{1,5})?)");
    return std::regex_match(origin, loopback);
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves a folder as the publisher's web server, on 127.0.0.1 only."};
    int port = 8765;
    std::string root;
    std::vector<std::string> origins;
    app.add_option("--port", port, "TCP port; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--allow-origin", origins,
                   "A page origin besides loopback ones that may read the answers, as "
                   "scheme://host[:port]");
    app.add_option("--root", root, "folder to serve")->required()->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    // Signals are taken by a thread of their own, which may stop the server safely.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    if (!server.set_mount_point("/", std::filesystem::absolute(root).string())) {
        std::cerr << "publisher-server: cannot serve " << root << "\n";
        return 1;
    }
    server.set_post_routing_handler(
        [&origins](const httplib::Request& req, httplib::Response& res) {
            const std::string origin = req.get_header_value("Origin");
            if (origin.empty()) return;
            res.set_header("Vary", "Origin");
            if (isLoopbackOrigin(origin) ||
                std::find(origins.begin(), origins.end(), origin) != origins.end())
                res.set_header("Access-Control-Allow-Origin", origin);
        });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::cout << req.method << " " << req.path << " -> " << res.status << std::endl;
    });

    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        std::cerr << "publisher-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "publisher-server: serving " << root << " at http://127.0.0.1:" << bound
              << std::endl;

    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    const bool ok = server.listen_after_bind();
    if (!ok) pthread_kill(waiter.native_handle(), SIGTERM);  // let the waiter end
    waiter.join();
    return ok ? 0 : 1;
}
