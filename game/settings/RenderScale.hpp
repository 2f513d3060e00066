#pragma once
// The desktop's render scale: the 3D scene drawn at a share of the window's pixels and scaled
// up, the menus and HUD always sharp. Stored as a whole per cent under "renderscale"; until the
// player picks one it follows the graphics quality, lower on Low. A stored value out of range
// (an edited or damaged store) is read as the nearest allowed one.
#include <string>

namespace engine {
class Store;
struct Context;
} // namespace engine

namespace game::renderscale {

inline constexpr const char* kKey = "renderscale";
inline constexpr int kMin = 50, kMax = 100;
// What a quality gives while the player has not chosen: "shadow" 0 is Low, 1 High. Stretching
// the scene over the window has a price of its own (a software renderer pays about what 25 % fewer
// pixels save), so Low goes down to where the saving clearly outweighs it.
inline constexpr int kLowDefault = 60, kHighDefault = 100;
// The menu button steps through these, from the top back to the bottom.
inline constexpr int kSteps[] = {50, 60, 75, 85, 100};

// The scale in force for the store as it is.
int current(engine::Store& prefs);
// The step after `percent` (the lowest step after the top).
int next(int percent);
// Puts `percent` (clamped) into the renderer of `ctx`, when it has one.
void apply(engine::Context& ctx, int percent);
std::string label(int percent);

} // namespace game::renderscale
