// The game's data is found beside the program in an installed prefix, whatever the working
// folder, with WHEELIE_DATA_DIR ahead of it and a fallback after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DataPath.hpp"

using namespace engine;
namespace fs = std::filesystem;

TEST(DataPath, AnInstalledPrefixIsFoundFromTheProgramNotTheWorkingFolder) {
    fs::path prefix = fs::temp_directory_path() /
                      ("wheelie-datapath-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/wheelie/fonts");
    std::ofstream(prefix / "share/wheelie/fonts/DejaVuSans.ttf") << "face";
    fs::path exe = prefix / "bin/wheelie";

    auto dirs = dataDirectories("", exe);
    ASSERT_FALSE(dirs.empty());
    EXPECT_EQ(dirs.front(), prefix / "share/wheelie");
    EXPECT_EQ(findDataFile("fonts/DejaVuSans.ttf", dirs, "/fallback.ttf"),
              (prefix / "share/wheelie/fonts/DejaVuSans.ttf").string());
    EXPECT_EQ(findDataFile("fonts/Missing.ttf", dirs, "/fallback.ttf"), "/fallback.ttf");

    // The variable goes first; an empty one is no folder at all.
    fs::create_directories(prefix / "override/fonts");
    std::ofstream(prefix / "override/fonts/DejaVuSans.ttf") << "other";
    auto withEnv = dataDirectories((prefix / "override").string(), exe);
    EXPECT_EQ(findDataFile("fonts/DejaVuSans.ttf", withEnv), (prefix / "override/fonts/DejaVuSans.ttf").string());
    EXPECT_EQ(dataDirectories("", fs::path()).size(), 0u);
    // A folder of that name is not a file.
    fs::create_directories(prefix / "share/wheelie/fonts/Dir.ttf");
    EXPECT_EQ(findDataFile("fonts/Dir.ttf", dirs), "");
    fs::remove_all(prefix);
}

TEST(DataPath, TheRunningProgramKnowsItsOwnPath) {
    fs::path self = executablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::exists(self));
}
