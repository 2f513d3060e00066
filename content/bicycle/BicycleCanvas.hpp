#pragma once
// The bicycle scenes' canvas: coins, record and wheelie texts, the angle bar, the pedal ring with
// its stick, the jump bar, the control and stunt buttons, the key list and the game-over menu.
namespace engine {
class Scene;
}

namespace content::bicycle {

void buildBicycleCanvas(engine::Scene& scene);

} // namespace content::bicycle
