#pragma once
// A request the gate has read in whole, as the HTTP library reads a connection: its bytes come
// from memory, its answer goes to the socket with a deadline. Only the server's own sources
// include this (it brings in the HTTP library).
#include <httplib.h>

#include <string>

namespace server {

class GateStream : public httplib::Stream {
public:
    GateStream(int fd, const std::string& in, std::string ip, int port, double writeSeconds)
        : fd_(fd), in_(in), ip_(std::move(ip)), port_(port), writeSeconds_(writeSeconds) {}

    bool is_readable() const override { return at_ < in_.size(); }
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    using httplib::Stream::write;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = ip_;
        port = port_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return fd_; }
    // How much of the buffer the request took; what follows is the next request's start.
    std::size_t consumed() const { return at_; }

private:
    int fd_;
    const std::string& in_;
    std::size_t at_ = 0;
    std::string ip_;
    int port_;
    double writeSeconds_;
};

} // namespace server
