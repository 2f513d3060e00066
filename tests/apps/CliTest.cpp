/*
 * Checks how parseCli turns a list of arguments into either filled options or an error, without
 * starting the program. The first test reads back the fields of accepted command lines. The second
 * runs a table of refused ones through a single loop, matching each error against a fragment of
 * its text. In the accepted cases that assert ok(), the options are read only after that check, so
 * a refused line shows its error instead of misleading field values.
 */
#include <gtest/gtest.h>

#include "apps/wheelie/Cli.hpp"

using wheelie::parseCli;

// Covers the plain game options, the progress subcommand, a reported ride, modes, both spellings
// of a value and the window size.
TEST(Cli, GoodCommandLines) {
    auto r = parseCli({"--headless", "--scene", "ride", "--profile", "/tmp/p", "--frames", "30", "--seed", "7"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "ride");
    EXPECT_EQ(r.options.profile, "/tmp/p");
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(*r.options.seed, 7u);

    // The profile folder named here need not exist: parsing takes the path as text.
    auto p = parseCli({"progress", "import", "save.json", "--profile", "/nonexistent/wheelie-profile"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.progressAction, "import");
    EXPECT_EQ(p.options.progressFile, "save.json");
    EXPECT_EQ(p.options.profile, "/nonexistent/wheelie-profile");
    EXPECT_TRUE(parseCli({"progress", "reset", "--yes"}).options.yes);
    EXPECT_TRUE(parseCli({"--help"}).options.help);

    // Level 1000 and bike 13 are the last values in range; the refusals below try 1001 and 14, one
    // past each.
    auto ride = parseCli(
        {"--headless", "--level", "1000", "--bike", "13", "--autopilot", "wheelie", "--seconds", "2.5", "--report"});
    ASSERT_TRUE(ride.ok()) << ride.error;
    EXPECT_EQ(ride.options.level, 1000);
    EXPECT_EQ(ride.options.bike, 13);
    EXPECT_EQ(ride.options.autopilot, "wheelie");
    // Seconds may have a fraction, unlike frames; 2.5 has an exact binary form, so it can be
    // compared exactly.
    EXPECT_DOUBLE_EQ(ride.options.seconds, 2.5);
    EXPECT_TRUE(ride.options.report);
    // Shadows stay on unless asked otherwise; the next line gives the flag.
    EXPECT_FALSE(ride.options.noShadows);
    EXPECT_TRUE(parseCli({"--bench-frames", "300", "--no-shadows"}).options.noShadows);

    auto mode = parseCli({"--headless", "--mode", "drag", "--autopilot", "drag"});
    ASSERT_TRUE(mode.ok()) << mode.error;
    EXPECT_EQ(mode.options.mode, "drag");

    // The NAME=VALUE spelling means the same as NAME VALUE; the last use counts.
    auto spelled = parseCli({"--frames=30", "--seed", "1", "--seed", "9"});
    ASSERT_TRUE(spelled.ok()) << spelled.error;
    EXPECT_EQ(spelled.options.frames, 30);
    EXPECT_EQ(*spelled.options.seed, 9u);

    auto window = parseCli({"--window", "800x600"});
    ASSERT_TRUE(window.ok()) << window.error;
    EXPECT_EQ(window.options.windowWidth, 800);
    EXPECT_EQ(window.options.windowHeight, 600);
}

TEST(Cli, BadCommandLinesGiveOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        // Just a part of the message, so the wording around it can change without touching the
        // table.
        const char* fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "x"}, "'x' is not a whole number"},
        {{"--frames", "0"}, "at least 1"},
        {{"--frames", "12abc"}, "not a whole number"},
        {{"--seed", "-1"}, "--seed"},
        {{"--scene", "--headless"}, "--scene needs a value"},
        {{"progress"}, "progress needs an action"},
        {{"progress", "explode"}, "unknown progress action"},
        {{"progress", "export"}, "needs a FILE"},
        {{"progress", "dump", "--headless"}, "unknown option"},
        {{"--yes"}, "unknown option"},
        {{"--level", "1001"}, "out of range (0 to 1000)"},
        {{"--level", "-3"}, "out of range (0 to 1000)"},
        {{"--bike", "14"}, "out of range (0 to 13)"},
        {{"--bike", "x"}, "not a whole number"},
        {{"--seconds", "0"}, "above 0"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "0x10"}, "is not a number of seconds"},
        {{"--seconds", "inf"}, "is not a number of seconds"},
        {{"--frame-hz", "0x40"}, "is not a frame rate"},
        {{"--autopilot"}, "needs a value"},
        {{"--mode"}, "--mode needs a value"},
        {{"--window", "800"}, "not a size WxH"},
        {{"--window", "800x"}, "not a size WxH"},
        {{"--window", "100x100"}, "not a size WxH"},
        {{"--window", "-800x600"}, "not a size WxH"},
        {{"--window", "20000x600"}, "not a size WxH"},
        // Every use of an option is checked, not only the last, and nothing after a lone "--"
        // slips through.
        {{"--frames", "3", "--frames", "0"}, "--frames: '0' is not a whole number of at least 1"},
        {{"--", "--frames", "3"}, "unknown option '--'"},
        {{"--scene", "--bogus"}, "--scene needs a value"},
        {{"--report", "stray"}, "unknown option 'stray'"},
    };
    for (auto& c : cases) {
        auto r = parseCli(c.args);
        // The first argument labels the failure, so a case needs at least one argument.
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
        // The error is meant to be printed as a single line, so it may not contain a line break.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}
