// The ride's sponsor boards: plain until the in-world advertising has started with the ride's
// camera, then each shows a poster (neighbours differ), changes it on time, and a poster counts as
// seen only after a second in the camera's view. A world with no window does no poster work.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/ride/Billboards.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "game/services/AdBoard.hpp"
#include "tests/content/ride/RideFixture.hpp"

using namespace engine;

namespace {

struct RideWithAds {
    AdService ads;
    Services services;
    std::unique_ptr<Runtime> world = ridefixture::rideWorld(1);

    explicit RideWithAds(bool serviceOn = true) {
        ads.enabled = serviceOn;
        services.ads = serviceOn ? &ads : nullptr;
        world->context().services = &services;
        world->scenes().loadNow(1);
        world->runFrames(1);
    }
    std::vector<game::AdBoard*> boards() {
        std::vector<game::AdBoard*> out;
        for (const auto& o : world->scene().objects())
            if (auto* b = o->getComponent<game::AdBoard>()) out.push_back(b);
        return out;
    }
    void drawAnyway() {
        for (auto* b : boards()) {
            b->onlyWhenDrawn = false;
            b->setEnabled(true); // it rested from its start, having no window
        }
    }
    Camera* camera() { return world->scene().findAny("Main Camera")->getComponent<Camera>(); }
};

} // namespace

TEST(Billboards, PlainWithoutTheServiceOrAWindowAndPostersOnceItKnowsTheCamera) {
    {
        RideWithAds ride(false);
        auto boards = ride.boards();
        ASSERT_GE(boards.size(), 2u) << "the first piece of road carries sponsor boards";
        ride.drawAnyway();
        ride.world->runFrames(10);
        for (auto* b : boards) EXPECT_EQ(b->face->texture, nullptr) << "no service: the board stays plain";
    }
    RideWithAds ride;
    ASSERT_TRUE(ride.ads.inGameReady()) << "the ride's camera starts the in-world service";
    EXPECT_EQ(ride.ads.camera(), ride.camera());
    ride.world->runFrames(10);
    for (auto* b : ride.boards()) EXPECT_EQ(b->shown, -1) << "headless: nobody sees it, so no poster is made";

    ride.drawAnyway();
    ride.world->runFrames(1);
    const auto& posters = content::ride::sponsorPosters();
    ASSERT_GE(posters.size(), 2u);
    std::set<int> shown;
    for (auto* b : ride.boards()) {
        ASSERT_GE(b->shown, 0);
        EXPECT_EQ(b->face->texture, posters[static_cast<std::size_t>(b->shown)]);
        shown.insert(b->shown);
    }
    EXPECT_GE(shown.size(), 2u) << "neighbouring boards show different sponsors";
}

TEST(Billboards, APosterChangesOnTimeAndCountsAsSeenAfterASecondInView) {
    RideWithAds ride;
    ride.drawAnyway();
    ride.world->runFrames(1);
    auto boards = ride.boards();
    ASSERT_FALSE(boards.empty());
    game::AdBoard* board = boards.front();
    int first = board->shown;
    const int n = static_cast<int>(content::ride::sponsorPosters().size());

    // Freeze the camera ten metres in front of the board, looking at it.
    SceneObject* cam = &ride.camera()->object();
    for (auto& c : cam->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->setEnabled(false);
    Vector3 at = board->transform().position();
    cam->transform().setPositionAndRotation(at + Vector3{0, 0, -10}, Quaternion::identity());

    int before = ride.ads.impressions();
    ride.world->runFrames(40); // 0.8 s
    EXPECT_EQ(ride.ads.impressions() - before, 0) << "under a second is not seen";
    ride.world->runFrames(15);
    EXPECT_EQ(ride.ads.impressions() - before, 1);
    ride.world->runFrames(200);
    EXPECT_EQ(ride.ads.impressions() - before, 1) << "one poster is seen once, however long it stays";

    // 30 s after it went up, the next sponsor's poster takes its place and may be seen again.
    ride.world->runFrames(static_cast<int>(30 / 0.02f) - 255 + 2);
    EXPECT_EQ(board->shown, (first + 1) % n);
    ride.world->runFrames(60);
    EXPECT_EQ(ride.ads.impressions() - before, 2);

    // Looking away: the next poster is never counted.
    cam->transform().setPositionAndRotation(at + Vector3{0, 0, 10}, Quaternion::identity());
    ride.world->runFrames(static_cast<int>(30 / 0.02f));
    EXPECT_EQ(ride.ads.impressions() - before, 2);
}
