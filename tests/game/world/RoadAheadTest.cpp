// RoadAhead on a small section of three 100 m pieces of box road: it joins copies of the pieces
// on ahead of "mopo", one section length on per lap, takes the end wall down once the road goes
// past it, removes pieces far behind, and leaves things be without a bike or a piece template.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Harness.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "game/world/RoadAhead.hpp"

using namespace engine;

namespace {

constexpr float kPiece = 100;
constexpr float kSection = 300;

// Piece i: a slab of road over [100 i, 100 i + 100] of its parent's X, its top at height i.
SceneObject* piece(Scene& s, int i, Transform* parent) {
    SceneObject* p = s.createObject("Piece " + std::to_string(i), parent);
    SceneObject* slab = s.createObject("Street", p);
    slab->tag = "Street";
    slab->transform().setLocalPosition({kPiece * i + kPiece / 2, i - 0.5f, 0});
    slab->addComponent<BoxCollider>()->setSize({kPiece, 1, 30});
    return p;
}

struct Section {
    explicit Section(std::string piecePath = "test/piece", bool withBike = true)
        : h([piecePath, withBike](Scene& s) {
              SceneObject* root = s.createObject("endless");
              // Turned as the ride start turns its section; the frame turns it back.
              root->transform().setPosition({50, -2, 7});
              root->transform().setLocalRotation(Quaternion::euler(0, -90, 0));
              SceneObject* frame = s.createObject("Course", root);
              frame->transform().setLocalEulerAngles({0, 90, 0});
              for (int i = 0; i < 3; ++i) piece(s, i, &frame->transform());
              SceneObject* wall = s.createObject("End Wall", frame);
              wall->transform().setLocalPosition({kSection + 1, 0, 0});
              wall->addComponent<BoxCollider>()->setSize({2, 8, 5});
              auto* road = root->addComponent<game::RoadAhead>();
              road->piecePath = piecePath;
              road->pieceCount = 3;
              road->pieceLength = kPiece;
              road->sectionLength = kSection;
              road->ahead = 150;
              road->behind = 120;
              if (withBike) s.createObject("mopo")->transform().setPosition({50, 10, 7});
          }) {
        for (int i = 0; i < 3; ++i)
            h.runtime.templates().add("test/piece" + std::to_string(i), [i](Scene& s) { return piece(s, i, nullptr); });
        h.fixedSteps(1);
    }
    game::RoadAhead& road() { return *h.component<game::RoadAhead>("endless"); }
    void bikeAt(float x) {
        h.find("mopo")->transform().setPosition({50 + x, 10, 7});
        h.fixedSteps(1);
    }
    // Height of the road top under a point of the bike's line; -100 where there is none.
    float roadAt(float x) {
        RaycastHit hit;
        if (!h.runtime.physics().raycast({50 + x, 20, 7}, Vector3::down(), hit, 40)) return -100;
        return hit.point.y + 2;
    }
    Harness h;
};

} // namespace

TEST(RoadAhead, JoinsThePiecesOnAheadLapAfterLapAndRemovesThoseBehind) {
    Section s;
    EXPECT_EQ(s.road().livePieces(), 3);
    EXPECT_FLOAT_EQ(s.road().roadEnd(), kSection);
    for (float x = 0; x < 1000; x += 10) {
        s.bikeAt(x);
        EXPECT_GE(s.road().roadEnd(), x + 150) << x;
        // Piece i of every lap comes back at its own height, one section length on.
        int i = static_cast<int>(x / kPiece) % 3;
        EXPECT_FLOAT_EQ(s.roadAt(x + 5), static_cast<float>(i)) << x;
        // Within the window: at most 120 m behind and 150 m ahead, so four pieces at a time.
        EXPECT_LE(s.road().livePieces(), 4) << x;
    }
    EXPECT_EQ(s.h.find("End Wall"), nullptr);
    EXPECT_FLOAT_EQ(s.roadAt(990 - 200), -100) << "a piece far behind stands on";
    EXPECT_NE(s.h.find("Course"), nullptr);
}

TEST(RoadAhead, TheEndWallStandsWhileTheRoadEndsThere) {
    Section s;
    s.bikeAt(140);
    EXPECT_NE(s.h.find("End Wall"), nullptr) << "the road is not continued yet";
    s.bikeAt(160);
    s.h.frames(1);
    EXPECT_EQ(s.h.find("End Wall"), nullptr);
    EXPECT_FLOAT_EQ(s.roadAt(305), 0) << "the first piece again after the last";
}

TEST(RoadAhead, WithoutItsPieceTemplatesOrABikeTheSectionStaysAsItIs) {
    struct Case {
        const char* piecePath;
        bool bike;
    };
    for (Case c : {Case{"no/such/piece", true}, Case{"test/piece", false}}) {
        Section s(c.piecePath, c.bike);
        if (c.bike) s.bikeAt(200);
        else s.h.fixedSteps(60);
        s.h.frames(1);
        EXPECT_EQ(s.road().livePieces(), 3) << c.piecePath;
        EXPECT_FLOAT_EQ(s.road().roadEnd(), kSection) << c.piecePath;
        EXPECT_NE(s.h.find("End Wall"), nullptr) << "the wall keeps the bike on the road";
        EXPECT_FLOAT_EQ(s.roadAt(305), -100);
    }
}

TEST(RoadAhead, PiecesLeftBehindComeBackInsteadOfNewOnes) {
    Section s("count/piece");
    int made = 0;
    for (int i = 0; i < 3; ++i)
        s.h.runtime.templates().add("count/piece" + std::to_string(i), [i, &made](Scene& sc) {
            ++made;
            return piece(sc, i, nullptr);
        });
    int madeByLapFive = 0;
    for (float x = 0; x < 3000; x += 10) {
        s.bikeAt(x);
        int i = static_cast<int>(x / kPiece) % 3;
        ASSERT_FLOAT_EQ(s.roadAt(x + 5), static_cast<float>(i)) << x;
        if (x == 1500) madeByLapFive = made;
    }
    EXPECT_GT(madeByLapFive, 0) << "the road went on with new pieces at first";
    EXPECT_EQ(made, madeByLapFive) << "once enough pieces stand, the ones behind are moved ahead";
    EXPECT_FLOAT_EQ(s.roadAt(2990 - 200), -100) << "a piece taken away behind is out of reach";
}
