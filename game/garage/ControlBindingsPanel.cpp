/*
 * Runs the rebinding of controls as a small state machine and redraws the table after each change.
 * A click calls begin(), which records the action and switches the menu keys off; update() then
 * waits for everything to be let go, takes the first fitting press, binds and saves it, and calls
 * finish(). finish() leaves capture at once but hands the menu keys back in the next update().
 * `action_` is the state the methods share: -1 means no capture is running. refresh() rebuilds the
 * texts from the bindings, the store and the GUI, so state has to change before it is called.
 */
#include "game/garage/ControlBindingsPanel.hpp"

#include "engine/input/Input.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/bike/HudPalette.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/MenuNavigator.hpp"

namespace game {

using namespace engine;

namespace {

constexpr std::string_view kTextScaleKey = "display.textscale";
// A clash is marked in orange and named in words, so it does not hang on red alone.
constexpr Color kWarning = Color::rgb8(255, 170, 60);

// Spells out just the first conflict and counts the rest: three conflicts give one sentence
// followed by " (2 more)". An empty string means there is no clash, and refresh() relies on that.
std::string clashText(const Bindings& b) {
    auto conflicts = b.conflicts();
    if (conflicts.empty()) return "";
    const BindingConflict& c = conflicts.front();
    std::string what = c.onPad ? "pad button" : "key";
    // The bicycle's "brake" and "pause" are named for the page they are on.
    const bool cycle = actionGroup(c.a) == ActionGroup::Bicycle || actionGroup(c.b) == ActionGroup::Bicycle;
    std::string s = "Warning: " + std::string(actionLabel(c.a)) + " and " + std::string(actionLabel(c.b)) +
                    " share a " + what + (cycle ? " on the bicycle." : ".");
    if (conflicts.size() > 1) s += " (" + std::to_string(conflicts.size() - 1) + " more)";
    return s;
}

// The garage's menu keys (arrows, Return, Escape, the pad's face buttons) must not move the
// focus or close the panel while the player is choosing a new key.
void holdMenuKeys(SceneObject& from, bool hold) {
    // The search starts at the panel itself and climbs through its parents; the nearest navigator
    // is switched and the walk stops there. Without one nothing happens.
    for (Transform* t = &from.transform(); t; t = t->parent())
        if (auto* nav = t->object().getComponent<MenuNavigator>()) {
            nav->setEnabled(!hold);
            return;
        }
}

} // namespace

void ControlBindingsPanel::start() {
    // A stored percentage of 0 or less leaves the GUI's own scale alone; 125 becomes 1.25.
    if (int pct = prefs().getInt(kTextScaleKey); pct > 0) gui().setTextScale(pct / 100.0f);
    refresh();
}

// Closing the panel in mid-capture, or in the frame between finish() and the release, would
// otherwise leave the navigator switched off, because the update() that hands the keys back
// belongs to this panel.
void ControlBindingsPanel::onDisable() {
    if (action_ >= 0 || releaseMenuKeys_) holdMenuKeys(object(), false);
    action_ = -1;
    releaseMenuKeys_ = false;
}

void ControlBindingsPanel::begin(int action, bool pad) {
    // The number comes in with a message and is cast to Action later, so anything outside the
    // table is turned away here.
    if (action < 0 || action >= kActionCount) return;
    garageui::sound(scene(), "soitabuttonpush");
    action_ = action;
    pad_ = pad;
    armed_ = false;
    message_ = std::string(pad ? "Press a pad button for " : "Press a key for ") +
               std::string(actionLabel(static_cast<Action>(action))) + " (Escape cancels)";
    holdMenuKeys(object(), true);
    releaseMenuKeys_ = false;
    refresh();
}

void ControlBindingsPanel::capturekey(int action) { begin(action, false); }
void ControlBindingsPanel::capturepad(int action) { begin(action, true); }

void ControlBindingsPanel::finish(const std::string& message) {
    action_ = -1;
    message_ = message;
    // The menu keys come back next frame: the key just taken must not also press a menu button.
    releaseMenuKeys_ = true;
    refresh();
}

void ControlBindingsPanel::update() {
    if (action_ < 0) {
        // This is the frame after finish(): the press that ended the capture is over as a new
        // press, so the navigator may listen again.
        if (releaseMenuKeys_) holdMenuKeys(object(), false);
        releaseMenuKeys_ = false;
        return;
    }
    const Input& in = input();
    // Whatever is still down from the click or key that opened the capture is let go first.
    if (!armed_) {
        armed_ = in.quiet() || (!in.anyKey() && !in.mouseButton());
        return;
    }
    Action a = static_cast<Action>(action_);
    Bindings& b = input().bindings;
    Key k = in.firstKeyDown();
    // Escape is tested before the key and pad cases, so it cancels both kinds of capture and
    // cannot itself be bound here. During a pad capture other keys are ignored, and during a key
    // capture pad buttons are.
    if (k == Key::Escape) return finish("");
    std::vector<Action> clashes;
    if (!pad_ && k != Key::None) {
        clashes = b.bindKey(a, k);
    } else if (GamepadButton g; pad_ && in.firstButtonDown(g)) {
        clashes = b.bindButton(a, g);
    } else {
        return;
    }
    b.save(prefs());
    // The empty message takes the prompt away and lets refresh() show any clash the new binding
    // has caused.
    finish("");
}

void ControlBindingsPanel::resetcontrols() {
    garageui::sound(scene(), "soitabuttonpush");
    // A running capture ends first, which also schedules the return of the menu keys. finish()
    // overwrites `message_`, so the reset notice has to be set after it.
    if (action_ >= 0) finish("");
    input().bindings.resetToDefaults();
    Bindings::forget(prefs());
    message_ = "Controls reset to defaults.";
    refresh();
}

void ControlBindingsPanel::togglepalette() {
    garageui::sound(scene(), "soitabuttonpush");
    // Any stored value other than 1 counts as the standard palette, here and in refresh(), so the
    // first press turns the safe one on.
    prefs().setInt(kPaletteKey, prefs().getInt(kPaletteKey) == 1 ? 0 : 1);
    refresh();
}

void ControlBindingsPanel::nexttextscale() {
    garageui::sound(scene(), "soitabuttonpush");
    // The scale is rounded back to whole percent, then the first larger step is taken: 1.25 gives
    // 125 and moves on to 150. At 200 no step is larger, so `next` keeps its starting value and
    // the size wraps to 100.
    int now = static_cast<int>(gui().textScale * 100 + 0.5f), next = kTextScales.front();
    for (int s : kTextScales)
        if (s > now) {
            next = s;
            break;
        }
    prefs().setInt(kTextScaleKey, next);
    gui().setTextScale(next / 100.0f);
    refresh();
}

void ControlBindingsPanel::nextpage() {
    garageui::sound(scene(), "soitabuttonpush");
    if (action_ >= 0) finish("");
    page_ = (page_ + 1) % kPageCount;
    refresh();
}

void ControlBindingsPanel::refresh() {
    const Bindings& b = input().bindings;
    // Empty page slots are skipped, and setActive is called just for a page whose state has to
    // change.
    for (int g = 0; g < kPageCount; ++g)
        if (SceneObject* p = pages[g]; p && p->activeSelf() != (g == page_)) p->setActive(g == page_);
    const ActionGroup shown = kPages[page_];
    auto upper = [](std::string_view s) {
        std::string out(s);
        // Plain ASCII arithmetic: the label must start with a letter from a to z, as in 'm' to
        // 'M'.
        if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');
        return out;
    };
    if (Text* t = title.get()) t->text = upper(groupLabel(shown)) + " controls";
    if (Text* t = pageText.get()) t->text = "Show " + std::string(groupLabel(kPages[(page_ + 1) % kPageCount]));
    for (int i = 0; i < kActionCount; ++i) {
        Action a = static_cast<Action>(i);
        const Binding& bind = b[a];
        if (Text* t = keyTexts[i].get()) {
            std::string s(keyName(bind.key));
            if (bind.alt != Key::None) s += " / " + std::string(keyName(bind.alt));
            // Either Shift: the pair in full does not fit the row at the larger text sizes.
            if (bind.key == Key::LeftShift && bind.alt == Key::RightShift) s = "Shift";
            if (s.empty()) s = "-";
            // Set last so that the row waiting for a key shows dots whatever it is bound to now.
            if (action_ == i && !pad_) s = "...";
            t->text = s;
            t->color = b.conflicted(a) ? kWarning : Color::white();
        }
        if (Text* t = padTexts[i].get()) {
            // The left stick always leans the motorbike and steers the bicycle, and the right
            // trigger pedals; a button for those is an extra.
            std::string s = bind.button                ? buttonLabel(*bind.button, b.padStyle())
                            : a == Action::LeanBack    ? "Left stick up"
                            : a == Action::LeanForward ? "Left stick down"
                            : a == Action::SteerLeft   ? "Left stick left"
                            : a == Action::SteerRight  ? "Left stick right"
                            : a == Action::Pedal       ? "Right trigger"
                                                       : "-";
            // The second button is added to the stick or trigger text as well when there is no
            // first button.
            if (bind.altButton) s += " / " + buttonLabel(*bind.altButton, b.padStyle());
            if (action_ == i && pad_) s = "...";
            t->text = s;
        }
    }
    if (Text* t = notice.get()) {
        std::string clash = clashText(b);
        // During a capture the prompt wins, then a clash, then the last message. After a reset,
        // "Controls reset to defaults." therefore shows only if the defaults do not clash. Orange
        // is kept for a clash outside a capture.
        t->text = !message_.empty() && action_ >= 0 ? message_ : !clash.empty() ? clash : message_;
        t->color = action_ < 0 && !clash.empty() ? kWarning : Color::white();
    }
    if (Text* t = paletteText.get())
        t->text = prefs().getInt(kPaletteKey) == 1 ? "HUD colours: colour-blind safe" : "HUD colours: standard";
    if (Text* t = textScaleText.get())
        t->text = "Text size: " + std::to_string(static_cast<int>(gui().textScale * 100 + 0.5f)) + " %";
}

const MessageTable* ControlBindingsPanel::messages() const {
    // Built on the first call and shared by all panels; being static, it outlives the returned
    // pointer's use. A method to be called by message name needs an entry here.
    static const MessageTable t = Messages<ControlBindingsPanel>()
                                      .on("capturekey", &ControlBindingsPanel::capturekey)
                                      .on("capturepad", &ControlBindingsPanel::capturepad)
                                      .on("resetcontrols", &ControlBindingsPanel::resetcontrols)
                                      .on("togglepalette", &ControlBindingsPanel::togglepalette)
                                      .on("nexttextscale", &ControlBindingsPanel::nexttextscale)
                                      .on("nextpage", &ControlBindingsPanel::nextpage)
                                      .table;
    return &t;
}

} // namespace game
