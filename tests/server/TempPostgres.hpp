#pragma once
// A throwaway PostgreSQL server for tests and benchmarks: initdb into a temp folder, postgres on
// a free loopback port, removed again at the end. As root it runs as the "nobody" user, since
// PostgreSQL refuses to run as root. When it cannot start, `skipReason()` says why.
#include <string>
#include <sys/types.h>

namespace server::testing {

class TempPostgres {
public:
    // `durable`: fsync as a production server does (benchmarks); tests skip it for speed.
    explicit TempPostgres(bool durable = false);
    ~TempPostgres();
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& skipReason() const { return skipReason_; }
    // A new, empty database on the server; its connection URL.
    std::string freshDatabase();
    int port() const { return port_; }

private:
    std::string dir_, bin_;
    std::string skipReason_;
    pid_t pid_ = -1;
    int port_ = 0;
    int databases_ = 0;
};

} // namespace server::testing
