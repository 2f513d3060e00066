#include "game/settings/shadowsettings.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/settings/RenderScale.hpp"
#include "game/settings/SettingsText.hpp"

namespace game {

using namespace engine;

namespace {

// self is a plain pointer used after the wait, so the component must still exist when the routine
// resumes.
Routine applyRoutine(shadowsettings* self) {
    co_await WaitSeconds{0.3f};
    self->apply();
}

const char* label(int v) { return v == 1 ? "Graphics:\nHigh" : "Graphics:\nLow"; }

} // namespace

void shadowsettings::start() {
    if (!prefs().hasKey("shadow")) prefs().setInt("shadow", 0);
    shadowison = prefs().getInt("shadow");
    settingstext::set(scene(), "graphicstext", label(shadowison));
    startRoutine(applyRoutine(this));
}

void shadowsettings::change() {
    // A value other than 0 or 1 matches neither branch and is stored back unchanged.
    if (shadowison == 1) {
        shadowison = 0;
        settingstext::set(scene(), "graphicstext", label(0));
    } else if (shadowison == 0) {
        shadowison = 1;
        settingstext::set(scene(), "graphicstext", label(1));
    }
    prefs().setInt("shadow", shadowison);
    // An earlier routine is not cancelled. Two presses within 0.3 s give two apply() calls, and
    // both read the second press's value.
    startRoutine(applyRoutine(this));
}

void shadowsettings::apply() {
    shadowison = prefs().getInt("shadow");
    if (shadowison != 0 && shadowison != 1) return;
    const bool high = shadowison == 1;
    settingstext::set(scene(), "graphicstext", label(shadowison));
    if (SceneObject* sun = scene().find("Directional Light"))
        if (auto* l = sun->getComponent<Light>()) l->shadows = high ? LightShadows::Soft : LightShadows::None;
    if (SceneObject* cam = scene().find("Main Camera"))
        if (auto* c = cam->getComponent<Camera>()) c->farClipPlane = high ? highFarClip : lowFarClip;
    // The shadow map only costs anything while shadows are drawn; --no-shadows stays in charge.
    if (Renderer* r = context().renderer) {
        r->settings.shadowMapSize = high ? highShadowMap : lowShadowMap;
        // Highlights and the sky's reflections are High's. Smoothed edges stay off at both:
        // measured, they cost High a fifth of its frame and Low a quarter, more than either spares.
        r->settings.specular = high;
    }
    // A render scale the player has not chosen follows the quality.
    const int scale = renderscale::current(prefs());
    renderscale::apply(context(), scale);
    settingstext::set(scene(), "renderscaletext", renderscale::label(scale));
}

const MessageTable* shadowsettings::messages() const {
    static const MessageTable t = Messages<shadowsettings>().on("change", &shadowsettings::change).table;
    return &t;
}

} // namespace game
