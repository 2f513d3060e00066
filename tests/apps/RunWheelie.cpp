/*
 * Runs the game binary as a child process and hands back its exit code and output. One runner
 * redirects the standard streams to temporary files; the other gives the child a pseudo-terminal
 * and answers its yes/no question. Both replace the whole environment, so the child sees only the
 * variables listed here or passed in.
 */
#include "tests/apps/RunWheelie.hpp"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace wheelie::testing {

namespace {

// The pointers lead into the strings of v, so v must outlive the result and stay unchanged. The
// closing null marks the end of the list for execve.
std::vector<char*> cStrings(std::vector<std::string>& v) {
    std::vector<char*> out;
    for (auto& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A child killed by a signal reports 128 plus its number, so SIGSEGV (11) gives 139.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

} // namespace

Run runWheelie(const std::vector<std::string>& args, const std::string& home, const std::vector<std::string>& env,
               const std::string& input) {
    std::vector<std::string> argv = {WHEELIE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // The test's own variables come first: the first of two equal names is the one read.
    std::vector<std::string> envp = {"PATH=/usr/bin:/bin"};
    envp.insert(envp.end(), env.begin(), env.end());
    envp.push_back("HOME=" + home);

    char inName[] = "/tmp/wheelie-in-XXXXXX", outName[] = "/tmp/wheelie-out-XXXXXX",
         errName[] = "/tmp/wheelie-err-XXXXXX";
    int in = mkstemp(inName), out = mkstemp(outName), err = mkstemp(errName);
    if (write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
    // The child shares this file offset; without the rewind it would start reading at the end of
    // the input.
    lseek(in, 0, SEEK_SET);

    Run r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        auto a = cStrings(argv);
        auto e = cStrings(envp);
        execve(a[0], a.data(), e.data());
        // Reached only if execve fails; _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = exitCodeOf(status);
    r.out = slurp(outName);
    r.err = slurp(errName);
    for (int fd : {in, out, err}) close(fd);
    for (const char* name : {inName, outName, errName}) std::remove(name);
    return r;
}

// The terminal carries both output streams, so out holds them mixed and err stays empty.
Run runWheelieOnTerminal(const std::vector<std::string>& args, const std::string& home, const std::string& answer) {
    std::vector<std::string> argv = {WHEELIE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = {"PATH=/usr/bin:/bin", "HOME=" + home};
    Run r;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        auto a = cStrings(argv);
        auto e = cStrings(envp);
        execve(a[0], a.data(), e.data());
        _exit(127);
    }
    // Answer once the question is on the screen, then read to the end.
    std::string seen;
    char buf[512];
    bool answered = false;
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        // On Linux the read fails once the child's side of the terminal is closed, so an error
        // here is the normal end.
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
        // Searches all the text so far, since the question may arrive split over two reads; the
        // flag keeps the answer from being sent again.
        if (!answered && seen.find("[y/N]") != std::string::npos) {
            std::string line = answer + "\n";
            if (write(master, line.data(), line.size()) < 0) break;
            answered = true;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    r.exitCode = exitCodeOf(status);
    r.out = seen;
    return r;
}

// A final newline adds no empty line: "a\nb\n" gives a and b, and empty text gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace wheelie::testing
