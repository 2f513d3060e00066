/*
 * Prints the top of one leaderboard, after sending the profile's own record for it when there is
 * one to send. The command line is checked first, then the recording is read, and only then are
 * the profile and the server used. The profile's store supplies the server settings, the player
 * name and the record, while the account kept in the profile's directory is what the client signs
 * in with. The first step that fails ends the run, with exit code 2 for a wrong command line or
 * server URL and 1 for the rest.
 */
#include "apps/wheelie/BoardTool.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "apps/wheelie/ProgressTool.hpp"
#include "apps/wheelie/ServiceSetup.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"
#include "game/services/BoardRules.hpp"
#include "game/services/online/LeaderboardClient.hpp"

namespace wheelie {

namespace {

const char* Usage =
    "usage: wheelie board show wheelie|distance|rating|combo [--server URL] [--profile DIR] [--recording FILE]";

int usageError(const std::string& why) {
    std::fprintf(stderr, "wheelie: %s\n%s\n", why.c_str(), Usage);
    return 2;
}

int serverError(const std::string& step, const net::BackendError& e) {
    std::fprintf(stderr, "wheelie: Leaderboard unavailable: %s failed: %s\n", step.c_str(), e.report().c_str());
    return 1;
}

} // namespace

int runBoardTool(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] != "show")
        return usageError(args.size() < 2 ? "board needs an action" : "unknown board action '" + args[1] + "'");
    // A word starting with "--" here means the board was left out, so `board show --server URL` is
    // told that a board is needed, not that "--server" is an unknown one.
    if (args.size() < 3 || args[2].rfind("--", 0) == 0) return usageError("board show needs a board");
    const game::BoardRule* rule = game::boardRule(args[2]);
    if (!rule) return usageError("unknown board '" + args[2] + "' (wheelie, distance, rating, combo)");
    std::string serverOption, profileOption, recordingOption;
    for (std::size_t i = 3; i < args.size(); ++i) {
        // Options come in pairs and a repeated one overwrites the earlier value. The word after an
        // option is taken as it stands: in `--server --profile x` the server becomes "--profile"
        // and "x" is refused as an unknown option.
        std::string* target = args[i] == "--server"      ? &serverOption
                              : args[i] == "--profile"   ? &profileOption
                              : args[i] == "--recording" ? &recordingOption
                                                         : nullptr;
        if (!target) return usageError("unknown option '" + args[i] + "'");
        if (i + 1 >= args.size()) return usageError(args[i] + " needs a value");
        *target = args[++i];
    }

    // The ride's recording, sent with the record so the server can verify it.
    std::string recording;
    if (!recordingOption.empty()) {
        if (rule->statistic != "wheelie" && rule->statistic != "distance")
            return usageError("only wheelie and distance records can be sent with a recording");
        // Binary mode keeps the bytes as they are on every platform. The file is read before any
        // sign-in, so a wrong path ends the run without touching the server.
        std::ifstream in(recordingOption, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "wheelie: cannot open the recording '%s': %s\n", recordingOption.c_str(),
                         std::strerror(errno));
            return 1;
        }
        recording.assign(std::istreambuf_iterator<char>(in), {});
    }

    // The log collects its messages instead of echoing them, so that only warnings and worse are
    // passed on, to standard error, and standard output holds just the board.
    engine::Log log;
    log.setEcho(false);
    auto store = openProgress(profileOption, log);
    for (const engine::LogEntry& e : log.entries())
        if (e.level != engine::LogLevel::Info) std::fprintf(stderr, "wheelie: %s\n", e.text.c_str());
    engine::ServiceSettings settings = serviceSettings(*store);
    // Overrides the address for this run only; nothing here writes it back to the profile.
    if (!serverOption.empty()) settings.leaderboardServer = serverOption;
    std::string error;
    auto address = net::parseServerUrl(settings.leaderboardServer, error);
    if (!address) return usageError(error);

    auto accounts = std::make_shared<net::AccountKeeper>(accountFile(profileDir(profileOption)));
    if (!accounts->loadProblem().empty()) std::fprintf(stderr, "wheelie: %s\n", accounts->loadProblem().c_str());
    net::LeaderboardClient client(*address, settings.leaderboardTitle, accounts);

    const std::string name = store->getString("myname");
    if (name.empty()) {
        std::fprintf(stderr, "wheelie: this profile has no player name yet; start the game once to get one\n");
        return 1;
    }
    auto signedIn = client.signIn(name);
    if (!signedIn.ok) return serverError("sign-in", signedIn.error);
    // Without a value, because clients don't post this board or the store has no record for it,
    // neither the record nor the name is sent and the board is still shown.
    if (auto value = game::clientPosts(*rule) ? game::recordToPost(*rule, *store) : std::nullopt) {
        if (!recording.empty()) {
            auto verified = client.postVerified(std::string(rule->statistic), *value, recording);
            // Status 0 and 503 fall through to the "Leaderboard unavailable" message below; any
            // other failure, such as a 400, is reported as the record being turned down, in the
            // server's words. Both exit with 1.
            if (!verified.ok && verified.error.status != 0 && verified.error.status != 503) {
                std::fprintf(stderr, "wheelie: the record was not verified: %s\n", verified.error.message.c_str());
                return 1;
            }
            if (!verified.ok) return serverError("verifying the record", verified.error);
        }
        // A verified record is on the board already.
        if (recording.empty()) {
            auto posted = client.updateStatistics({{std::string(rule->statistic), *value}});
            if (!posted.ok) return serverError("posting the record", posted.error);
        }
        // The name follows the record, so a failure here ends the run with the record already
        // sent.
        auto named = client.setDisplayName(name);
        if (!named.ok) return serverError("setting the name", named.error);
    }
    // Read after the posting, so the rows can include the record just sent.
    auto board = client.readBoard(std::string(rule->statistic), 0, 50);
    if (!board.ok) return serverError("reading the board", board.error);

    // The player's own line comes from the local store, not from the server's reply.
    std::printf("%s\n", game::ownScoreLine(*rule, *store).c_str());
    int row = 0;
    for (const net::BoardRow& e : board.value.entries) {
        // Holds the list to 50 rows even if the reply brings more than were asked for.
        if (row >= 50) break;
        // The rank is the row's place in the reply, so equal scores still get different numbers. A
        // row that is both verified and ridden by the autopilot shows only the verified mark.
        std::printf("%2d %s%s\n", row + 1, game::rowText(*rule, game::shownName(e.name, e.tag), e.value).c_str(),
                    e.verified    ? game::verifiedMark
                    : e.autopilot ? game::autopilotMark
                                  : "");
        ++row;
    }
    if (row == 0) std::printf("(no one on this board yet)\n");
    return 0;
}

} // namespace wheelie
