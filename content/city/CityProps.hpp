#pragma once
// The city's props, animals and hazards, and the templates they are made from.

namespace engine {
class Scene;
class SceneObject;
class TemplateRegistry;
} // namespace engine

namespace content::city {

// Animals, racks, a crane, a tilting plate, roadworks flares, turbines and the town square along
// the bike's line from `fromX` to `toX`; the minimap and the hint go on "Canvas".
void buildCityProps(engine::Scene& s, float fromX, float toX);
void buildCityHud(engine::Scene& s, float finishX);
void registerPropTemplates(engine::TemplateRegistry& t);
// Passengers and banners, cars on their yard tracks, animated turbines, the tunnel switch and the
// car park with the drivable car; and the blinking warning icon on `canvas`.
void buildCityExtras(engine::Scene& s, float fromX, float toX);
void buildCityIcon(engine::Scene& s, engine::SceneObject* canvas);
void registerExtraTemplates(engine::TemplateRegistry& t);

} // namespace content::city
