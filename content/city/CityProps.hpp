#pragma once
// The city's props, animals and hazards, and the small content behaviours that bind the bike's
// contacts to the props' operations by name.
#include <string>

#include "engine/scene/Component.hpp"
#include "game/world/templatepool.hpp"

namespace engine {
class Collider;
class Scene;
class TemplateRegistry;
} // namespace engine

namespace content::city {

// When the bike enters this trigger, `operation` is sent by name to `target` (once, unless
// `repeat`); a missing target leaves it without effect.
class contactcall : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;
    std::string operation;
    bool repeat = false;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool done_ = false;
};

// A standing animal: hit by the bike, it gives way to its flying self (`flying`, a template
// with the flying-animal behaviour) and cries out (`sound`, an operation of "sound1").
class animalhit : public engine::Behaviour {
public:
    std::string flying;
    std::string sound;
    void onTriggerEnter(engine::Collider& other) override;
};

// A stop where a passenger waits: as the bike passes he climbs on behind the rider (the stop's
// child "katumies2"), held on the back seat by a hinge and a spring of the two-dimensional world.
class kyytipysakki : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> stop;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool done_ = false;
};

// A push along `force` when the object comes into the ride, and again each time its pooled copy
// is taken: the debris flying apart.
class kick : public engine::Behaviour, public game::Reusable {
public:
    engine::Vector3 force;
    void start() override;
    void reuse() override;

private:
    void push();
};

// Asks the minimap to place the rider every frame.
class minimapfeed : public engine::Behaviour {
public:
    void update() override;
};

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
