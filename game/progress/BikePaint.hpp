#pragma once
// The six paintable areas of a bike and where they sit in its renderers. The paint shop and the
// ride both paint a bike instance through this: a mixed colour goes on the area's own material,
// a special paint takes the area's places in the renderers' material lists.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class MeshRenderer;
class SceneObject;
class Store;
} // namespace engine

namespace game::paint {

enum Area { Chassis = 0, FrontRim = 1, RearRim = 2, Body = 3, Seat = 4, Cage = 5 };
inline constexpr int kAreas = 6;

// The material name each area carries in a bike model.
const char* areaMaterialName(int area);
// The stored channel keys' middle part: "chassiscolor", "rim1color", ...
const char* channelKey(int area);
// The special-paint key of an area of bike n; the rear rim has its own key.
std::string specialKey(int area, int n);

// A mixed colour from the three channels: (channel 1, channel 3, channel 2) as red, green, blue.
inline engine::Color mixedColor(float c1, float c2, float c3) { return {c1, c3, c2, 1.0f}; }

// One place in one renderer's material list.
struct Slot {
    engine::Ref<engine::MeshRenderer> renderer;
    size_t index = 0;
};

// Where a bike instance shows each area, found once while it still wears its stock materials.
struct BikeAreas {
    std::array<engine::MaterialPtr, kAreas> material;
    std::array<std::vector<Slot>, kAreas> slots;
};
BikeAreas findAreas(engine::SceneObject* bikeRoot);

// Puts `m` into every place of the area (the area's own material to take a special paint off).
void setAreaMaterial(BikeAreas& areas, int area, const engine::MaterialPtr& m);
// Applies the stored channels of the area of bike n, when they are stored; true when they were.
bool applyStoredChannels(engine::Store& prefs, BikeAreas& areas, int area, int n);
// The special paint stored for the area of bike n, entry number - 1 of `paints`, when there is
// one; true when it was put on.
bool applyStoredSpecial(engine::Store& prefs, BikeAreas& areas, int area, int n,
                        const std::vector<engine::MaterialPtr>& paints);

} // namespace game::paint
