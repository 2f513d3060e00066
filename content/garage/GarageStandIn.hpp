#pragma once
namespace engine {
class Scene;
}

namespace content {

// Scene 0 until the garage is built: the stored ride and a button that starts it.
void buildGarageStandIn(engine::Scene& scene);

} // namespace content
