#pragma once
// A cpp-httplib server on 127.0.0.1 at a free port, serving on its own thread for one test.
#include <httplib.h>

#include <string>
#include <thread>

class LocalServer {
public:
    LocalServer() { port_ = server.bind_to_any_port("127.0.0.1"); }
    ~LocalServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    /// Call after adding the handlers.
    void start() {
        thread_ = std::thread([this] { server.listen_after_bind(); });
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};
