/*
 * Turns device events into input state for one frame at a time. beginFrame drops the last frame's
 * edges, the setters then record events, and advance finally eases the axes and the emulated tilt
 * from what is held. Levels such as keys_ last until a release event, while edges such as pressed_
 * last until the next beginFrame. A played-back frame goes through restoreState in place of the
 * setters and still needs advance, because the eased values are not part of the captured state.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"

namespace engine {

void Input::captureState(InputState& o) const {
    o.keys = keys_;
    o.pressed = pressed_;
    o.released = released_;
    o.padDown = padDown_;
    o.padPressed = padPressed_;
    o.padReleased = padReleased_;
    o.axes = axes_;
    o.pointers.assign(pointers_.begin(), pointers_.end());
    o.text.assign(text_);
    o.mouse = mouse_;
    o.scroll = scroll_;
    o.acceleration = acceleration_;
    o.back = backPressed_;
    o.gamepadConnected = gamepadConnected_;
    o.screenW = screenW_;
    o.screenH = screenH_;
}

// Replaces every raw field, so live events already recorded this frame are lost. The emulated
// tilt, the eased axes and leanKeys_ keep their old values until advance works on the restored
// state, so restore first and advance after.
void Input::restoreState(const InputState& s) {
    keys_ = s.keys;
    pressed_ = s.pressed;
    released_ = s.released;
    padDown_ = s.padDown;
    padPressed_ = s.padPressed;
    padReleased_ = s.padReleased;
    axes_ = s.axes;
    pointers_.assign(s.pointers.begin(), s.pointers.end());
    text_.assign(s.text);
    mouse_ = s.mouse;
    scroll_ = s.scroll;
    acceleration_ = s.acceleration;
    backPressed_ = s.back;
    gamepadConnected_ = s.gamepadConnected;
    screenW_ = s.screenW;
    screenH_ = s.screenH;
}

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    padPressed_.fill(false);
    padReleased_.fill(false);
    text_.clear();
    backPressed_ = false;
    scroll_ = {};
    // A released pointer stays listed for the rest of its frame so that readers can see
    // releasedThisFrame; it goes only here.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
    for (auto& p : pointers_) {
        p.pressedThisFrame = p.releasedThisFrame = false;
        p.delta = {};
    }
}

// Edges come from comparing with the held state, so a repeated down event gives no second press. A
// key pressed and released within one frame ends with keys_ false but both edges set, which getKey
// still reads as held.
void Input::setKey(Key key, bool down) {
    int i = idx(key);
    // Key::Count would index one past the arrays. Key::None is turned away so that slot 0 stays
    // false.
    if (key == Key::None || key == Key::Count) return;
    if (down && !keys_[i]) pressed_[i] = true;
    if (!down && keys_[i]) released_[i] = true;
    keys_[i] = down;
    if (down && key == Key::Escape) backPressed_ = true;
}

void Input::addText(std::string_view utf8) { text_ += utf8; }

bool Input::quiet() const {
    auto none = [](const auto& flags) { return std::none_of(flags.begin(), flags.end(), [](bool b) { return b; }); };
    // pressed_ and padPressed_ need no check of their own: a press leaves its control held, or its
    // release has set the released flag.
    return none(keys_) && none(released_) && none(padDown_) && none(padReleased_) && pointers_.empty() &&
           text_.empty() && scroll_.x == 0 && scroll_.y == 0;
}

bool Input::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](bool b) { return b; });
}

// First means lowest in the order of Key, not earliest in time: Space and A pressed in the same
// frame give A.
Key Input::firstKeyDown() const {
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        if (pressed_[i]) return static_cast<Key>(i);
    return Key::None;
}

bool Input::firstButtonDown(GamepadButton& out) const {
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        if (padPressed_[i]) {
            out = static_cast<GamepadButton>(i);
            return true;
        }
    return false;
}

// The result points into pointers_, so use it at once: a new pointer or the next beginFrame can
// move or erase the entry.
const Pointer* Input::pointer(int id) const {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool Input::mouseButton() const {
    const Pointer* p = pointer(0);
    return p && p->down;
}

void Input::pointerDown(int id, Vector2 pos) {
    if (id == 0) mouse_ = pos;
    // An id still listed is reused, as when a pointer is released and pressed again within one
    // frame, so no id appears twice.
    for (auto& p : pointers_)
        if (p.id == id) {
            p.down = p.pressedThisFrame = true;
            p.position = pos;
            return;
        }
    pointers_.push_back(Pointer{id, pos, {}, true, true, false});
}

void Input::pointerMove(int id, Vector2 pos) {
    if (id == 0) mouse_ = pos;
    for (auto& p : pointers_)
        if (p.id == id) {
            // Several moves in a frame add up: x going 10, 12, 15 leaves a delta of 5. A move of
            // an unlisted id, such as the mouse with no button down, changes only mouse_.
            p.delta += pos - p.position;
            p.position = pos;
        }
}

void Input::pointerUp(int id, Vector2 pos) {
    if (id == 0) mouse_ = pos;
    for (auto& p : pointers_)
        if (p.id == id) {
            p.down = false;
            p.releasedThisFrame = true;
            p.position = pos;
        }
}

void Input::setGamepadButton(GamepadButton b, bool down) {
    int i = static_cast<int>(b);
    if (down && !padDown_[i]) padPressed_[i] = true;
    if (!down && padDown_[i]) padReleased_[i] = true;
    padDown_[i] = down;
    if (down && b == GamepadButton::Back) backPressed_ = true;
}

void Input::setGamepadAxis(GamepadAxis a, float value) { axes_[static_cast<int>(a)] = value; }

// Subtracting the zone makes the output start from 0 instead of jumping at the edge: with a zone
// of 0.15, 0.15 gives 0, 0.575 gives 0.5 and 1 gives 1.
static float deadZone(float v, float zone) {
    if (std::fabs(v) <= zone) return 0.0f;
    // Rescaled so the stick still reaches full deflection at its edge.
    return math::sign(v) * (std::fabs(v) - zone) / (1.0f - zone);
}

static float keyPair(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

// Keys win over the stick. Opposite keys held together cancel to 0, and the stick is then read as
// if neither were down. This reads the current state directly, so it does not depend on advance.
float Input::getAxisRaw(std::string_view name) const {
    if (name == "Horizontal") {
        float k = keyPair(getKey(Key::A) || getKey(Key::Left), getKey(Key::D) || getKey(Key::Right));
        if (k != 0.0f) return k;
        return deadZone(getAxisRaw(GamepadAxis::LeftX), axes.stickDeadZone);
    }
    if (name == "Vertical") {
        float k = keyPair(getKey(Key::S) || getKey(Key::Down), getKey(Key::W) || getKey(Key::Up));
        if (k != 0.0f) return k;
        // Sticks report down as positive; the axis reads up as positive.
        return -deadZone(getAxisRaw(GamepadAxis::LeftY), axes.stickDeadZone);
    }
    return 0.0f;
}

float Input::getAxis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    return 0.0f;
}

// Keys ease the value toward their target; a stick sets it directly, it is already analogue.
static float easeAxis(float current, float keys, float stick, const AxisSettings& s, float dt) {
    // With a sensitivity of 3.0 and a dt of 0.02 the step is 0.06 a call. If current is 0.8 and
    // the opposite key is held, easing starts from 0, not from 0.8.
    if (keys != 0.0f) {
        // Reversing snaps through 0 first so a quick change of direction answers at once.
        if (current * keys < 0.0f) current = 0.0f;
        return math::moveTowards(current, keys, s.sensitivity * dt);
    }
    if (stick != 0.0f) return stick;
    return math::moveTowards(current, 0.0f, s.gravity * dt);
}

void Input::advance(float dt) {
    // A negative dt would give a negative step; it counts as no time passing.
    if (dt < 0.0f) dt = 0.0f;
    float h = keyPair(getKey(Key::A) || getKey(Key::Left), getKey(Key::D) || getKey(Key::Right));
    float v = keyPair(getKey(Key::S) || getKey(Key::Down), getKey(Key::W) || getKey(Key::Up));
    // The bike leans by the player's bindings; the menus' vertical axis keeps the arrows and WASD.
    float lean = keyPair(bindings.held(*this, Action::LeanForward), bindings.held(*this, Action::LeanBack));
    leanKeys_ = lean > 0 ? 1 : lean < 0 ? -1 : 0;
    horizontal_ = easeAxis(horizontal_, h, deadZone(getAxisRaw(GamepadAxis::LeftX), axes.stickDeadZone), axes, dt);
    vertical_ = easeAxis(vertical_, v, -deadZone(getAxisRaw(GamepadAxis::LeftY), axes.stickDeadZone), axes, dt);

    // Forward (W, Up, stick up) tips the phone back: negative x, which the game reads as a wheelie.
    float target = -lean * tilt.keyTilt;
    // A stick pushed up already reads negative, the sign wanted here, so it is not negated as it
    // is for vertical_.
    if (lean == 0.0f) target = deadZone(getAxisRaw(GamepadAxis::LeftY), tilt.stickDeadZone) * tilt.keyTilt;
    // riseRate applies while the target lies at least as far from 0 on the same side; otherwise
    // returnRate does. Going from 0.3 to -0.6 uses returnRate down to 0 and riseRate beyond it.
    float rate = std::fabs(target) >= std::fabs(emulatedTilt_) && target * emulatedTilt_ >= 0.0f ? tilt.riseRate
                                                                                                 : tilt.returnRate;
    emulatedTilt_ = math::moveTowards(emulatedTilt_, target, rate * dt);
}

} // namespace engine
