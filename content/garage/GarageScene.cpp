#include <string>

#include "content/bikemodels/Bikes.hpp"
#include "content/common/TemplatePaths.hpp"
#include "content/garage/CanvasParts.hpp"
#include "content/garage/Garage.hpp"
#include "content/garage/GarageParts.hpp"
#include "content/garage/SceneSettings.hpp"
#include "content/sounds/SoundPlayers.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Build.hpp"
#include "game/garage/dailybonus.hpp"
#include "game/garage/garagee.hpp"
#include "game/garage/rendercamera.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/modes/newplayertestdrive.hpp"
#include "game/progress/restart.hpp"
#include "game/services/eventtracker.hpp"
#include "game/world/CoinEffectTimer.hpp"

namespace content {

using namespace engine;

namespace {

// The bike sale's coin shower over the turntable: the sale switches child 0 of both objects on,
// and the timer on "coinefektiparent" switches them off again 200 steps later.
void buildSaleEffect(Scene& s, Vector3 turntable) {
    auto emitter = [&](const char* parent, const char* name, const ParticleSystem::Settings& look) {
        SceneObject* p = s.createObject(parent);
        p->transform().setPosition(turntable + Vector3{0, 1.8f, 0});
        SceneObject* fx = s.createObject(name, p);
        fx->addComponent<ParticleSystem>()->configure(look);
        fx->setActive(false);
        return p;
    };
    // Gold coins thrown up and falling back over the bike, and white glints among them.
    SceneObject* coins = emitter("coinefektiparent", "coinshower",
                                 {.emissionRate = 70,
                                  .startColor = Color::rgb8(255, 200, 40),
                                  .startSize = 0.14f,
                                  .startSpeed = 3.5f,
                                  .startLifetime = 1.4f,
                                  .gravityScale = 1.0f,
                                  .coneAngle = 35});
    coins->addComponent<game::cointimer>();
    emitter("iapcamera2", "coinglints",
            {.emissionRate = 30,
             .startColor = Color::white(),
             .startSize = 0.06f,
             .startSpeed = 2.5f,
             .startLifetime = 0.8f,
             .gravityScale = 0.3f,
             .coneAngle = 60});
}

} // namespace

void buildGarageScene(Scene& s) {
    Scene::BuildScope scope(s);
    // The garage's own start-up first: the first-run defaults are in before anything reads them.
    SceneObject* garage = s.createObject("garage");
    garage->addComponent<game::garagee>();
    buildSoundPlayer(s);
    SceneObject* loading = s.createObject("bikespawn");
    loading->addComponent<game::GarageLoading>()->loadingicon = ridepaths::loadingicon;
    // The drift chooser restarts into the ride of the level it stored.
    s.createObject("restart")->addComponent<game::restart>();

    garage::buildRoom(s);
    SceneObject* place = s.createObject("renderplace");
    place->transform().setPosition(garage::kRoom.renderplace);
    auto* display = place->addComponent<game::rendercamera>();
    for (int n = 0; n < kBikeCount; ++n) display->mopos.emplace_back(bikeAssetPath(n));
    buildSaleEffect(s, garage::kRoom.renderplace);
    // The read-out exists before the settings' switch that flips it is bound.
    addSceneSettings(s, 1, true);
    // The usage events the garage's buttons send; the canvas binds them.
    s.createObject("eventtracker")->addComponent<game::eventtracker>();
    garage::buildGarageCanvas(s, place, garage);
    s.createObject("dailybonus")->addComponent<game::dailybonus>()->chaseobj = garagepaths::chaseobj;
}

namespace {

// The hint over the garage the first time the level window opens; its button removes it.
SceneObject* buildHint(Scene& s) {
    // Under the level window's help line and above its Back, clear of the Levels button it
    // names: it is opened at the canvas's centre, and this offset holds from there.
    const garage::Place place{{0, -130}, {620, 150}};
    UiImage* box = ui::image(s, "playerhelper1a", nullptr, {0, 0}, place.size, Color(0.95f, 0.55f, 0.1f, 0.97f));
    SceneObject* o = &box->object();
    garage::keepOffsetWhenOpened(*o, place);
    Text* t = ui::text(s, "hinttext", o, {0, 25}, {580, 80},
                       "Start with level 1: press Levels, then 1.\nOr learn the tricks on a test drive.", 22);
    t->color = Color::black();
    t->bold = true;
    // The new rider's test drive: the training ride on the test bike.
    Button* drive = ui::button(s, "hinttestdrive", o, {90, -45}, {190, 44}, "Test drive", Color::rgb8(70, 185, 95));
    drive->object().addComponent<game::newplayertestdrive>();
    drive->onClick.addCall(&drive->object(), "starttestdrive");
    Button* ok = ui::button(s, "hintok", o, {-90, -45}, {140, 44}, "OK", Color::white());
    ok->object().addComponent<game::showoptions2>()->shownumber = 12;
    ok->onClick.addCall(&ok->object(), "hideoptions");
    ok->object().tag = "back";
    return o;
}

} // namespace

void registerGarage(Runtime& runtime) {
    runtime.scenes().add(0, "garage", buildGarageScene);
    runtime.templates().add(garagepaths::playerhelper1a, buildHint);
    runtime.templates().add(garagepaths::rankingloading, garage::buildRankingLoading);
    runtime.templates().add(garagepaths::chaseobj, garage::buildChaseBanner);
}

} // namespace content
