#pragma once
// The pieces a bike template is assembled from: its materials, the points its shape is laid
// out on, the body, fork and wheels, and the rider.
#include "content/bikemodels/BikeLook.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/Material.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content {

struct Palette {
    engine::MaterialPtr chassis, rim1, rim2; // the paintable three, per bike instance
    engine::MaterialPtr accent, frame, metal, tyre, seat, engine, glass, light, rider, riderDark, skin, helmet;
    engine::MaterialPtr heat; // the exhaust's blued tip
};
Palette makePalette(const BikeLook& look);

// Where things are, in the bike root's space (origin at the centre of mass, +Z forward, the
// ground at -restHeight).
struct BikeLayout {
    float ground = 0; // y of the ground
    engine::Vector3 rearAxle, frontAxle;
    engine::Vector3 headTop; // top of the steering head, where bikeSteer turns
    float rake = 0;          // degrees the fork leans back
    float forkLength = 0;    // head top to front axle
    engine::Vector3 seat;    // where the rider sits
    engine::Vector3 leftPeg, rightPeg, backSeat, exhaustTip;
    engine::Vector3 leftGrip, rightGrip; // in bikeSteer's space
};
BikeLayout bikeLayout(const BikeLook& look);

// The painted body, frame, engine and exhaust, under `main2`; returns the exhaust's mouth.
engine::Vector3 buildBody(engine::Scene& scene, engine::SceneObject* main2, const BikeLook& look, const BikeLayout& at,
                          const Palette& p);
// Fork, bars and (on most bikes) the headlight, under `steer`, whose -Y runs down the fork.
void buildSteer(engine::Scene& scene, engine::SceneObject* steer, const BikeLook& look, const BikeLayout& at,
                const Palette& p);
// How far right of the middle the chain and its sprockets run.
float chainSide(const BikeLook& look);
// A wheel's mesh (axis along X) on `wheel`; the quad gets a pair per axle.
void buildWheel(engine::SceneObject* wheel, const BikeLook& look, bool front, const Palette& p);

// The parts shop's visible pieces: holders "putkenpaikka", "WheelFront1", "WheelBack1",
// "takasylinteri", "turbonpaikka", "nitronpaikka", "etujarru" and "takajarru", each with the
// models of options 1 to 5 as children (the stock one empty, the others inactive).
void buildPartPieces(engine::Scene& scene, engine::SceneObject* main2, engine::SceneObject* wheelFront,
                     engine::SceneObject* wheelBack, engine::SceneObject* axleFront, engine::SceneObject* axleBack,
                     const BikeLook& look, const BikeLayout& at, engine::Vector3 exhaustTip);

// The rider "Player" under `parent`, seated at `seat` (parent space) on `bike`.
engine::SceneObject* buildRider(engine::Scene& scene, engine::SceneObject* parent, engine::SceneObject* bike,
                                const BikeLook& look, const BikeLayout& at, const Palette& p);

} // namespace content
