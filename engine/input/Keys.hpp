#pragma once
// The keys and gamepad controls the game knows, and their names for the screen and the store.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// clang-format off
enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right,
    Space, Return, Escape, Tab, Backspace, Delete, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period,
    Count
};
// clang-format on

enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "A", "Num1" → "1", "Right", "F12"; the names stored for a binding and shown in the controls
// panel. Key::None is "".
std::string_view keyName(Key k);
// The key of a name keyName gives; Key::None for anything else.
Key keyFromName(std::string_view name);
std::string_view buttonName(GamepadButton b);
// False when `name` names no button.
bool buttonFromName(std::string_view name, GamepadButton& out);

} // namespace engine
