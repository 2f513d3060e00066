#pragma once
// Runs the built `wheelie` program as a player would, with a chosen environment.
#include <string>
#include <vector>

namespace wheelie::testing {

struct Run {
    int exitCode = -1;
    std::string out, err;
};

// `env` replaces the whole environment ("NAME=value"); HOME always points at `home` so no
// test can reach the real one. `input` is fed on stdin (not a terminal).
Run runWheelie(const std::vector<std::string>& args, const std::string& home, const std::vector<std::string>& env = {},
               const std::string& input = {});

// The same on a pseudo-terminal, answering `answer` to the first question; all output in `out`.
Run runWheelieOnTerminal(const std::vector<std::string>& args, const std::string& home, const std::string& answer);

// Lines of text (a last line without a newline counts).
std::vector<std::string> linesOf(const std::string& text);

} // namespace wheelie::testing
