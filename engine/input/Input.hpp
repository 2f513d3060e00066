#pragma once
// Device input as the game reads it: keys, pointers and touches, the gamepad, the device tilt
// and the back key. The window backend (or a test) feeds it; behaviours read it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/input/Bindings.hpp"
#include "engine/input/Keys.hpp"

namespace engine {

// How the desktop stands in for the phone's sideways tilt and for the two input axes.
struct TiltSettings {
    float keyTilt = 0.6f;    // acceleration along x while W/S or Up/Down is held
    float riseRate = 2.4f;   // per second, toward the held value
    float returnRate = 3.0f; // per second, back to 0 once released
    float stickDeadZone = 0.15f;
};

struct AxisSettings {
    float sensitivity = 3.0f; // per second, toward a held key's -1 or 1
    float gravity = 3.0f;     // per second, back to 0
    float stickDeadZone = 0.15f;
};

// A pointer is the mouse (id 0) or a touch (id from 1). Positions in window pixels, y down.
struct Pointer {
    int id = 0;
    Vector2 position;
    Vector2 delta;
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

// Everything the devices fed into one frame, before the easing runs: what a ride recording
// keeps per frame and plays back in place of the devices.
struct InputState {
    std::array<bool, static_cast<int>(Key::Count)> keys{}, pressed{}, released{};
    std::array<bool, static_cast<int>(GamepadButton::Count)> padDown{}, padPressed{}, padReleased{};
    std::array<float, static_cast<int>(GamepadAxis::Count)> axes{};
    std::vector<Pointer> pointers;
    std::string text;
    Vector2 mouse, scroll;
    Vector3 acceleration;
    bool back = false, gamepadConnected = false;
    int screenW = 1280, screenH = 720;
};

class Input {
public:
    // -- recorded and played back -------------------------------------------------------------
    // Into `out`, reusing its storage, so a frame's capture allocates nothing once warm.
    void captureState(InputState& out) const;
    void restoreState(const InputState& in);

    // -- fed by the window backend or a test --------------------------------------------------
    void beginFrame(); // forgets last frame's edges (pressed/released)
    void setKey(Key key, bool down);
    void addText(std::string_view utf8);
    void pointerDown(int id, Vector2 pos);
    void pointerMove(int id, Vector2 pos);
    void pointerUp(int id, Vector2 pos);
    void setGamepadButton(GamepadButton b, bool down);
    void setGamepadAxis(GamepadAxis a, float value); // sticks -1..1, triggers 0..1
    void setGamepadConnected(bool c) { gamepadConnected_ = c; }
    void pressBack() { backPressed_ = true; }
    void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    // Tilt as an accelerometer would report it; content that emulates tilt writes it here.
    void setAcceleration(Vector3 a) { acceleration_ = a; }
    void addScroll(Vector2 wheel) { scroll_ += wheel; } // mouse wheel notches, y up
    // Once a frame after the events are in: eases the emulated tilt and the axes by real time.
    void advance(float dt);

    TiltSettings tilt;
    AxisSettings axes;
    // What the player's keys and buttons do; the lean keys below follow it.
    Bindings bindings;

    // -- read by behaviours -------------------------------------------------------------------
    // Held now, or pressed since the last frame: a tap shorter than a frame still counts once.
    bool getKey(Key k) const { return keys_[idx(k)] || pressed_[idx(k)]; }
    bool getKeyDown(Key k) const { return pressed_[idx(k)]; }
    bool getKeyUp(Key k) const { return released_[idx(k)]; }
    bool anyKey() const;
    // The first key / pad button that went down this frame, for "press the new key".
    Key firstKeyDown() const;
    bool firstButtonDown(GamepadButton& out) const;
    // Nothing held, pressed or let go this frame: no key, gamepad button, pointer, text or wheel.
    bool quiet() const;
    const std::string& textThisFrame() const { return text_; }

    bool gamepadConnected() const { return gamepadConnected_; }
    bool getButton(GamepadButton b) const { return padDown_[static_cast<int>(b)] || padPressed_[static_cast<int>(b)]; }
    bool getButtonDown(GamepadButton b) const { return padPressed_[static_cast<int>(b)]; }
    bool getButtonUp(GamepadButton b) const { return padReleased_[static_cast<int>(b)]; }
    float getAxisRaw(GamepadAxis a) const { return axes_[static_cast<int>(a)]; }

    // "Horizontal" (A/D, Left/Right, the left stick) and "Vertical" (S/W, Down/Up, the stick,
    // up positive), eased toward the keys; unknown names read 0.
    float getAxis(std::string_view name) const;
    // The same without easing: -1, 0 or 1 from keys, or the stick beyond its dead zone.
    float getAxisRaw(std::string_view name) const;
    Vector2 scrollDelta() const { return scroll_; }

    // All pointers currently down or released this frame, mouse first.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(int id) const;
    Vector2 mousePosition() const { return mouse_; }
    bool mouseButton() const;

    // The Escape key, the window's close button and the gamepad's Back count as the back key.
    bool backPressed() const { return backPressed_; }
    // The accelerometer plus the tilt emulated from W/S, Up/Down and the gamepad's left stick
    // (forward gives negative x, the phone tipped back for a wheelie).
    Vector3 acceleration() const { return {acceleration_.x + emulatedTilt_, acceleration_.y, acceleration_.z}; }
    float emulatedTilt() const { return emulatedTilt_; }
    // The lean actions as held this frame (W/Up and S/Down by default, or their pad buttons):
    // 1 for lean back, -1 for lean forward, 0 for neither or both.
    int leanKeys() const { return leanKeys_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

private:
    static int idx(Key k) { return static_cast<int>(k); }
    std::array<bool, static_cast<int>(Key::Count)> keys_{}, pressed_{}, released_{};
    std::array<bool, static_cast<int>(GamepadButton::Count)> padDown_{}, padPressed_{}, padReleased_{};
    std::array<float, static_cast<int>(GamepadAxis::Count)> axes_{};
    std::vector<Pointer> pointers_;
    std::string text_;
    Vector2 mouse_;
    Vector2 scroll_;
    Vector3 acceleration_;
    float emulatedTilt_ = 0, horizontal_ = 0, vertical_ = 0;
    int leanKeys_ = 0;
    bool backPressed_ = false, gamepadConnected_ = false;
    int screenW_ = 1280, screenH_ = 720;
};

} // namespace engine
