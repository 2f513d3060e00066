#pragma once
// The online race: the lobby (scene 5) and the three race tracks, scenes 6 "touchonline",
// 7 "touchonline2" and 8 "touchonline3".
#include "content/common/Scenes.hpp"

namespace engine {
class Runtime;
}

namespace content {

inline constexpr int kRaceScene = 6;

void registerRaceContent(engine::Runtime& runtime);

} // namespace content
