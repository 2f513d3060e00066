/*
 * Finds where a bike model shows each paintable area and puts stored paint there. findAreas()
 * matches material names and records every place; the two apply functions then read a bike's
 * choices from the store. A mixed colour changes the area's own material object, while a special
 * paint swaps the entries in the renderers' lists, so the own material stays in BikeAreas and can
 * be put back.
 */
#include "game/progress/BikePaint.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/store/Store.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game::paint {

using namespace engine;

namespace {
// These three tables are indexed by Area, so their order must follow the enum.
constexpr const char* kMaterials[kAreas] = {"chassis", "rim1", "rim2", "accent", "seat", "frame"};
constexpr const char* kChannels[kAreas] = {"chassiscolor", "rim1color", "rim2color",
                                           "bodycolor",    "seatcolor", "cagecolor"};
// The rear rim has no entry because specialKey() answers for it before reading this table.
constexpr const char* kSpecial[kAreas] = {"paintmopochassis", "paintmoporim",  nullptr,
                                          "paintmopobody",    "paintmoposeat", "paintmopocage"};
} // namespace

const char* areaMaterialName(int area) { return area >= 0 && area < kAreas ? kMaterials[area] : ""; }
const char* channelKey(int area) { return area >= 0 && area < kAreas ? kChannels[area] : ""; }

std::string specialKey(int area, int n) {
    if (area == RearRim) return keys::rearRimPaint(n);
    return area >= 0 && area < kAreas ? keys::suffixed(kSpecial[area], n) : std::string();
}

BikeAreas findAreas(SceneObject* bikeRoot) {
    BikeAreas out;
    if (!bikeRoot) return out;
    for (MeshRenderer* r : bikeRoot->getComponentsInChildren<MeshRenderer>(true))
        for (size_t i = 0; i < r->sharedMaterials.size(); ++i) {
            const MaterialPtr& m = r->sharedMaterials[i];
            if (!m) continue;
            for (int a = 0; a < kAreas; ++a)
                if (m->name == kMaterials[a]) {
                    // The first match becomes the area's own material; later matches only add
                    // places.
                    if (!out.material[a]) out.material[a] = m;
                    out.slots[a].push_back({Ref<MeshRenderer>(r), i});
                }
        }
    return out;
}

void setAreaMaterial(BikeAreas& areas, int area, const MaterialPtr& m) {
    if (area < 0 || area >= kAreas || !m) return;
    for (Slot& s : areas.slots[area])
        if (MeshRenderer* r = s.renderer.get(); r && s.index < r->sharedMaterials.size())
            r->sharedMaterials[s.index] = m;
}

bool applyStoredChannels(Store& prefs, BikeAreas& areas, int area, int n) {
    if (area < 0 || area >= kAreas || !areas.material[area]) return false;
    const std::string base = channelKey(area);
    const std::string k1 = keys::bike(n, base + "1"), k2 = keys::bike(n, base + "2"), k3 = keys::bike(n, base + "3");
    // A colour needs all three channels; if one is missing the material keeps the colour it has.
    if (!prefs.hasKey(k1) || !prefs.hasKey(k2) || !prefs.hasKey(k3)) return false;
    areas.material[area]->color = mixedColor(prefs.getFloat(k1), prefs.getFloat(k2), prefs.getFloat(k3));
    return true;
}

bool applyStoredSpecial(Store& prefs, BikeAreas& areas, int area, int n, const std::vector<MaterialPtr>& paints) {
    const int number = prefs.getInt(specialKey(area, n));
    // Stored numbers count from 1: 1 is paints[0], and 0 or a number past the end of the list
    // leaves the area unchanged.
    if (number <= 0 || number > static_cast<int>(paints.size())) return false;
    setAreaMaterial(areas, area, paints[static_cast<size_t>(number - 1)]);
    return true;
}

} // namespace game::paint
