#pragma once
// Which part categories are pieces one can see on a bike, and the holders (scene objects
// inside the bike, found by name) whose five children are the models of options 1 to 5.
// Option 1, the stock part, is often an empty child: the stock look is the bike's own body.
#include <array>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game::visibleparts {

struct Holder {
    int category;
    std::array<std::string_view, 2> names; // the second is empty when one holder serves
};

inline constexpr std::array<Holder, 7> kHolders{{
    {3, {"putkenpaikka", ""}},          // exhaust
    {4, {"WheelBack1", "WheelFront1"}}, // rims, both wheels get the same option
    {5, {"takasylinteri", ""}},         // rear shock
    {9, {"turbonpaikka", ""}},          // turbo
    {12, {"nitronpaikka", ""}},         // nitro bottles
    {13, {"etujarru", ""}},             // front brake
    {14, {"takajarru", ""}},            // rear brake
}};

// Shows option `option` (a stored value: 0 or anything out of range counts as the nearest of
// 1 to 5) of `category` on the bike below `root`: exactly one child of each holder is active.
// Categories without a visible piece and a bike without the holders are left alone.
void show(engine::SceneObject* root, int category, int option);

} // namespace game::visibleparts
