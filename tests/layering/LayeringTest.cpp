// Dependencies point one way: apps -> content -> game -> engine, and inside the engine every module
// sits below engine/app, which owns the frame loop and links them all. An include against that
// direction builds today and tangles the modules tomorrow, so the tree is read on every test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    std::string_view from;   // files under this folder ...
    std::string_view to;     // ... may not include anything under this one
    std::string_view except; // unless they sit under this folder
    const char* why;
};

constexpr Rule kRules[] = {
    {"engine/", "game/", "", "the engine never includes the game"},
    {"engine/", "content/", "", "the engine never includes scene content"},
    {"engine/", "apps/", "", "the engine never includes an executable"},
    {"engine/", "engine/app/", "engine/app/", "engine modules sit below engine/app, which links them all"},
    {"game/", "content/", "", "a behaviour finds scene objects by name and never includes content"},
    {"game/", "apps/", "", "a behaviour never includes an executable"},
    {"content/", "apps/", "", "content never includes an executable"},
};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Why `file` (a path from the tree's root) may not include `target`, or nothing when it may.
std::optional<std::string> breaks(std::string_view file, std::string_view target) {
    for (const Rule& r : kRules) {
        if (!startsWith(file, r.from) || !startsWith(target, r.to)) continue;
        if (!r.except.empty() && startsWith(file, r.except)) continue;
        return std::string(r.why);
    }
    return std::nullopt;
}

TEST(Layering, RulesReadTheDirectionOfEachInclude) {
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/scene/Scene.cpp", "engine/core/Math.hpp", true},
        {"engine/render/Renderer.hpp", "engine/scene/System.hpp", true},
        {"engine/app/Runtime.cpp", "engine/render/Renderer.hpp", true},
        {"engine/app/Runtime.hpp", "engine/app/Window.hpp", true},
        {"game/bike/BikeControl.cpp", "engine/physics/PhysicsWorld.hpp", true},
        {"game/garage/garage.cpp", "game/bike/BikeControl.hpp", true},
        {"content/Content.cpp", "game/bike/BikeControl.hpp", true},
        {"apps/wheelie/Game.cpp", "content/Content.hpp", true},
        {"engine/physics/Collider.cpp", "game/bike/BikeControl.hpp", false},
        {"engine/ui/Canvas.cpp", "content/ride/Course.hpp", false},
        {"engine/core/Log.cpp", "apps/wheelie/Cli.hpp", false},
        {"engine/render/Renderer.hpp", "engine/app/Window.hpp", false},
        {"engine/anim/AnimSystem.hpp", "engine/app/Runtime.hpp", false},
        {"game/bike/BikeControl.cpp", "content/bikes/Bikes.hpp", false},
        {"game/progress/bikespawn.cpp", "apps/wheelie/Cli.hpp", false},
        {"content/Content.cpp", "apps/wheelie/Game.hpp", false},
        // A folder only matches whole: engine/application would not be engine/app.
        {"engine/render/Renderer.cpp", "engine/application/X.hpp", true},
        {"gameplay/x.cpp", "content/Content.hpp", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!breaks(c.file, c.include).has_value(), c.allowed) << c.file << " includes " << c.include;
}

TEST(Layering, NoFileIncludesAgainstTheDirection) {
    const fs::path root = WHEELIE_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<std::string> faults;
    int files = 0;
    for (const char* top : {"engine", "game", "content", "apps"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                if (auto why = breaks(file, m[1].str()))
                    faults.push_back(file + ":" + std::to_string(n) + " includes " + m[1].str() + ": " + *why);
            }
        }
    }
    EXPECT_GT(files, 100) << "the sources were not found under " << root;
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " includes point the wrong way:" << all;
}

} // namespace
