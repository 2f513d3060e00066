#pragma once
// Keyboard and gamepad use of a canvas: arrows (or the d-pad) move a highlight between the
// widgets one can see and press, Tab and Shift+Tab go through them in reading order, Enter
// (or A) presses the highlighted one, Left and Right move a highlighted slider, and Escape
// (or B) presses the back button of the panel on top, which goes back one level; with no panel
// open it presses the home screen's own way out (the Quit button). A mouse press hides the
// highlight. Leaving a window puts the highlight back on the button that opened it.
#include <string>
#include <vector>

#include "engine/core/Draw2D.hpp"
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Selectable;
}

namespace game {

class MenuNavigator : public engine::Behaviour {
public:
    // Buttons with this tag are the back buttons Escape presses.
    std::string backtag = "back";
    // Widgets highlighted first, by name, in this order: before the player has moved (so a first
    // Enter presses it) and when the highlighted widget goes out of reach.
    std::vector<std::string> preferred;
    // What Escape presses when no back button can be reached.
    std::string homeback;

    void update() override;
    void onDraw() override;

    engine::Selectable* focused() const { return focused_.get(); }
    void focus(engine::Selectable* s) {
        focused_.reset(s);
        shown_ = s != nullptr;
    }
    // What can be reached now: on screen, pressable and not covered by another panel.
    std::vector<engine::Selectable*> reachable();
    // Presses the back button of the panel on top (or `homeback` at home); false when there is none.
    bool back();
    void move(engine::Vector2 direction);
    void tab(bool forward);
    void press();

private:
    // The highlight left its widget (covered or gone): back to a button that opened what is on
    // top now, else the preferred one, else the nearest.
    void refocus(const std::vector<engine::Selectable*>& all);
    engine::Ref<engine::Selectable> focused_;
    // Widgets the highlight was on when a window covered them, oldest first.
    std::vector<engine::Ref<engine::Selectable>> openers_;
    bool shown_ = false;
    bool reelUp_ = false;        // a sponsor reel was on screen last frame
    engine::Vector2 lastCentre_; // where the highlight was, for when its widget goes away
};

} // namespace game
