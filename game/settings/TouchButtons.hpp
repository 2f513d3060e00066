#pragma once
// The phone's on-screen buttons on a desktop. In "auto" they stay out of sight while the player
// rides by keyboard or pad, come in at the first click or touch on the ride and go again after
// some seconds of riding without the pointer; the setting "touchbuttons" pins them on or off.
// Out of sight they are parked off the window with their panel, never deactivated, so the keys
// and pad buttons bound to them still press them. While they are away, small corner hints name
// the player's own keys, or the pad's buttons as that kind of pad labels them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Bindings.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Graphic;
class Text;
class Store;
} // namespace engine

namespace game {

// One item of a hint line: the binding of `first` (or of the run `first`..`last`) and a word.
struct ControlHint {
    engine::Action first, last;
    std::string_view what;
};
ControlHint hintFor(engine::Action a, std::string_view what);

// What the player presses for an action on the keyboard or on the pad in hand: "R", "Shift",
// "Y", "Triangle", "Left stick up"; empty when nothing on that device is bound to it.
std::string controlName(const engine::Bindings& b, engine::Action a, bool pad);
// "R reset  P pause  1-5 tricks": the items with a binding on that device, two spaces apart.
std::string controlHints(const engine::Bindings& b, bool pad, const std::vector<ControlHint>& items);

class TouchButtons : public engine::Behaviour {
public:
    static constexpr int kAuto = 0, kOn = 1, kOff = 2;
    // "On-screen buttons:\nauto" and the like: the switch's label.
    static std::string label(int mode);
    // The stored mode; a value outside 0..2 reads as auto.
    static int stored(const engine::Store& store);

    int mode = kAuto;
    bool shown = false;
    // Seconds of keyboard or pad riding without the pointer before auto puts them away.
    float hideAfter = 8;
    float idle = 0;
    // The pad was the last device used (a key press hands it back to the keyboard).
    bool padInUse = false;

    // The panel that holds the buttons, moved in and out; unset on the garage's switch.
    engine::Ref<engine::SceneObject> panel;
    // Controls that must not jump (a dial whose travel is measured): left in place, drawn or not.
    std::vector<engine::Ref<engine::Graphic>> faded;
    struct Corner {
        engine::Ref<engine::Text> text;
        std::vector<ControlHint> items;
    };
    // Shown while the buttons are away, rewritten when the device or a binding changes.
    std::vector<Corner> hints;

    void start() override;
    void update() override;
    // The settings switch: auto, on, off, auto, ...
    void change();
    void show(bool on);

    const engine::MessageTable* messages() const override;

private:
    void writeHints();
    engine::Bindings written_;
    bool writtenPad_ = false, writtenOnce_ = false;
};

} // namespace game
