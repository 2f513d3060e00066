/*
 * Turns keys and pad buttons into names and back through two tables indexed by enum value. A
 * table's order must change together with its enum, since an index is cast straight to the enum
 * value. Bindings are stored by name, so a stored name that is later changed here no longer finds
 * its key.
 */
#include "engine/input/Keys.hpp"

#include <array>

namespace engine {

namespace {

// In the order of Key, from Key::None.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kKeyNames = {
    "",           "A",        "B",         "C",    "D",       "E",         "F",          "G",           "H",
    "I",          "J",        "K",         "L",    "M",       "N",         "O",          "P",           "Q",
    "R",          "S",        "T",         "U",    "V",       "W",         "X",          "Y",           "Z",
    "0",          "1",        "2",         "3",    "4",       "5",         "6",          "7",           "8",
    "9",          "Up",       "Down",      "Left", "Right",   "Space",     "Return",     "Escape",      "Tab",
    "Backspace",  "Delete",   "Home",      "End",  "Page Up", "Page Down", "Left Shift", "Right Shift", "Left Ctrl",
    "Right Ctrl", "Left Alt", "Right Alt", "F1",   "F2",      "F3",        "F4",         "F5",          "F6",
    "F7",         "F8",       "F9",        "F10",  "F11",     "F12",       "-",          "=",           ",",
    ".",
};

// In the order of GamepadButton.
constexpr std::array<std::string_view, static_cast<int>(GamepadButton::Count)> kButtonNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DpadUp",
    "DpadDown",
    "DpadLeft",
    "DpadRight",
};

} // namespace

std::string_view keyName(Key k) {
    int i = static_cast<int>(k);
    // Key::Count, or a value beyond it, gives an empty name instead of a read past the table.
    return i < static_cast<int>(kKeyNames.size()) ? kKeyNames[i] : std::string_view();
}

// The match is exact, case and spaces included: "Page Up" gives Key::PageUp, "page up" gives
// Key::None.
Key keyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return Key::None;
}

std::string_view buttonName(GamepadButton b) {
    int i = static_cast<int>(b);
    return i < static_cast<int>(kButtonNames.size()) ? kButtonNames[i] : std::string_view();
}

// GamepadButton has no value for none, hence the separate result; `out` is left untouched when it
// is false.
bool buttonFromName(std::string_view name, GamepadButton& out) {
    for (size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name) {
            out = static_cast<GamepadButton>(i);
            return true;
        }
    return false;
}

} // namespace engine
