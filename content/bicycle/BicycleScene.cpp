// The bicycle scenes: the world, the spawner that creates the chosen bicycle, the control hub
// with the controls, the camera, the pedalling sounds and the canvas.
#include <cmath>
#include <vector>

#include "content/bicycle/Bicycle.hpp"
#include "content/bicycle/BicycleCanvas.hpp"
#include "content/bicycle/BicycleWorld.hpp"
#include "content/ride/Ride.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/camSwitcher.hpp"
#include "game/bicycle/controlHub.hpp"
#include "game/bicycle/cyclesound.hpp"
#include "game/bicycle/keyboardControls.hpp"
#include "game/bicycle/spawnaaja.hpp"
#include "game/services/mainosnayta.hpp"

namespace content {

using namespace engine;

namespace {

// The pedalling: a soft chain whirr with a push on every stroke. The freewheel: the ratchet's
// ticking.
ClipPtr pedallingClip() {
    // One second at 44100 samples, played in a loop. The two strokes and the ninety cycles of the
    // low hum fit into it whole, so the sine parts meet where the loop closes.
    std::vector<float> out(44100);
    synth::Noise n{12345};
    float lp = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / 44100;
        // A one-pole low-pass: each sample moves 8 percent of the way to the new noise value,
        // which takes the hiss out and leaves the whirr.
        lp += 0.08f * (n.next() - lp);
        // Swings between 0.1 and 1.0, so the chain gets quiet between strokes but does not fall
        // silent.
        const float stroke = 0.55f + 0.45f * std::sin(t * 2 * math::PI * 2);
        out[i] = 0.35f * lp * stroke + 0.05f * std::sin(t * 2 * math::PI * 90) * stroke;
    }
    return makeClip("polkee", std::move(out));
}

ClipPtr freewheelClip() {
    std::vector<float> out(44100);
    synth::Noise n{777};
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t phase = i % 2205; // twenty ticks a second
        // The burst fades linearly over 300 samples, about 7 ms: 1 at the start, 0.5 at sample
        // 150, then silence for the other 1905. Twenty periods of 2205 fill the clip exactly, so
        // the loop restarts on a tick.
        const float env = phase < 300 ? 1.0f - static_cast<float>(phase) / 300 : 0.0f;
        out[i] = 0.4f * env * n.next();
    }
    return makeClip("vapaapoljenta", std::move(out));
}

void buildCamera(Scene& s) {
    SceneObject* sw = s.createObject("camSwitcher");
    SceneObject* camObject = s.createObject("Main Camera", sw);
    camObject->tag = "MainCamera";
    camObject->transform().setPositionAndRotation({0, 1.6f, -3}, Quaternion::euler(10, 0, 0));
    auto* cam = camObject->addComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 700;
    cam->backgroundColor = Color::rgb8(140, 190, 235);
    // The in-world posters face this camera; left empty, the start-up takes the scene's own.
    camObject->addComponent<game::InitializeGameAds>();
    auto* c = sw->addComponent<game::camSwitcher>();
    c->backCamera = cam;
    c->dist = 3;
    c->height = 1;
}

void buildScene(Scene& s, const bicycle::BicycleMap& map, const char* title) {
    Scene::BuildScope scope(s);
    bicycle::buildWorld(s, map);
    SceneObject* place = s.createObject("spawnplace");
    place->transform().setPosition({0, 0.36f, 0});

    SceneObject* hub = s.createObject("gameScenario");
    hub->addComponent<game::controlHub>();
    hub->addComponent<game::keyboardControls>();

    SceneObject* sound = s.createObject("sound1");
    auto* src = sound->addComponent<AudioSource>()->configure(nullptr, {.loop = true});
    auto* cs = sound->addComponent<game::cyclesound>();
    cs->myaudio = src;
    cs->polkee = pedallingClip();
    cs->vapaapoljenta = freewheelClip();

    // The interstitial service starts beside the game-over card, ready before a crash asks.
    SceneObject* ad = s.createObject("interstitialad");
    ad->addComponent<game::mainosalku>();
    ad->addComponent<game::mainosnayta>();
    buildCamera(s);
    bicycle::buildBicycleCanvas(s);
    if (SceneObject* place = s.find("endplace"))
        if (auto* t = place->getComponent<Text>()) t->text = title;

    // Last, so the bicycle comes into a scene that has everything it looks up.
    SceneObject* spawner = s.createObject("spawnaaja");
    auto* sp = spawner->addComponent<game::spawnaaja>();
    sp->prefix = bicyclepaths::bicyclePrefix;
    sp->fallback = 0;
    sp->coinprefab = ridepaths::coinprefab;
    // Above the rider, under the wheelie count, and gone again before the first ramp.
    sp->hintprefab = bicyclepaths::hint;
    sp->hintAt = {0, 190, 0};
    sp->hintLife = -125;
    sp->hintGap = 3.5f;
}

} // namespace

void buildBicycleScene(Scene& s) { buildScene(s, bicycle::parkMap(), "Bicycle park"); }
void buildBicycleScene2(Scene& s) { buildScene(s, bicycle::hillsMap(), "Bicycle hills"); }

} // namespace content
