// The wheelie-server program with its settings from the command line, on a loopback port.
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/store/TempDir.hpp"
#include "tests/server/FreePort.hpp"

namespace {

using server::testing::freePort;

// The server, started with `args` and stopped (SIGTERM, then SIGKILL) when this goes.
struct ServerProcess {
    // A value of -1 means there is no child to stop. A caller that has already reaped the process
    // must put it back to -1, or the destructor would signal a number it no longer owns.
    pid_t pid = -1;
    // Read end of the child's stdout pipe, owned here and closed by the destructor. It stays -1
    // when the pipe could not be made.
    int out = -1;
    // All the output read so far, kept whole so that a failed test can print it.
    std::string said;
    // Forks and runs the binary with its stdout on a pipe, then returns at once without waiting
    // for start-up; serving() does the waiting. Stderr is left alone, so error text goes wherever
    // the test's own does.
    explicit ServerProcess(const std::vector<std::string>& args) {
        int p[2];
        if (pipe(p) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(p[1], 1);
            close(p[0]);
            // The pointers aim into `args`, which outlives them because execv replaces the
            // process. The list must end in a null pointer, as execv finds its end that way.
            std::vector<char*> argv{const_cast<char*>(WHEELIE_SERVER_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process, and 127 can't be mistaken for the 2 that the refusal
            // tests expect.
            _exit(127);
        }
        // With the parent's copy of the write end closed, a server that exits gives end of file,
        // so serving() fails early rather than at its time limit.
        close(p[1]);
        out = p[0];
    }
    // True once the server says it serves; bounded by `seconds`.
    bool serving(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The search covers everything read so far, so the phrase is found even when it arrives
        // split over two reads.
        while (said.find("serving http://") == std::string::npos) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            // The time left is worked out afresh on each pass, so steady output can't stretch the
            // total wait. It must be checked before poll, which takes a negative timeout as no
            // limit.
            pollfd f{out, POLLIN, 0};
            if (left <= 0 || poll(&f, 1, static_cast<int>(left)) <= 0) return false;
            char buf[512];
            ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) return false;
            said.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }
    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            // Allows 50 waits of 100 ms, about five seconds, for a clean exit. WNOHANG gives 0
            // while the child still runs.
            for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Zero here means the child outlived the wait. If the loop already reaped it, this
            // call gives -1 and no SIGKILL is sent.
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        if (out >= 0) close(out);
    }
};

struct Ran {
    // Stays -1 when the program could not be started or was ended by a signal, so it never matches
    // a real exit status.
    int exit = -1;
    std::string out, err;
};

// The server run to its end with `args`: for settings it refuses, or --help and --version.
Ran runToEnd(const std::vector<std::string>& args) {
    // The folder lasts only as long as this call, so the stderr file must be read into the result
    // before returning.
    engine::testing::TempDir dir;
    const std::string errFile = dir.file("stderr");
    Ran r;
    int p[2];
    if (pipe(p) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(p[1], 1);
        close(p[0]);
        // Stderr goes to a file and not a second pipe, so the parent has just one stream to drain
        // and the child can't block on the other.
        FILE* err = std::fopen(errFile.c_str(), "w");
        if (err) dup2(fileno(err), 2);
        std::vector<char*> argv{const_cast<char*>(WHEELIE_SERVER_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(p[1]);
    char buf[4096];
    // Reads to end of file before waiting for the exit. The other way round, a child with more
    // output than the pipe holds would block on its write while the parent waited for it.
    for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<std::size_t>(n));
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = engine::testing::readAll(errFile);
    return r;
}

TEST(ServerCli, HelpAndVersionAreForPeopleAndHelp2man) {
    Ran help = runToEnd({"--help"});
    EXPECT_EQ(help.exit, 0);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(help.out.rfind("Usage: wheelie-server ", 0), 0u) << help.out;
    for (const char* line : {"\nOptions:\n", "\n  --port P ", "\n  --verify-with GAME\n", "\n  --version "})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    Ran version = runToEnd({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out.rfind("wheelie-server ", 0), 0u) << version.out;
    // The prefix "wheelie-server " is 15 characters, so index 15 is the first one of the version.
    // The assertion stops the test before an index past the end.
    ASSERT_GT(version.out.size(), 15u);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.out[15]))) << version.out;
    EXPECT_TRUE(version.err.empty());
}

TEST(ServerCli, EachRefusedSettingSaysWhatItNeeds) {
    struct Case {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--port"}, "--port needs a number"},
        {{"--port", "x"}, "--port: 'x' is not a port from 1 to 65535"},
        {{"--rooms-port", "65536"}, "--rooms-port: '65536' is not a port from 1 to 65535"},
        // The last of a repeated setting counts.
        {{"--port", "8000", "--port", "0"}, "--port: '0' is not a port from 1 to 65535"},
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"stray"}, "unknown option 'stray' (see --help)"},
        {{"--db", ""}, "--db needs a file or a postgresql:// URL"},
        {{"--title"}, "--title needs an identifier"},
        {{"--verify-with", "/no/such/game"}, "--verify-with: '/no/such/game' is not a program this server can run"},
        {{"--verify-seconds", "0.5"}, "--verify-seconds: '0.5' is not 1 to 600 seconds"},
        {{"--request-seconds", "601"}, "--request-seconds: '601' is not a whole number from 1 to 600"},
    };
    for (const Case& c : cases) {
        Ran r = runToEnd(c.args);
        EXPECT_EQ(r.exit, 2) << c.said;
        // The whole of stderr is compared, so an extra line before or after the message fails too.
        EXPECT_EQ(r.err, "wheelie-server: " + c.said + "\n");
        EXPECT_TRUE(r.out.empty()) << c.said;
    }
}

TEST(ServerCli, TheSignUpCapPerAddressIsASetting) {
    engine::testing::TempDir dir;
    const int port = freePort();
    ServerProcess srv(
        {"--port", std::to_string(port), "--no-rooms", "--db", dir.file("cli.db"), "--signups-per-address", "2"});
    ASSERT_TRUE(srv.serving(10)) << srv.said;
    httplib::Client c("127.0.0.1", port);
    // The same name is posted each time, so with a cap of 2 the first two sign-ins give 200 and
    // the third gives 429.
    const std::string body = nlohmann::json{{"title", "wheelie"}, {"name", "Newcomer"}}.dump();
    for (int i = 0; i < 2; ++i) {
        auto r = c.Post("/v1/signin", body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << i;
    }
    auto third = c.Post("/v1/signin", body, "application/json");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 429);
    EXPECT_NE(third->body.find("too_many_accounts"), std::string::npos) << third->body;
}

TEST(ServerCli, BadSettingsAreRefusedInOneLine) {
    for (const char* bad : {"--signups-per-address", "--connections-per-address", "--request-seconds"}) {
        for (const char* value : {"0", "ten", "-3"}) {
            ServerProcess srv({bad, value, "--no-rooms"});
            int status = 0;
            pid_t done = 0;
            // Polls for about five seconds, so a server that accepts the bad value is reported and
            // doesn't hang the test. The destructor then stops it.
            for (int i = 0; i < 50 && (done = waitpid(srv.pid, &status, WNOHANG)) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(done, srv.pid) << bad << " " << value << ": the server started anyway";
            // The child is already reaped, so the destructor must not signal or wait for that
            // number again.
            srv.pid = -1;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad << " " << value;
        }
    }
}

} // namespace
