// Every behaviour class under game/ is placed by some scene: a class that no scene, mode ride or
// template puts on an object is code no player ever meets. The classes are read from the
// headers; the placed ones from the game's own scenes, built headless and run for a few seconds
// so that what they spawn at start (the bike, the track, the mode's parts) is there too.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/common/ModeTable.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/StartMode.hpp"

namespace fs = std::filesystem;

namespace {

// Placed by no scene on purpose.
const std::map<std::string, std::string> kNeverPlaced = {
    {"StreetCarBase", "the common part of car and car2, which the traffic is built from"},
    {"LevelChooser", "the common part of selectdriftlevel and selectlavalevel, which the garage places"},
    {"OnlineBicycle", "racemanager puts it on the own bicycle once the room server has made it"},
    {"RaceBicycle", "racemanager puts it on the other riders' bicycles as the room server makes them"},
    {"enemyspawner2", "an empty behaviour: nothing a player could meet"},
    {"stopall", "freezes the scene it is in at its first frame; no ride is meant to stand still"},
};

// Not placed yet, with the scene each belongs in (docs/placement.md says how). Take a class off
// this list in the change that places it: the test fails while a placed class is still here.
const std::map<std::string, std::string> kStillToPlace = {};

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Class name -> header, for every class under game/ that is a component: derived from the
// engine's Behaviour or Component, or from a class that is.
std::map<std::string, std::string> declaredBehaviours() {
    const fs::path root = fs::path(WHEELIE_SOURCE_DIR) / "game";
    const std::regex decl(R"((?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*(?:public\s+)?([\w:]+))");
    std::map<std::string, std::pair<std::string, std::string>> bases; // name -> (base, header)
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".hpp") continue;
        const std::string text = readFile(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), decl), end; m != end; ++m) {
            std::string base = (*m)[2];
            if (std::size_t colons = base.rfind("::"); colons != std::string::npos) base.erase(0, colons + 2);
            bases[(*m)[1]] = {base, fs::relative(e.path(), WHEELIE_SOURCE_DIR).string()};
        }
    }
    std::map<std::string, std::string> out;
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, bh] : bases)
            if (!out.count(name) && (bh.first == "Behaviour" || bh.first == "Component" || out.count(bh.first))) {
                out[name] = bh.second;
                grew = true;
            }
    }
    return out;
}

std::string typeName(const engine::Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 ? std::string(d.get()) : std::string(mangled);
}

// The game's component classes on the objects of the world's scene, by unqualified name.
void collect(engine::Scene& s, std::set<std::string>& placed) {
    for (const auto& o : s.objects())
        for (const auto& c : o->components()) {
            const std::string full = typeName(*c);
            if (full.rfind("game::", 0) != 0) continue;
            placed.insert(full.substr(full.rfind("::") + 2));
        }
}

std::unique_ptr<engine::Runtime> world() {
    engine::RuntimeOptions o;
    o.echoLog = false;
    auto rt = std::make_unique<engine::Runtime>(std::move(o));
    content::registerContent(*rt);
    return rt;
}

// Loads a scene as a ride from the garage would and lets it run its first seconds.
void visit(engine::Runtime& rt, int index, std::set<std::string>& placed) {
    rt.scenes().loadNow(index);
    collect(rt.scene(), placed);
    rt.runFrames(150, 0.02);
    collect(rt.scene(), placed);
}

std::set<std::string> placedBehaviours() {
    std::set<std::string> placed;
    // Every scene by index; every scene that is loaded by name has one.
    {
        auto probe = world();
        const int count = probe->scenes().sceneCount();
        int found = 0;
        for (int i = 0; found < count && i < 1000; ++i) {
            if (!probe->scenes().has(i)) continue;
            ++found;
            auto rt = world();
            rt->prefs().setInt("mopo", 0);
            content::storeBaseValues(rt->prefs(), 0);
            visit(*rt, i, placed);
        }
        EXPECT_EQ(found, count) << "a scene outside the indices 0 to 999";
    }
    // Every ride a mode button starts, with what the button stores.
    for (const content::modes::ModeStart& m : content::modes::kModeStarts) {
        auto rt = world();
        game::storeModeStart(rt->prefs(), m.maa, m.mopo, m.dailyevent, 0);
        // The test drive's bike has no base values of its own; a ride from the garage keeps
        // the last motorbike's.
        if (const int mopo = rt->prefs().getInt("mopo"); !m.bicycle && mopo < content::kBikeCount)
            content::storeBaseValues(rt->prefs(), mopo);
        visit(*rt, m.scene, placed);
    }
    // Every template the scenes may create from its asset path.
    {
        auto rt = world();
        rt->scenes().loadNow(0);
        for (const std::string& path : rt->templates().paths()) rt->scene().instantiate(path);
        collect(rt->scene(), placed);
    }
    return placed;
}

std::string listed(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += "\n  " + n;
    return out;
}

} // namespace

TEST(Placement, EveryBehaviourInGameIsPlacedBySomeSceneOrListedWithItsReason) {
    const std::map<std::string, std::string> declared = declaredBehaviours();
    // The header scan itself must find the classes, or the test would pass on nothing.
    ASSERT_GT(declared.size(), 100u);
    ASSERT_TRUE(declared.count("BikeControl") && declared.count("controlHub") && declared.count("car2b"));

    const std::set<std::string> placed = placedBehaviours();
    ASSERT_TRUE(placed.count("BikeControl") && placed.count("garagee")) << "the scenes were not built";

    std::set<std::string> unplaced, placedButListed, listedButGone;
    for (const auto& [name, header] : declared)
        if (!placed.count(name) && !kNeverPlaced.count(name) && !kStillToPlace.count(name))
            unplaced.insert(name + " (" + header + ")");
    for (const auto* list : {&kNeverPlaced, &kStillToPlace})
        for (const auto& [name, why] : *list) {
            if (!declared.count(name)) listedButGone.insert(name);
            else if (placed.count(name)) placedButListed.insert(name);
        }
    EXPECT_TRUE(unplaced.empty()) << "behaviours that no scene places: place them, or list them with a reason:"
                                  << listed(unplaced);
    EXPECT_TRUE(placedButListed.empty()) << "placed now, so take them off the lists:" << listed(placedButListed);
    EXPECT_TRUE(listedButGone.empty()) << "listed but no such behaviour class under game/:" << listed(listedButGone);
}
