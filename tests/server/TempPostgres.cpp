/*
 * Runs a private PostgreSQL server for tests. The constructor finds the installed programs,
 * creates a cluster in a new temp folder, starts the server on a loopback port and waits until it
 * accepts connections. A failed step leaves its reason in skipReason_ and throws nothing, so
 * callers check that before asking for a database. freshDatabase() relies on the port the
 * constructor settled on, and the destructor stops the server before it deletes the folder.
 */
#include "tests/server/TempPostgres.hpp"
#include "tests/server/FreePort.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace server::testing {

namespace {

// Used as both user and group id, because initdb and postgres refuse to run as root.
constexpr uid_t NobodyId = 65534;

// Gives the folder that holds initdb, or an empty string when none is installed. Of several
// versions it takes the greatest path compared as text, so one under 16 wins over one under 15.
std::string findBin() {
    glob_t g{};
    std::string best;
    if (::glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &g) == 0)
        for (size_t i = 0; i < g.gl_pathc; ++i) best = std::max(best, std::string(g.gl_pathv[i]));
    ::globfree(&g);
    return best.empty() ? best : std::filesystem::path(best).parent_path().string();
}

// Starts `args` (no shell) with its output in `log`, as "nobody" when we are root.
pid_t spawn(std::vector<std::string> args, const std::string& log) {
    if (::geteuid() == 0) {
        // setpriv changes the ids and then executes the program in its own place, so the pid
        // returned is still that of the program and signals reach it directly.
        std::vector<std::string> wrapped = {"/usr/bin/setpriv", "--reuid=" + std::to_string(NobodyId),
                                            "--regid=" + std::to_string(NobodyId), "--clear-groups", "--"};
        wrapped.insert(wrapped.end(), args.begin(), args.end());
        args = std::move(wrapped);
    }
    // The pointers aim into the strings of `args`, so the list is built only after any wrapping is
    // done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Appending lets initdb and each postgres attempt share one log, with the latest failure
        // at the end, where tail() looks.
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        int in = ::open("/dev/null", O_RDONLY);
        if (in >= 0) ::dup2(in, 0);
        ::setenv("LC_ALL", "C", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Gives -1 for a failed wait or a death by signal, so a caller need only compare with 0.
int waitFor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// At most the last 400 characters, to keep a skip reason short; a file that can't be read gives an
// empty string.
std::string tail(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    std::string t = s.str();
    return t.size() > 400 ? t.substr(t.size() - 400) : t;
}

} // namespace

TempPostgres::TempPostgres(bool durable) {
    bin_ = findBin();
    if (bin_.empty()) {
        skipReason_ = "PostgreSQL is not installed here (tools/setup installs the postgresql package)";
        return;
    }
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char templ[] = "/tmp/wheelie-pg-XXXXXX";
    if (!::mkdtemp(templ)) {
        skipReason_ = std::string("no temp folder for PostgreSQL: ") + std::strerror(errno);
        return;
    }
    dir_ = templ;
    // mkdtemp makes the folder open to its owner alone, so without the change of owner the
    // server's user could not enter it.
    if (::geteuid() == 0 && ::chown(dir_.c_str(), NobodyId, NobodyId) != 0) {
        skipReason_ = "cannot hand the temp folder to the nobody user: " + std::string(std::strerror(errno));
        return;
    }
    const std::string log = dir_ + "/log";
    const std::string data = dir_ + "/data";
    // Trust authentication is what lets the later connections and the returned URLs go without a
    // password.
    if (waitFor(spawn({bin_ + "/initdb", "-D", data, "-U", "wheelie", "--auth=trust", "-E", "UTF8", "--no-sync"},
                      log)) != 0) {
        skipReason_ = "initdb failed: " + tail(log);
        return;
    }
    // A port found free can be taken before postgres binds it, so each of up to three attempts
    // picks a new one.
    for (int attempt = 0; attempt < 3 && pid_ < 0; ++attempt) {
        port_ = freePort();
        pid_t pid =
            spawn({bin_ + "/postgres", "-D", data, "-p", std::to_string(port_), "-k", dir_, "-c",
                   "listen_addresses=127.0.0.1", "-c", durable ? "fsync=on" : "fsync=off", "-c", "max_connections=200"},
                  log);
        const std::string conninfo =
            "host=127.0.0.1 port=" + std::to_string(port_) + " user=wheelie dbname=postgres connect_timeout=2";
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool up = false;
        while (std::chrono::steady_clock::now() < until) {
            if (PQping(conninfo.c_str()) == PQPING_OK) {
                up = true;
                break;
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) break; // it gave up (the port was taken)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (up) pid_ = pid;
        else {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    if (pid_ < 0) skipReason_ = "postgres did not start: " + tail(log);
}

TempPostgres::~TempPostgres() {
    if (pid_ > 0) {
        // The fast shutdown: no waiting for clients to leave.
        ::kill(pid_, SIGINT);
        ::waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) {
        // With an error code passed in, remove_all reports a failure there and doesn't throw out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

// The counter gives each call its own name, so tests don't share tables. CREATE DATABASE needs a
// connection to an existing database, hence the one to "postgres". Nothing is dropped here; the
// databases go with the folder.
std::string TempPostgres::freshDatabase() {
    const std::string name = "wheelie_test_" + std::to_string(++databases_);
    const std::string conninfo = "host=127.0.0.1 port=" + std::to_string(port_) + " user=wheelie dbname=postgres";
    PGconn* c = PQconnectdb(conninfo.c_str());
    PQclear(PQexec(c, ("CREATE DATABASE " + name).c_str()));
    PQfinish(c);
    return "postgresql://wheelie@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

} // namespace server::testing
