/*
 * Loads the window, vsync and render scale choices from the store, applies them at start and
 * writes the three labels. Each change method keeps one order: step the field, store it, apply it
 * where there is a window or renderer, then call showLabels(), which reads the fields alone. The
 * window and vsync switches flip the fields that start() loaded, so they rely on it having run.
 */
#include "game/settings/DisplaySettings.hpp"

#include "engine/app/Window.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/settings/RenderScale.hpp"
#include "game/settings/SettingsText.hpp"

namespace game {

using namespace engine;

void DisplaySettings::showLabels() {
    settingstext::set(scene(), "windowtext", fullscreen == 1 ? "Window:\nFullscreen" : "Window:\nWindowed");
    settingstext::set(scene(), "vsynctext", vsync == 1 ? "Vsync:\nOn" : "Vsync:\nOff");
    // Before `::` the name means the namespace, since lookup there skips the member int of the
    // same name.
    settingstext::set(scene(), "renderscaletext", renderscale::label(renderscale));
}

void DisplaySettings::start() {
    Window* w = context().window;
    // A window opened fullscreen from the command line stays so until the player says otherwise.
    fullscreen =
        prefs().hasKey("fullscreen") ? (prefs().getInt("fullscreen") == 1 ? 1 : 0) : (w && w->fullscreen() ? 1 : 0);
    vsync = prefs().hasKey("vsync") ? (prefs().getInt("vsync") == 0 ? 0 : 1) : 1;
    if (w) {
        // Compared first, so a window already in the right mode isn't switched again.
        if (w->fullscreen() != (fullscreen == 1)) w->setFullscreen(fullscreen == 1);
        // Without a stored choice the window keeps the vsync setting it already has.
        if (prefs().hasKey("vsync")) w->setVsync(vsync == 1);
    }
    renderscale = renderscale::current(prefs());
    // A difference means current() corrected the stored value, say 30 to 50; the store itself
    // keeps the 30.
    if (prefs().hasKey(renderscale::kKey) && prefs().getInt(renderscale::kKey) != renderscale)
        log().errorOnce("settings.renderscale", "the stored render scale " +
                                                    std::to_string(prefs().getInt(renderscale::kKey)) +
                                                    " % is out of range; using " + std::to_string(renderscale) + " %");
    renderscale::apply(context(), renderscale);
    showLabels();
}

void DisplaySettings::changewindow() {
    fullscreen = fullscreen == 1 ? 0 : 1;
    prefs().setInt("fullscreen", fullscreen);
    if (Window* w = context().window) w->setFullscreen(fullscreen == 1);
    showLabels();
}

void DisplaySettings::changevsync() {
    vsync = vsync == 1 ? 0 : 1;
    prefs().setInt("vsync", vsync);
    if (Window* w = context().window) w->setVsync(vsync == 1);
    showLabels();
}

void DisplaySettings::changerenderscale() {
    // From whatever is in force, so the first press after a quality default steps from it.
    renderscale = renderscale::next(renderscale::current(prefs()));
    // From here on the store holds a chosen scale, so a change of graphics quality no longer moves
    // it.
    prefs().setInt(renderscale::kKey, renderscale);
    renderscale::apply(context(), renderscale);
    showLabels();
}

const MessageTable* DisplaySettings::messages() const {
    static const MessageTable t = Messages<DisplaySettings>()
                                      .on("changewindow", &DisplaySettings::changewindow)
                                      .on("changevsync", &DisplaySettings::changevsync)
                                      .on("changerenderscale", &DisplaySettings::changerenderscale)
                                      .table;
    return &t;
}

} // namespace game
