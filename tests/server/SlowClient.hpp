#pragma once
// A connection from 127.0.0.`host` (all of 127/8 is this machine) that has sent only the start of
// a request, `head`, and then says nothing: what a slow or hostile client holds the server with.
// The slow-client tests and their bench both open them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace server::testing {

inline int slowClient(int port, int host, const char* head = "GET /v1/he") {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7f000000u | static_cast<unsigned>(host));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto n = static_cast<ssize_t>(std::strlen(head));
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 || send(fd, head, n, MSG_NOSIGNAL) != n) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace server::testing
