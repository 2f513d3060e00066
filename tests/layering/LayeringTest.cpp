// Dependencies point one way: apps -> content -> game -> engine, and inside the engine every module
// sits below engine/app, which owns the frame loop and links them all. Inside content/ each folder
// is a library of its own and includes only the folders below it. An include against that
// direction builds today and tangles the modules tomorrow, so the tree is read on every test run.
// A module that includes another also links it: an include that only works because some other
// target happens to pull the library in breaks the first time that target changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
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
    std::string_view allowed[2] = {}; // folders under `to` that stay open to them
};

constexpr Rule kRules[] = {
    {"engine/", "game/", "", "the engine never includes the game"},
    {"engine/", "content/", "", "the engine never includes scene content"},
    {"engine/", "apps/", "", "the engine never includes an executable"},
    {"engine/", "engine/app/", "engine/app/", "engine modules sit below engine/app, which links them all"},
    {"engine/", "protocol/", "", "the engine carries bytes and never speaks the game's wire protocols"},
    // The race rooms' and the leaderboard's protocols are shared by the game and the server, so they
    // stand on the standard library alone: whatever they included, both sides would have to build
    // and link.
    {"protocol/", "engine/", "", "the protocol includes nothing but itself and the standard library"},
    {"protocol/", "game/", "", "the protocol includes nothing but itself and the standard library"},
    {"protocol/", "content/", "", "the protocol includes nothing but itself and the standard library"},
    {"protocol/", "server/", "", "the protocol includes nothing but itself and the standard library"},
    {"protocol/", "apps/", "", "the protocol includes nothing but itself and the standard library"},
    {"game/", "content/", "", "a behaviour finds scene objects by name and never includes content"},
    // Behaviours ask the world's leaderboard backend; the programs wire the HTTP client in.
    {"game/", "game/services/online/", "game/services/online/",
     "a behaviour reaches the leaderboard through the world's services, never through its HTTP client"},
    {"game/", "apps/", "", "a behaviour never includes an executable"},
    {"content/", "apps/", "", "content never includes an executable"},
    {"server/", "game/", "", "the backend never includes the game"},
    {"server/", "content/", "", "the backend never includes scene content"},
    {"server/", "apps/", "", "the backend never includes an executable"},
    {"server/",
     "engine/",
     "",
     "the backend shares only the core with the engine; the wire protocols are in protocol/",
     {"engine/core/"}},
    // The leaderboard's rules are called and tested without a request: the routes over them parse
    // and answer, and a program reaches them only through the server.
    {"server/domain/", "httplib.h", "", "the leaderboard's domain has no HTTP in it"},
    {"server/domain/", "server/Server.", "", "the domain sits below the routes that call it"},
    {"server/domain/", "server/HttpGate", "", "the domain sits below the HTTP gate"},
    {"server/domain/", "server/GateStream", "", "the domain sits below the HTTP gate"},
    // The domain asks the store through Database alone: how a store batches and commits its
    // writes stays inside the store.
    {"server/domain/", "server/GroupCommit", "", "the domain never sees how the store commits"},
    {"server/domain/", "sqlite3.h", "", "the domain reaches SQLite only through Database"},
    {"server/domain/", "libpq-fe.h", "", "the domain reaches PostgreSQL only through Database"},
    {"apps/", "server/domain/", "", "a program starts the server and leaves the domain to its routes"},
    // The bike's riding and scoring leave the HUD to BikeHud.
    {"game/bike/BikeControl.", "engine/ui/", "", "the bike's physics writes the HUD through BikeHud"},
    {"game/bike/BikeScoring.cpp", "engine/ui/", "", "the bike's scoring writes the HUD through BikeHud"},
    {"game/bike/BikeTricks.cpp", "engine/ui/", "", "the bike's tricks write the HUD through BikeHud"},
    {"game/bike/BikeLevelEnd.cpp", "engine/ui/", "", "the bike's level end writes the HUD through BikeHud"},
};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The content folders from the bottom up, each with the folders right below it: it may include
// those and whatever they may include. content/ itself (Content.cpp) registers them all.
struct ContentFolder {
    std::string_view name;
    std::string_view below[2] = {};
};

constexpr ContentFolder kContentFolders[] = {
    {"common"},                           // scene indices, template paths, the mode table
    {"sounds"},                           // the game's sounds and music, made at start
    {"showcase"},                         // the renderer's showcase scene
    {"bikemodels", {"sounds"}},           // the motorbikes and their rider
    {"city", {"bikemodels"}},             // the city's streets, props and traffic
    {"garage", {"common", "bikemodels"}}, // the garage and its panels
    {"ride", {"garage"}},                 // the ride scenes, tracks and courses
    {"bicycle", {"ride"}},                // the bicycle scenes
    {"race", {"bicycle"}},                // the online race's lobby and tracks
    {"modes", {"ride", "city"}},          // the mode rides
    {"endless", {"modes"}},               // the endless run, which starts as a mode ride
};

const ContentFolder* contentFolder(std::string_view name) {
    for (const ContentFolder& f : kContentFolders)
        if (f.name == name) return &f;
    return nullptr;
}

// True when the content folder `from` may include `to`: `to` lies somewhere below it.
bool below(std::string_view from, std::string_view to, int depth = 0) {
    const ContentFolder* f = contentFolder(from);
    if (!f || depth > static_cast<int>(std::size(kContentFolders))) return false;
    for (std::string_view b : f->below)
        if (!b.empty() && (b == to || below(b, to, depth + 1))) return true;
    return false;
}

// The content folder of a path ("content/ride/Track.cpp" -> "ride"); empty for content/'s own files.
std::string_view contentFolderOf(std::string_view path) {
    path.remove_prefix(std::string_view("content/").size());
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Why a file under content/ may not include `target` under content/, or nothing when it may.
std::optional<std::string> breaksContentOrder(std::string_view file, std::string_view target) {
    const std::string_view from = contentFolderOf(file), to = contentFolderOf(target);
    if (from.empty() || from == to) return std::nullopt;
    if (!contentFolder(from)) return "content/" + std::string(from) + " has no place in the content folders' order";
    if (to.empty()) return std::string("the content folders sit below content/, which registers them all");
    if (below(from, to)) return std::nullopt;
    return "content/" + std::string(to) + " is not below content/" + std::string(from);
}

// Why `file` (a path from the tree's root) may not include `target`, or nothing when it may.
std::optional<std::string> breaks(std::string_view file, std::string_view target) {
    for (const Rule& r : kRules) {
        if (!startsWith(file, r.from) || !startsWith(target, r.to)) continue;
        if (!r.except.empty() && startsWith(file, r.except)) continue;
        bool open = false;
        for (std::string_view a : r.allowed) open = open || (!a.empty() && startsWith(target, a));
        if (open) continue;
        return std::string(r.why);
    }
    if (startsWith(file, "content/") && startsWith(target, "content/")) return breaksContentOrder(file, target);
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
        {"game/bike/BikeControl.cpp", "content/bikemodels/Bikes.hpp", false},
        {"game/bike/BikeControl.cpp", "engine/ui/Widgets.hpp", false},
        {"game/bike/BikeHud.cpp", "engine/ui/Widgets.hpp", true},
        {"game/progress/bikespawn.cpp", "apps/wheelie/Cli.hpp", false},
        {"content/Content.cpp", "apps/wheelie/Game.hpp", false},
        {"server/Server.hpp", "protocol/Leaderboard.hpp", true},
        {"server/domain/Accounts.cpp", "protocol/Leaderboard.hpp", true},
        {"server/Server.cpp", "engine/core/Log.hpp", true},
        {"server/Server.cpp", "engine/net/LeaderboardBackend.hpp", false},
        {"server/Server.cpp", "game/services/online/LeaderboardClient.hpp", false},
        {"server/Server.cpp", "engine/scene/Scene.hpp", false},
        {"server/Server.cpp", "game/bike/BikeControl.hpp", false},
        {"server/Server.cpp", "server/domain/Accounts.hpp", true},
        {"server/domain/Accounts.cpp", "server/Database.hpp", true},
        {"server/domain/Boards.cpp", "httplib.h", false},
        {"server/domain/Boards.cpp", "server/Server.hpp", false},
        {"server/domain/Limits.hpp", "server/HttpGate.hpp", false},
        {"server/domain/Boards.cpp", "server/GroupCommit.hpp", false},
        {"server/domain/Boards.cpp", "sqlite3.h", false},
        {"server/SqliteDatabase.cpp", "server/GroupCommit.hpp", true},
        {"server/SqliteDatabase.cpp", "sqlite3.h", true},
        {"apps/wheelie-server/main.cpp", "server/Server.hpp", true},
        {"apps/wheelie-server/main.cpp", "server/domain/Boards.hpp", false},
        {"server/RoomServer.hpp", "protocol/Room.hpp", true},
        {"game/race/lobby.cpp", "protocol/Room.hpp", true},
        {"engine/net/LeaderboardBackend.cpp", "protocol/Room.hpp", false},
        // The leaderboard: its protocol beside the rooms', the engine's backend with no protocol in
        // it, the HTTP client in the game where only the programs reach it.
        {"engine/net/LeaderboardBackend.hpp", "protocol/Leaderboard.hpp", false},
        {"engine/services/Services.cpp", "game/services/online/LeaderboardClient.hpp", false},
        {"game/services/online/LeaderboardClient.hpp", "protocol/Leaderboard.hpp", true},
        {"game/services/online/AccountKeeper.cpp", "game/services/online/LeaderboardClient.hpp", true},
        {"game/services/BoardRules.cpp", "protocol/Leaderboard.hpp", true},
        {"game/services/rankingoma.cpp", "engine/net/LeaderboardBackend.hpp", true},
        {"game/services/rankingoma.cpp", "game/services/online/LeaderboardClient.hpp", false},
        {"apps/wheelie/ServiceSetup.cpp", "game/services/online/LeaderboardClient.hpp", true},
        {"protocol/Leaderboard.cpp", "engine/core/Log.hpp", false},
        {"protocol/Room.cpp", "protocol/Room.hpp", true},
        {"protocol/Room.cpp", "engine/core/Math.hpp", false},
        {"protocol/Room.hpp", "server/Database.hpp", false},
        {"protocol/Room.hpp", "game/race/rooms/RoomClient.hpp", false},
        // A folder only matches whole: engine/application would not be engine/app.
        {"engine/render/Renderer.cpp", "engine/application/X.hpp", true},
        {"gameplay/x.cpp", "content/Content.hpp", true},
        // The behaviours that left content/ stay out of it.
        {"game/modes/Lava.cpp", "content/modes/ModeScenes.hpp", false},
        {"game/city/TriggerCall.cpp", "game/modes/BikeLookup.hpp", true},
        // Inside content/: down the folders' order, never up or across it.
        {"content/Content.cpp", "content/endless/Endless.hpp", true},
        {"content/ride/Track.cpp", "content/ride/Track.hpp", true},
        {"content/garage/GarageCanvas.cpp", "content/common/ModeTable.hpp", true},
        {"content/modes/ModeScenes.cpp", "content/sounds/SoundPlayers.hpp", true},
        {"content/endless/Endless.cpp", "content/bikemodels/MeshKit.hpp", true},
        {"content/ride/RideScene.cpp", "content/bicycle/Bicycle.hpp", false},
        {"content/garage/GarageCanvas.cpp", "content/modes/ModeScenes.hpp", false},
        {"content/city/City.cpp", "content/modes/ModeScenes.hpp", false},
        {"content/bikemodels/Rider.cpp", "content/city/CarModels.hpp", false},
        {"content/common/Scenes.hpp", "content/ride/Ride.hpp", false},
        {"content/sounds/Music.cpp", "content/Content.hpp", false},
        {"content/newfolder/X.cpp", "content/bikemodels/Bikes.hpp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!breaks(c.file, c.include).has_value(), c.allowed) << c.file << " includes " << c.include;
}

TEST(Layering, TheContentFoldersStandInOneOrderWithEveryFolderInIt) {
    for (const ContentFolder& f : kContentFolders) {
        EXPECT_FALSE(below(f.name, f.name)) << "content/" << f.name << " includes its way back to itself";
        for (std::string_view b : f.below)
            EXPECT_TRUE(b.empty() || contentFolder(b)) << "content/" << f.name << " names no folder " << b;
    }
    const fs::path content = fs::path(WHEELIE_SOURCE_DIR) / "content";
    int folders = 0;
    for (const auto& e : fs::directory_iterator(content)) {
        if (!e.is_directory()) continue;
        ++folders;
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(contentFolder(name)) << "content/" << name << " has no place in the content folders' order";
        EXPECT_TRUE(fs::exists(e.path() / "CMakeLists.txt")) << "content/" << name << " is no library of its own";
    }
    EXPECT_GT(folders, 5) << "the content folders were not found under " << content;
}

struct Include {
    std::string file; // from the tree's root
    int line;
    std::string target;
};

// Every include of every source under engine/, game/, content/, protocol/, server/ and apps/.
std::vector<Include> readIncludes(const fs::path& root) {
    const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<Include> out;
    for (const char* top : {"engine", "game", "content", "protocol", "server", "apps"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (std::regex_search(line, m, include)) out.push_back({file, n, m[1].str()});
            }
        }
    }
    return out;
}

std::string listed(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    return all;
}

TEST(Layering, NoFileIncludesAgainstTheDirection) {
    const fs::path root = WHEELIE_SOURCE_DIR;
    const std::vector<Include> includes = readIncludes(root);
    EXPECT_GT(includes.size(), 500u) << "the sources were not found under " << root;
    std::vector<std::string> faults;
    for (const Include& i : includes)
        if (auto why = breaks(i.file, i.target))
            faults.push_back(i.file + ":" + std::to_string(i.line) + " includes " + i.target + ": " + *why);
    EXPECT_TRUE(faults.empty()) << faults.size() << " includes point the wrong way:" << listed(faults);
}

// A library module: a library added by a folder's CMakeLists.txt. It owns that folder, or the
// subfolder its first source lies in (game/services adds the leaderboard's client from online/
// apart, game/race the room client from rooms/).
struct Module {
    std::string folder; // "engine/render/"
    std::string target; // "engine_render"
    std::set<std::string> links;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<Module> readModules(const fs::path& root) {
    std::vector<fs::path> folders = {root / "content", root / "protocol", root / "server"};
    for (const char* top : {"engine", "game", "content"})
        if (fs::exists(root / top))
            for (const auto& e : fs::directory_iterator(root / top))
                if (e.is_directory()) folders.push_back(e.path());
    std::vector<Module> out;
    const std::regex library(R"(add_library\(\s*([A-Za-z0-9_]+)\s+([^\s)]+))");
    for (const fs::path& folder : folders) {
        if (!fs::exists(folder / "CMakeLists.txt")) continue;
        const std::string cmake = readFile(folder / "CMakeLists.txt");
        const std::string base = folder.lexically_relative(root).generic_string() + "/";
        for (auto lib = std::sregex_iterator(cmake.begin(), cmake.end(), library); lib != std::sregex_iterator();
             ++lib) {
            const std::string firstSource = (*lib)[2].str();
            const size_t slash = firstSource.rfind('/');
            const bool inSubfolder = firstSource.find('$') == std::string::npos && slash != std::string::npos;
            Module mod{base + (inSubfolder ? firstSource.substr(0, slash + 1) : ""), (*lib)[1].str(), {}};
            // Every name inside this target's target_link_libraries calls, PUBLIC or PRIVATE.
            const std::regex links("target_link_libraries\\(\\s*" + mod.target + R"(\s([^)]*)\))");
            for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), links); it != std::sregex_iterator();
                 ++it) {
                std::istringstream names((*it)[1].str());
                for (std::string name; names >> name;) mod.links.insert(name);
            }
            out.push_back(std::move(mod));
        }
    }
    return out;
}

TEST(Layering, EveryModuleLinksTheModulesItIncludes) {
    const fs::path root = WHEELIE_SOURCE_DIR;
    const std::vector<Module> modules = readModules(root);
    ASSERT_GT(modules.size(), 8u) << "the modules were not found under " << root;
    std::map<std::string, const Module*> byTarget;
    for (const Module& m : modules) byTarget[m.target] = &m;
    auto reaches = [&](const Module& from, const std::string& target) {
        std::set<std::string> seen;
        std::vector<std::string> todo(from.links.begin(), from.links.end());
        while (!todo.empty()) {
            std::string t = todo.back();
            todo.pop_back();
            if (t == target) return true;
            if (!seen.insert(t).second || !byTarget.count(t)) continue;
            todo.insert(todo.end(), byTarget[t]->links.begin(), byTarget[t]->links.end());
        }
        return false;
    };
    std::vector<std::string> faults;
    for (const Include& i : readIncludes(root)) {
        const Module* from = nullptr;
        const Module* to = nullptr;
        // The innermost module owns a file: game/services/online/ before game/services/.
        for (const Module& m : modules) {
            if (startsWith(i.file, m.folder) && (!from || m.folder.size() > from->folder.size())) from = &m;
            if (startsWith(i.target, m.folder) && (!to || m.folder.size() > to->folder.size())) to = &m;
        }
        if (!from || !to || from == to || reaches(*from, to->target)) continue;
        faults.push_back(i.file + ":" + std::to_string(i.line) + " includes " + i.target + " but " + from->target +
                         " does not link " + to->target);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " includes of modules that are not linked:" << listed(faults);
}

} // namespace
