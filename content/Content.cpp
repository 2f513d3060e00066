#include "content/Content.hpp"

#include "engine/app/Runtime.hpp"

namespace content {

void registerContent(engine::Runtime& runtime) {
    // Scene 0 is the garage; until it is built, an empty stage stands in for it.
    runtime.scenes().add(0, "garage", [](engine::Scene& scene) {
        scene.createObject("Main Camera");
        scene.createObject("Directional Light");
    });
}

} // namespace content
