#pragma once
// Everything the game's scenes are built from: the scene list and the templates by asset path.
namespace engine {
class Runtime;
}

namespace content {

// Registers every scene (by index and name) and every template of the game with the runtime.
void registerContent(engine::Runtime& runtime);

} // namespace content
