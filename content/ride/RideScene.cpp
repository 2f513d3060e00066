#include "content/garage/Helmets.hpp"
#include "content/garage/PaintShop.hpp"
#include "content/garage/SceneSettings.hpp"
#include "content/ride/Ride.hpp"
#include "content/ride/RideModes.hpp"
#include "content/ride/RideParts.hpp"
#include "content/ride/Track.hpp"
#include "content/sounds/SoundPlayers.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "game/bike/BikeCamera.hpp"
#include "game/bike/gyro.hpp"
#include "game/modes/DriftLevel.hpp"
#include "game/progress/bikespawn.hpp"
#include "game/progress/restart.hpp"
#include "game/services/mainosnayta.hpp"

namespace content {

using namespace engine;
using namespace content::ride;

namespace {

// The camera behaviour frames the bike from beside the road and looks ahead of it as it speeds
// up; it starts where it will frame the bike at rest, looking down across the road. Level 1000
// keeps the camera a metre ahead, 1.7 up and 2.7 behind along its line.
constexpr float kCameraAhead = 1.0f;
constexpr Vector3 kCameraEuler{12, 0, 0};
constexpr float kCameraFov = 50;

SceneObject* buildCamera(Scene& scene, Vector3 bikeAt) {
    SceneObject* o = scene.createObject("Main Camera");
    o->tag = "MainCamera";
    const game::BikeFraming framing;
    o->transform().setPositionAndRotation({bikeAt.x, bikeAt.y + framing.height, bikeAt.z - framing.side},
                                          Quaternion::euler(kCameraEuler));
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = kCameraFov;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 900;
    cam->backgroundColor = Color::rgb8(132, 178, 226);
    // The in-world advertising starts with the ride and places its posters for this camera.
    o->addComponent<game::pelimainos>()->cameraa = cam;
    auto* follow = o->addComponent<game::BikeCamera>();
    follow->xarvo = -kCameraAhead;
    // Level 1000 rides along Z: the same height, and 2.7 behind the bike along its line.
    follow->yarvo = 1.7f;
    follow->zarvo = 2.7f;
    o->addComponent<game::gyro>();
    return o;
}

void buildLight(Scene& scene) {
    SceneObject* sun = scene.createObject("Directional Light");
    // From over the camera's shoulder, so shadows fall back across the road onto the land.
    sun->transform().setRotation(Quaternion::lookRotation(Vector3{0.35f, -0.8f, 0.5f}.normalized()));
    auto* light = sun->addComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.9f);
    light->intensity = 1.05f;
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.75f;
}

void buildSpawn(Scene& scene) {
    SceneObject* spawn = scene.createObject("bikespawn");
    auto* b = spawn->addComponent<game::bikespawn>();
    b->loadingicon = ridepaths::loadingicon;
    b->coinprefab = ridepaths::coinprefab;
    b->coinprefab2 = ridepaths::coinprefab2;
    b->explosion = ridepaths::explosion;
    b->maatutorial1 = ridepaths::maatutorial1;
    b->maatutorial2 = ridepaths::maatutorial2;
    b->maatutorial3 = ridepaths::maatutorial3;
    b->maatutorial4 = ridepaths::maatutorial4;
    b->maatutorial4b = ridepaths::maatutorial4b;
    b->maatutorial5 = ridepaths::maatutorial5;
    b->haasterataajat = haasterataajat();
    b->specialpaints = specialPaints();

    // Every section starts with flat street at the height of its origin.
    SceneObject* place = scene.createObject("spawnplace");
    place->transform().setPosition(placedCoursePoint(kSpawnDistance, kSpawnDrop));
}

} // namespace

void buildRideScene(Scene& scene) {
    Scene::BuildScope scope(scene);
    Vector3 bikeAt = placedCoursePoint(kSpawnDistance, 0.6f);
    SceneObject* camera = buildCamera(scene, bikeAt);
    buildLight(scene);
    buildSpawn(scene);

    // The one-shot sound player, the backfire's crackle, and bike 12's turbo whistle (it removes
    // itself on other bikes).
    buildSoundPlayer(scene);
    buildFirePlayer(scene);
    buildTurboSound(scene);

    SceneObject* restart = scene.createObject("restart");
    restart->addComponent<game::restart>();

    buildRideCanvas(scene, camera, restart);
    // The trick training, the test-drive bike's spawner and the daily event's place.
    addRideModes(scene);
    // The drift levels' line: what the level asks, as the levels' targets do.
    scene.createObject("driftlevel")->addComponent<game::DriftLevel>();
    addSceneSettings(scene, 2);
    addRaceHelmet(scene);
}

void registerRideScenes(Runtime& runtime) {
    static const char* const kNames[] = {"ride", "ride2", "ride3", "ride4", "ride5"};
    for (int i = 0; i < 5; ++i) runtime.scenes().add(i + 1, kNames[i], buildRideScene);
    registerTracks(runtime.templates());
    registerRideTemplates(runtime.templates());
}

} // namespace content
