/*
 * Checks a web address and starts the desktop's opener program on it. open() refuses what
 * linkProblem() objects to, then forks twice: the middle process exits at once and the grandchild
 * becomes the opener. The game learns the outcome from the middle process's exit status and from a
 * pipe that carries errno if exec fails.
 */
#include "engine/services/LinkOpener.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

std::string linkProblem(const std::string& url) {
    std::size_t rest = 0;
    if (url.rfind("https://", 0) == 0) rest = 8;
    else if (url.rfind("http://", 0) == 0) rest = 7;
    else return "only http and https addresses are opened";
    if (url.size() > 2048) return "the address is too long";
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return "the address names no host";
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return "the address holds a space, a control character or a character outside ASCII";
    }
    return {};
}

bool isPlaceholderLink(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    // With no path, find_first_of gives npos; the length is then still huge and substr stops at
    // the end of the string.
    std::string host = url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - (scheme + 3));
    if (std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (std::size_t colon = host.rfind(':'); colon != std::string::npos) host.erase(colon);
    while (!host.empty() && host.back() == '.') host.pop_back();
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matches the whole name or a tail that begins after a dot: "my.test" matches "test", "latest"
    // does not.
    auto endsWith = [&](std::string_view tail) {
        return host.size() >= tail.size() && host.compare(host.size() - tail.size(), tail.size(), tail) == 0 &&
               (host.size() == tail.size() || host[host.size() - tail.size() - 1] == '.');
    };
    for (std::string_view reserved : {"example.org", "example.com", "example.net", "example", "invalid", "test"})
        if (endsWith(reserved)) return true;
    return false;
}

bool LinkOpener::open(const std::string& url) {
    if (std::string why = linkProblem(url); !why.empty()) {
        log_.warningOnce("link:" + url.substr(0, 64), "Not opening link: " + why);
        return false;
    }
    // The opener runs detached, in a grandchild, so the game never waits for the browser and
    // leaves no zombie; a pipe closed by a successful exec tells whether it started.
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) {
        log_.error(std::string("Cannot open link: ") + std::strerror(errno));
        return false;
    }
    // Built before the fork so the child need not allocate. argv points into these strings, so
    // args must not change until exec.
    std::vector<std::string> args = {program_, url};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = ::fork();
    if (child < 0) {
        // Saved first, since the close calls may overwrite errno.
        int e = errno;
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        log_.error(std::string("Cannot open link: ") + std::strerror(e));
        return false;
    }
    if (child == 0) {
        ::close(pipefd[0]);
        ::setsid();
        // The exit status of the middle process tells the game whether this second fork worked;
        // the grandchild is left to be reaped by the system.
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::execvp(argv[0], argv.data());
            int e = errno;
            [[maybe_unused]] ssize_t n = ::write(pipefd[1], &e, sizeof e);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipefd[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    int execErrno = 0;
    ssize_t n;
    // Waits until the last write end closes, which is why the game closed its own copy above. A
    // successful exec gives 0 bytes, a failed one the errno.
    while ((n = ::read(pipefd[0], &execErrno, sizeof execErrno)) < 0 && errno == EINTR) {}
    ::close(pipefd[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || n > 0) {
        log_.errorOnce("link-opener", "Cannot open link: " + program_ + " could not be started" +
                                          (n > 0 ? std::string(" (") + std::strerror(execErrno) + ")" : std::string()));
        return false;
    }
    // Tells only that the program was started, not that a page came up.
    return true;
}

} // namespace engine
