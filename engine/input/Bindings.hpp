#pragma once
// Which key and which gamepad button does what. The player rebinds any action in the controls
// panel; the table lives in the progress store under "controls.*" keys and every scene reads it
// through the world's Input, so a rebinding applies everywhere at once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Keys.hpp"

namespace engine {

class Input;
class Store;

enum class Action : std::uint8_t {
    Throttle,
    Brake,
    LeanBack,
    LeanForward,
    GearUp,
    GearDown,
    Reset,
    Layout,
    Trick1,
    Trick2,
    Trick3,
    Trick4,
    Trick5,
    Backfire,
    Pause,
    Screenshot,
    // The bicycle's own controls (scenes 15 and 16, training, the daily ride): its keys were
    // chosen apart from the motorbike's, so they are actions of their own.
    Pedal,
    Sprint,
    SteerLeft,
    SteerRight,
    CycleBrake,
    Wheelie,
    Jump,
    Upright,
    SideView,
    CyclePause,
    Garage,
    StuntHop,
    StuntFlip,
    StuntTurn,
    StuntHopRight,
    StuntHold,
    StuntManual,
    Count
};
constexpr int kActionCount = static_cast<int>(Action::Count);

// Where an action is heard. A motorbike action and a bicycle one never meet in one scene, so
// the same key on both is no clash; a key on an action heard everywhere clashes with either.
enum class ActionGroup : std::uint8_t { Motorbike, Bicycle, Everywhere };
ActionGroup actionGroup(Action a);
// "motorbike", "bicycle": the controls panel's page titles.
std::string_view groupLabel(ActionGroup g);
// The actions of one page of the controls panel, in the panel's order; an action heard
// everywhere is listed on the motorbike's page.
std::vector<Action> actionsOf(ActionGroup g);

// How a pad's face buttons are labelled, from SDL's controller database. SDL reports the face
// buttons by position (A is the bottom one) except on Nintendo pads, where it follows the labels,
// so there the defaults swap A/B and X/Y to keep throttle under the right thumb's bottom button.
enum class PadStyle : std::uint8_t { Generic, Xbox, PlayStation, Nintendo };

struct Binding {
    Key key = Key::None;
    // A second key the defaults give some actions (the arrows beside WASD); a rebinding of the
    // key replaces both, so the player's choice is the only key left.
    Key alt = Key::None;
    std::optional<GamepadButton> button;
    // A second pad button, as `alt` is for keys (A beside RB for the throttle).
    std::optional<GamepadButton> altButton;
};

// Two actions that answer to the same key or button in a scene where both are heard.
struct BindingConflict {
    Action a, b;
    bool onPad = false; // the clash is on the gamepad rather than the keyboard
};

// "throttle", "lean back", "trick 1", ...: what the controls panel lists.
std::string_view actionLabel(Action a);
// "throttle", "leanback", "trick1", ...: the store key's part.
std::string_view actionId(Action a);
// "A" / "Cross" / "B" ...: the label printed on that button of a pad of this style.
std::string buttonLabel(GamepadButton b, PadStyle style);

class Bindings {
public:
    Bindings() : Bindings(defaults(PadStyle::Generic)) {}
    static Bindings defaults(PadStyle style);

    const Binding& operator[](Action a) const { return table_[static_cast<int>(a)]; }
    PadStyle padStyle() const { return style_; }

    // Held, or pressed this frame, on the keyboard or the pad.
    bool held(const Input& in, Action a) const;
    bool pressed(const Input& in, Action a) const;
    // Keys and buttons for a widget that is held by any of them.
    std::vector<Key> keys(Action a) const;
    std::vector<GamepadButton> buttons(Action a) const;

    // The new key replaces the action's keys; returns the other actions already on that key.
    // Both keep it: the panel shows the clash and the player decides which to change.
    std::vector<Action> bindKey(Action a, Key k);
    std::vector<Action> bindButton(Action a, GamepadButton b);
    // Every pair of actions sharing a key or a button, each pair once.
    std::vector<BindingConflict> conflicts() const;
    bool conflicted(Action a) const;

    // Back to the defaults of the pad in use.
    void resetToDefaults() { *this = defaults(style_); }
    // A pad of another style was plugged in: the untouched pad defaults follow it.
    void setPadStyle(PadStyle style);

    // Reads the player's bindings over the defaults; names that mean nothing are skipped, so
    // a damaged entry costs that one action its rebinding, never the game its controls.
    void load(const Store& store);
    // Writes every action (so a later change of the defaults leaves the player's set alone).
    void save(Store& store) const;
    // Removes the game's keys from the store: the defaults apply again.
    static void forget(Store& store);

    bool operator==(const Bindings& o) const;

private:
    struct Empty {};
    explicit Bindings(Empty) {}
    std::array<Binding, kActionCount> table_{};
    PadStyle style_ = PadStyle::Generic;
    bool padTouched_ = false;
};

} // namespace engine
