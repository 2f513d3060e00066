#pragma once
// A headless ride of the real program on a temp profile, and its `--report` line as JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie::testing {

// The run's last line, its `--report`.
inline nlohmann::json lastReport(const Run& r) {
    auto lines = linesOf(r.out);
    EXPECT_FALSE(lines.empty()) << r.err;
    return lines.empty() ? nlohmann::json{} : nlohmann::json::parse(lines.back());
}

inline nlohmann::json reportOf(const engine::testing::TempDir& home, std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--profile", home.file("p"), "--report"});
    auto r = runWheelie(args, home.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return lastReport(r);
}

} // namespace wheelie::testing
