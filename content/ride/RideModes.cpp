#include "content/ride/RideModes.hpp"

#include <string>

#include "content/bikemodels/Bikes.hpp"
#include "content/bikemodels/MeshKit.hpp"
#include "content/ride/Ride.hpp"
#include "content/ride/RideParts.hpp"
#include "content/ride/Track.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/spawnaaja.hpp"
#include "game/modes/DailyEventSpot.hpp"
#include "game/modes/DailyTask.hpp"
#include "game/modes/dailyevent.hpp"
#include "game/modes/trainingmode.hpp"

namespace content {

using namespace engine;

namespace {

// The test-drive bike: the supermoto's build in the test-drive colours.
constexpr int kTestDriveLook = 5;
constexpr int kTestDriveLevel = 3000;

SceneObject* testDriveBike(Scene& s) {
    const TemplateRegistry::Builder* base = s.context().templates->find(bikeAssetPath(kTestDriveLook));
    if (!base) return nullptr;
    SceneObject* bike = (*base)(s);
    BikeMaterials m = bikeMaterials(bike);
    if (m.chassis) m.chassis->color = Color::rgb8(250, 250, 250);
    if (m.rim1) m.rim1->color = Color::rgb8(255, 120, 0);
    if (m.rim2) m.rim2->color = Color::rgb8(255, 120, 0);
    return bike;
}

struct Variant {
    game::DailyTask::Kind kind;
    float target;
    const char* text;
    const char* goal;
};
constexpr Variant kVariants[] = {
    {game::DailyTask::Kind::Distance, 250, "Daily event: ride 250 m in 30 seconds!", "ride 250 m"},
    {game::DailyTask::Kind::Wheelie, 20, "Daily event: one wheelie of 20 m in 30 seconds!", "one wheelie of 20 m"},
    {game::DailyTask::Kind::Speed, 90, "Daily event: reach 90 km/h in 30 seconds!", "reach 90 km/h"},
    {game::DailyTask::Kind::Flag, 4, "Daily event: reach the flag in 30 seconds!", "reach the flag"},
};

struct Place {
    Vector2 pos, size;
};
const Place kDailyTask{{0, 200}, {900, 36}};
const Place kDailyClock{{0, 160}, {420, 40}};

// The event and its four variants (children 0 to 3), each with its task and its marker in the
// world: a flag for the flag task, a banner over the road for the others.
SceneObject* dailyEvent(Scene& s) {
    SceneObject* e = s.createObject("dailyevent");
    const MaterialPtr pole = makeMaterial("dailypole", Color::rgb8(235, 235, 235));
    const MaterialPtr cloth = makeMaterial("dailyflag", Color::rgb8(240, 60, 160));
    for (int i = 0; i < 4; ++i) {
        const Variant& v = kVariants[i];
        SceneObject* variant = s.createObject("variant" + std::to_string(i), e);
        auto* task = variant->addComponent<game::DailyTask>();
        task->kind = v.kind;
        task->target = v.target;
        task->text = v.text;
        task->goal = v.goal;
        SceneObject* marker = s.createObject("dailymarker", variant);
        const float along = v.kind == game::DailyTask::Kind::Flag       ? 180.0f
                            : v.kind == game::DailyTask::Kind::Distance ? 250.0f
                                                                        : 40.0f;
        marker->transform().setPosition(ride::placedCoursePoint(ride::kSpawnDistance + along, 0));
        MeshKit k;
        k.rod(pole, {0, 0, -1.8f}, {0, 3.2f, -1.8f}, 0.05f);
        k.rod(pole, {0, 0, 1.8f}, {0, 3.2f, 1.8f}, 0.05f);
        k.box(cloth, {0, 2.9f, 0}, {0.05f, 0.6f, 3.6f});
        k.attach(marker, "dailymarker mesh");
        if (v.kind == game::DailyTask::Kind::Flag) task->flag = &marker->transform();
        // The event shows the one it draws.
        variant->setActive(false);
    }
    e->addComponent<game::dailyevent>();
    return e;
}

} // namespace

void addRideModes(Scene& s) {
    // The bike removes the training on levels 1 to 999; of the other rides it belongs to the
    // test drive, not to the free ride in the city or the daily event, whose texts it would cover.
    const bool training = s.context().prefs && s.context().prefs->getInt("maa") == kTestDriveLevel;
    if (training) s.createObject("trainingmode")->addComponent<game::trainingmode>();

    SceneObject* testDrive = s.createObject("testdrivespawn");
    auto* sp = testDrive->addComponent<game::spawnaaja>();
    sp->prefix = bicyclepaths::testDrivePrefix;
    sp->only = bicyclepaths::testDriveNumber;
    sp->fallback = -1;
    sp->yaw = 90;
    sp->welcome = false;
    sp->coinprefab = ridepaths::coinprefab;

    SceneObject* spot = s.createObject("dailyeventspot");
    spot->addComponent<game::DailyEventSpot>()->eventTemplate = bicyclepaths::dailyEvent;
    if (SceneObject* canvas = s.find("Canvas")) {
        // The task on one line across the top, its clock under it: neither runs into the other,
        // and both stay above the rider.
        Text* task = ui::text(s, "dailytasktext", canvas, kDailyTask.pos, kDailyTask.size, "", 24);
        task->bold = true;
        task->color = Color::white();
        Text* t = ui::text(s, "timeattacktext", canvas, kDailyClock.pos, kDailyClock.size, "", 30);
        t->bold = true;
        t->color = Color::rgb8(255, 120, 200);
    }
    // Over all of the canvas: the welcome card covers the HUD until the player is ready.
    if (training) ride::buildTrainingTutorial(s);
}

void registerRideModeTemplates(TemplateRegistry& templates) {
    templates.add(bicyclepaths::testDriveBike, testDriveBike);
    templates.add(bicyclepaths::dailyEvent, dailyEvent);
}

} // namespace content
