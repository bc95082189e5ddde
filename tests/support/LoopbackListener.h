#pragma once
// A TCP socket listening on 127.0.0.1 at a port the kernel picks: for tests whose peer must
// misbehave below HTTP (never answer, answer by the byte). The caller closes `fd`.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

struct LoopbackListener {
    int fd = -1;
    int port = 0;
};

inline LoopbackListener listenOnLoopback() {
    LoopbackListener l;
    l.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(l.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(l.fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(l.fd, reinterpret_cast<sockaddr*>(&addr), &len);
    l.port = ntohs(addr.sin_port);
    return l;
}
