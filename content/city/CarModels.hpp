#pragma once
// Low-poly cars built from boxes and discs, with four wheels that the car behaviours turn.
#include "engine/core/Color.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::city {

enum class WheelLayout {
    // The wheels are children 1 to 4 of the car (body is child 0): normalcar, animcar.
    OnCar,
    // Child 0 is the model; its children 1 to 4 are the wheels: car2, challengecar.
    OnModel,
};

// A car about 4.2 long, 1.8 wide and 1.4 high, long along its own X when `alongX`, else along Z.
// It stands on its object's origin.
engine::SceneObject* carModel(engine::Scene& s, const char* name, engine::Color paint, WheelLayout layout, bool alongX,
                              engine::SceneObject* parent = nullptr);

} // namespace content::city
