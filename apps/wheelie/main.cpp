// wheelie: the game. See `wheelie --help`.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "apps/wheelie/BoardTool.hpp"
#include "apps/wheelie/Cli.hpp"
#include "apps/wheelie/Game.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // "board" counts only as the first argument. The tool gets the whole list, that word included,
    // and parseCli never sees it.
    if (!args.empty() && args[0] == "board") return wheelie::runBoardTool(args);
    wheelie::CliResult cli = wheelie::parseCli(args);
    // Errors come before help, so a line that fails to parse exits with 2 even if it also asks for
    // help.
    if (!cli.ok()) {
        std::fprintf(stderr, "wheelie: %s\n", cli.error.c_str());
        return 2;
    }
    if (cli.options.help) {
        std::fputs(wheelie::usage().c_str(), stdout);
        return 0;
    }
    return wheelie::runGame(cli.options);
}
