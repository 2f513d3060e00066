/*
 * Shows or parks the on-screen button panel and fills the corner hints that stand in for it.
 * update() works out from the frame's input which device is in use, and in auto mode brings the
 * panel in or counts down to hiding it. Both show() and update() end in writeHints(), which
 * compares the device and bindings with those it last wrote, so the texts are rebuilt when one of
 * them changes. The free functions turn bindings into the names used there.
 */
#include "game/settings/TouchButtons.hpp"

#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/settings/SettingsText.hpp"

namespace game {

using namespace engine;

namespace {

constexpr const char* kStoreKey = "touchbuttons";
constexpr Vector3 kParked{9990, 0, 0};

std::string keyLabel(Key k) {
    if (k == Key::Escape) return "Esc";
    return std::string(keyName(k));
}

// The left stick leans the motorbike and steers the bicycle, the right trigger pedals: no
// button stands for those unless the player added one.
std::string_view stickFor(Action a, PadStyle style) {
    switch (a) {
    case Action::LeanBack: return "Left stick up";
    case Action::LeanForward: return "Left stick down";
    case Action::SteerLeft: return "Left stick left";
    case Action::SteerRight: return "Left stick right";
    case Action::Pedal: return style == PadStyle::PlayStation ? "R2" : style == PadStyle::Nintendo ? "ZR" : "RT";
    default: return {};
    }
}

bool isDpad(std::optional<GamepadButton> b) {
    return b && (*b == GamepadButton::DpadUp || *b == GamepadButton::DpadDown || *b == GamepadButton::DpadLeft ||
                 *b == GamepadButton::DpadRight);
}

// A run of actions (the trick keys): "1-5" while the keys follow each other as the digits do,
// "D-pad" for pad buttons that all sit on it, else every name, slash apart.
std::string runName(const Bindings& b, Action first, Action last, bool pad) {
    std::vector<Action> run;
    for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) run.push_back(static_cast<Action>(i));
    std::vector<std::string> names;
    bool consecutive = true, dpad = true;
    std::string extra;
    for (size_t i = 0; i < run.size(); ++i) {
        std::string n = controlName(b, run[i], pad);
        if (n.empty()) continue;
        // An action on a stick or trigger has a name but no button, so it counts as off the d-pad
        // too.
        if (pad && !isDpad(b[run[i]].button)) {
            dpad = false;
            extra = n;
        }
        // Single characters must rise by one: 1, 2, 3 gives "1-3", while 1, 2, 4 gives "1/2/4".
        if (!names.empty() && (n.size() != 1 || names.back().size() != 1 || n[0] != names.back()[0] + 1))
            consecutive = false;
        names.push_back(n);
    }
    if (names.empty()) return {};
    if (names.size() == 1) return names[0];
    // Left and right on one stick is the stick.
    if (pad && names.front().rfind("Left stick", 0) == 0 && names.back().rfind("Left stick", 0) == 0)
        return "Left stick";
    if (!pad && consecutive) return names.front() + "-" + names.back();
    // Four on the d-pad and the fifth elsewhere still reads as the d-pad and that one.
    int offPad = 0;
    if (pad)
        for (Action a : run)
            if (!controlName(b, a, true).empty() && !isDpad(b[a].button)) ++offPad;
    // With exactly one control off the d-pad, `extra` holds that one's name; with more it would
    // hold just the last, so those runs are spelled out below.
    if (pad && (dpad || offPad == 1)) return dpad ? "D-pad" : "D-pad/" + extra;
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : "/") + n;
    return out;
}

} // namespace

// Equal first and last mark a single action for controlHints(). `what` is a view, so its text must
// outlive the hint.
ControlHint hintFor(Action a, std::string_view what) { return {a, a, what}; }

std::string controlName(const Bindings& b, Action a, bool pad) {
    const Binding& bind = b[a];
    if (pad) {
        // A button the player bound wins over the stick or trigger name.
        if (bind.button) return buttonLabel(*bind.button, b.padStyle());
        return std::string(stickFor(a, b.padStyle()));
    }
    // Either shift key works, so no side is named; for other bindings the alternative key is left
    // out.
    if (bind.key == Key::LeftShift && bind.alt == Key::RightShift) return "Shift";
    return keyLabel(bind.key);
}

std::string controlHints(const Bindings& b, bool pad, const std::vector<ControlHint>& items) {
    std::string out;
    for (const ControlHint& h : items) {
        std::string name = h.first == h.last ? controlName(b, h.first, pad) : runName(b, h.first, h.last, pad);
        if (name.empty()) continue;
        if (!out.empty()) out += "  ";
        out += name;
        out += ' ';
        out += h.what;
    }
    return out;
}

std::string TouchButtons::label(int mode) {
    return std::string("On-screen buttons:\n") + (mode == kOn ? "on" : mode == kOff ? "off" : "auto");
}

int TouchButtons::stored(const Store& store) {
    const int v = store.getInt(kStoreKey);
    return v == kOn || v == kOff ? v : kAuto;
}

void TouchButtons::start() {
    mode = stored(prefs());
    padInUse = input().gamepadConnected();
    if (!panel) settingstext::set(&object(), label(mode));
    // Pinned on shows them from the first frame; auto waits for the pointer.
    show(mode == kOn);
}

void TouchButtons::change() {
    // The cycle is auto, on, off. Stepping to off, or from off to auto, hides the buttons at once;
    // in auto the next pointer press brings them back.
    mode = mode == kAuto ? kOn : mode == kOn ? kOff : kAuto;
    prefs().setInt(kStoreKey, mode);
    if (!panel) settingstext::set(&object(), label(mode));
    show(mode == kOn);
}

void TouchButtons::show(bool on) {
    shown = on;
    idle = 0;
    if (SceneObject* p = panel.get()) p->transform().setLocalPosition(on ? Vector3{} : kParked);
    // These stay in place and are just drawn or not, so a drag measured on them sees no jump.
    for (const auto& g : faded)
        if (Graphic* gr = g.get(); gr && gr->enabled() != on) gr->setEnabled(on);
    writeHints();
}

void TouchButtons::update() {
    const Input& in = input();
    bool pointer = false;
    for (const Pointer& p : in.pointers()) pointer = pointer || p.down || p.pressedThisFrame;
    bool pad = false;
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        pad = pad || in.getButton(static_cast<GamepadButton>(i));
    // Half travel is needed, so slight stick drift doesn't count as riding by pad.
    for (GamepadAxis a : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY,
                          GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger})
        pad = pad || std::fabs(in.getAxisRaw(a)) > 0.5f;
    const bool keys = in.anyKey();
    // A new key press wins over the pad in the same frame; a key merely held lets the pad take
    // over.
    if (keys && in.firstKeyDown() != Key::None) padInUse = false;
    else if (pad) padInUse = true;

    if (mode == kAuto) {
        if (pointer) {
            // Before the canvas hears the press: a touch where a button stands presses it.
            if (!shown) show(true);
            idle = 0;
        } else if (shown && (keys || pad)) {
            // Unscaled time, so slowed or stopped game time doesn't stretch the wait. Frames
            // without key or pad input add nothing and reset nothing: 5 s of riding, a rest, then
            // 3 s more reach the default 8.
            idle += time().unscaledDeltaTime();
            if (idle >= hideAfter) show(false);
        }
    }
    // Catches a change of device or a rebinding made elsewhere; show() has already covered the
    // rest.
    if (padInUse != writtenPad_ || !(written_ == in.bindings)) writeHints();
}

void TouchButtons::writeHints() {
    if (hints.empty()) return;
    // Without an input system the last written bindings serve, and the hints name the keyboard.
    const Bindings& b = context().input ? input().bindings : written_;
    const bool pad = context().input ? padInUse : false;
    // Worked out before the copies below, which would make both comparisons equal. writtenOnce_
    // forces the first writing even if the bindings match the defaults.
    const bool rewrite = !writtenOnce_ || pad != writtenPad_ || !(written_ == b);
    written_ = b;
    writtenPad_ = pad;
    writtenOnce_ = true;
    for (Corner& c : hints) {
        Text* t = c.text.get();
        if (!t) continue;
        // Hints give way to the buttons. The emptied text is what makes the branch below fill it
        // again once they are hidden, though neither device nor bindings changed.
        if (shown) {
            if (!t->text.empty()) t->text.clear();
        } else if (rewrite || t->text.empty()) {
            t->text = controlHints(b, pad, c.items);
        }
    }
}

const MessageTable* TouchButtons::messages() const {
    // Built on the first call and shared by all instances; it holds method pointers, no object
    // state.
    static const MessageTable t =
        Messages<TouchButtons>().on("change", &TouchButtons::change).on("show", &TouchButtons::show).table;
    return &t;
}

} // namespace game
