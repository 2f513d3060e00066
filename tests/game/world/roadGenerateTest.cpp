// The endless road generator on plain tiles: the slope share at 0 and 100 %, the height band, the
// curvature's range of tiles, traffic at 0 and 100 %, the same road for the same seed, and tiles
// going (with what stands on them) once the rider is 300 away.
#include <gtest/gtest.h>

#include <map>

#include "engine/app/Harness.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "game/world/roadDestruction.hpp"
#include "game/world/roadGenerate.hpp"

namespace {

using namespace engine;

// A tile 40 long that ends `rise` higher, with its end and lane markers.
SceneObject* tile(Scene& s, const char* name, float rise) {
    SceneObject* root = s.createObject(name);
    s.createObject("roadEndCoords", root)->transform().setLocalPosition({40, rise, 0});
    s.createObject("laneR1", root)->transform().setLocalPosition({28, 0, 3.5f});
    s.createObject("laneL1", root)->transform().setLocalPosition({12, 0, 7});
    return root;
}

struct Road {
    explicit Road(std::uint64_t seed = 7) : h(build, options(seed)) {
        auto& t = h.runtime.templates();
        t.add("straight", [](Scene& s) { return tile(s, "straight", 0); });
        for (int i = 1; i <= 5; ++i) {
            t.add("R" + std::to_string(i), [i](Scene& s) { return tile(s, ("R" + std::to_string(i)).c_str(), 0); });
            t.add("L" + std::to_string(i), [i](Scene& s) { return tile(s, ("L" + std::to_string(i)).c_str(), 0); });
        }
        t.add("up", [](Scene& s) { return tile(s, "up", 4); });
        t.add("down", [](Scene& s) { return tile(s, "down", -4); });
        t.add("car", [](Scene& s) { return s.createObject("car"); });
        t.add("hill", [](Scene& s) { return s.createObject("hill"); });
        g = h.component<game::roadGenerate>("generator");
    }
    static RuntimeOptions options(std::uint64_t seed) {
        RuntimeOptions o;
        o.seed = seed;
        return o;
    }
    static void build(Scene& s) {
        s.createObject("mopo");
        auto* g = s.createObject("generator")->addComponent<game::roadGenerate>();
        g->roadPref_Straight = "straight";
        g->roadPrefR_Light = "R1", g->roadPrefL_Light = "L1", g->roadPrefR_Easy = "R2", g->roadPrefL_Easy = "L2";
        g->roadPrefR_Medium = "R3", g->roadPrefL_Medium = "L3", g->roadPrefR_Hard = "R4", g->roadPrefL_Hard = "L4";
        g->roadPrefR_Extreme = "R5", g->roadPrefL_Extreme = "L5";
        g->roadPref_Up = "up", g->roadPref_Down = "down";
        g->startDelay = 0;
        // Every tile stays, so the test can count them; the removal has its own test.
        g->destroyInMeters = 1e9f;
    }
    // Frames with the rider kept on the newest tile, so every frame may add one.
    void ride(int frames) {
        h.frames(1);
        for (int i = 0; i < frames; ++i) {
            if (SceneObject* last = g->lastTile.get())
                h.find("mopo")->transform().setPosition(last->transform().position());
            h.frames(1);
        }
    }
    std::map<std::string, int> counts() {
        std::map<std::string, int> n;
        for (auto& o : h.scene().objects())
            if (o && !o->destroyed() && !o->transform().parent()) ++n[o->name];
        return n;
    }
    int tilesNamed(std::initializer_list<const char*> names) {
        int n = 0;
        auto c = counts();
        for (const char* name : names) n += c[std::string(name) + "(Clone)"];
        return n;
    }
    Harness h;
    game::roadGenerate* g;
};

TEST(RoadGenerate, HillShareZeroNeverBuildsASlopeAndHundredBuildsNineInTen) {
    Road none;
    none.g->hillsPercentage = 0;
    none.ride(300);
    EXPECT_EQ(none.tilesNamed({"up", "down"}), 0);
    EXPECT_GT(none.g->tilesPlaced(), 250);

    Road all;
    all.g->hillsPercentage = 100;
    all.g->maxRoadHeight = 1000;
    all.ride(1000);
    const int slopes = all.tilesNamed({"up", "down"});
    EXPECT_GT(slopes, 850);
    EXPECT_LT(slopes, 950);
}

TEST(RoadGenerate, SlopesKeepTheRoadInsideTheHeightBand) {
    // Above the band always down, below it always up, whatever the coin says.
    game::roadGenerate g;
    g.maxRoadHeight = 10;
    for (int b : {0, 1}) {
        EXPECT_FALSE(g.slopeUp(10.5f, b));
        EXPECT_TRUE(g.slopeUp(-10.5f, b));
    }
    EXPECT_TRUE(g.slopeUp(10.0f, 1));
    EXPECT_FALSE(g.slopeUp(0.0f, 0));

    Road r;
    r.g->hillsPercentage = 100;
    r.g->maxRoadHeight = 12;
    float low = 0, high = 0;
    for (int i = 0; i < 400; ++i) {
        r.ride(1);
        low = std::min(low, r.g->lastRoadTilePosition.y);
        high = std::max(high, r.g->lastRoadTilePosition.y);
    }
    EXPECT_GE(low, -12.0f - 4.0f);
    EXPECT_LE(high, 12.0f + 4.0f);
    EXPECT_GT(high - low, 12.0f); // it did go up and down
}

TEST(RoadGenerate, CurvatureChoosesTheTiles) {
    struct Case {
        int hardness, low, high;
    };
    for (Case c : {Case{0, 0, 0}, Case{9, 0, 1}, Case{50, 0, 10}, Case{60, 1, 12}, Case{100, 9, 20}}) {
        EXPECT_EQ(game::roadGenerate::curveLow(c.hardness), c.low) << c.hardness;
        EXPECT_EQ(game::roadGenerate::curveHigh(c.hardness), c.high) << c.hardness;
    }
    Road gentle;
    gentle.g->hillsPercentage = 0;
    gentle.g->roadHardess = 9;
    gentle.ride(100);
    EXPECT_EQ(gentle.counts()["straight(Clone)"], gentle.g->tilesPlaced());

    // At 100 most frames draw past the sharpest curve and build nothing; no straight is drawn.
    Road hard;
    hard.g->hillsPercentage = 0;
    hard.g->roadHardess = 100;
    hard.ride(200);
    EXPECT_EQ(hard.counts()["straight(Clone)"], 1); // only the first tile
    EXPECT_LT(hard.g->tilesPlaced(), 60);
    EXPECT_GT(hard.tilesNamed({"R5", "L5"}), 10);
}

TEST(RoadGenerate, TrafficEveryTileAtHundredAndNeverAtZero) {
    for (int traffic : {0, 100}) {
        Road r;
        r.g->hillsPercentage = 50;
        r.g->traffic = traffic;
        r.g->trafficCount = {"car"};
        r.ride(200);
        const int flat = r.g->tilesPlaced() - 1 - r.tilesNamed({"up", "down"});
        EXPECT_EQ(r.counts()["car(Clone)"], traffic == 100 ? r.g->tilesPlaced() - 1 : 0) << traffic;
        EXPECT_GE(r.g->vehiclesPlaced(), traffic == 100 ? flat : 0);
    }
}

TEST(RoadGenerate, TheSameSeedBuildsTheSameRoad) {
    auto heights = [](std::uint64_t seed) {
        Road r(seed);
        r.g->hillsPercentage = 40;
        r.g->roadHardess = 50;
        std::vector<float> out;
        for (int i = 0; i < 100; ++i) {
            r.ride(1);
            out.push_back(r.g->lastRoadTilePosition.y);
        }
        return std::make_pair(out, r.counts());
    };
    EXPECT_EQ(heights(3), heights(3));
    EXPECT_NE(heights(3).first, heights(4).first);
}

// The test tiles differ in their names and their end's height only.
float riseOf(const std::string& path) { return path == "up" ? 4.0f : path == "down" ? -4.0f : 0.0f; }

bool reshapeTile(SceneObject& o, const std::string& from, const std::string& to) {
    if (from == "hill" || to == "hill" || from == "car" || to == "car") return false;
    o.name = to + "(Clone)";
    o.transform().find("roadEndCoords")->setLocalPosition({40, riseOf(to), 0});
    return true;
}

TEST(RoadGenerate, ReshapedPartsLayTheSameRoadAndNothingIsBuiltAfterTheStart) {
    auto lay = [](bool reshaped, int& builtAtStart, int& builtAtEnd) {
        Road r(11);
        r.g->hillsPercentage = 40;
        r.g->roadHardess = 50;
        r.g->hillsCount = {"hill"};
        r.g->destroyInMeters = 300;
        if (reshaped) r.g->reshape = reshapeTile;
        else r.g->pooling = false;
        std::vector<std::pair<float, std::string>> road;
        // A second standing still first: what is placed looks for the rider a second after it starts.
        r.h.frames(70);
        builtAtStart = r.g->objectsBuilt();
        for (int i = 0; i < 400; ++i) {
            r.ride(1);
            road.emplace_back(r.g->lastRoadTilePosition.y, r.g->lastTile.get() ? r.g->lastTile->name : "");
        }
        builtAtEnd = r.g->objectsBuilt();
        return road;
    };
    int freshStart = 0, freshEnd = 0, pooledStart = 0, pooledEnd = 0;
    const auto fresh = lay(false, freshStart, freshEnd);
    const auto pooled = lay(true, pooledStart, pooledEnd);
    EXPECT_EQ(pooled, fresh);
    EXPECT_GT(freshEnd, freshStart + 300); // every tile and hill made anew
    // The first tile, then for 300 behind and 80 ahead of 40-long tiles 12 tiles and 24 hills made
    // at the start, and none after.
    EXPECT_EQ(pooledStart, 1 + 12 + 24);
    EXPECT_EQ(pooledEnd, pooledStart);
}

TEST(RoadGenerate, AtMostSoManyVehiclesOfAKindAllMadeAtTheStart) {
    Road r;
    r.g->hillsPercentage = 0;
    r.g->traffic = 100;
    r.g->trafficCount = {"car"};
    r.g->vehiclesPerKind = 3;
    r.ride(20);
    // The test's cars never leave: three are out, and the other tiles got none.
    EXPECT_EQ(r.g->vehiclesBuilt(), 3);
    EXPECT_EQ(r.g->vehiclesPlaced(), 3);
    EXPECT_EQ(r.g->parkedVehicleCount(), 0);
    EXPECT_GT(r.g->tilesPlaced(), 15);
}

TEST(RoadDestruction, ATileGoesWithWhatStandsOnItOnce300Away) {
    for (bool pooling : {false, true}) {
        SCOPED_TRACE(pooling ? "parked for reuse" : "destroyed");
        Road r;
        r.g->hillsCount = {"hill"};
        r.g->destroyInMeters = 300;
        r.g->pooling = pooling;
        r.ride(3);
        SceneObject* first = r.g->lastTile.get();
        ASSERT_NE(first, nullptr);
        Ref<SceneObject> tile(first);
        Ref<SceneObject> hill(first->transform().find("hill(Clone)") ? &first->transform().find("hill(Clone)")->object()
                                                                     : nullptr);
        ASSERT_TRUE(hill.get());
        r.g->ready = 0; // no more tiles
        const Vector3 at = first->transform().position();
        r.h.find("mopo")->transform().setPosition(at + Vector3{299, 0, 0});
        r.h.frames(60); // the tiles find the rider after a second
        EXPECT_TRUE(tile.get());
        r.h.find("mopo")->transform().setPosition(at + Vector3{301, 0, 0});
        r.h.frames(2);
        if (!pooling) {
            EXPECT_FALSE(tile.get());
            EXPECT_FALSE(hill.get());
            continue;
        }
        // Parked far out of reach, each on its own, and placed again as the road goes on.
        ASSERT_TRUE(tile.get() && hill.get());
        EXPECT_LT(tile->transform().position().y, -10000.0f);
        EXPECT_EQ(hill->transform().parent(), nullptr);
        EXPECT_GE(r.g->parkedCount(), 2);
        const int before = r.g->parkedCount();
        r.g->ready = 1;
        r.ride(3);
        EXPECT_LE(r.g->parkedCount(), before - 3);
    }
}

} // namespace
