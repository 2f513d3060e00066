#pragma once
// The one window every ride ends on: "gamemenu" in view with its pause bar (child 0) away and its
// result card (child 1) in view, a title ("endtitle") over the figures ("menuinfoa"). A crash
// shows the window without the card, under the window's own title ("You crashed"). Modes call
// showEndScreen with their own title and figures, so a player always sees how the ride ended and
// the report names the same title.
#include <string>

namespace engine {
class Scene;
}

namespace game {

// Shows the end window with TITLE over FIGURES. Without the window in the scene, nothing happens.
void showEndScreen(engine::Scene& s, const std::string& title, const std::string& figures);

// The title of the end window in view: the card's title, the first line of its figures when the
// card has no title, the window's own title after a crash; empty while no end window is in view
// (riding, or paused).
std::string endScreenTitle(engine::Scene& s);
// Whether an end window is in view: endScreenTitle not empty, without copying the title.
bool endScreenShown(engine::Scene& s);

// The tutorial card ("tutopaikka") stands where the end window and the pause menu open: it steps
// off screen while one of them is up and back when the ride goes on.
void showTutorial(engine::Scene& s, bool shown);

} // namespace game
