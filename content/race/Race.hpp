#pragma once
// The online race: the lobby (scene 5) and the three race tracks, scenes 6 "touchonline",
// 7 "touchonline2" and 8 "touchonline3".
namespace engine {
class Runtime;
}

namespace content {

inline constexpr int kLobbyScene = 22; // 1 to 5 are the ride scenes
inline constexpr int kRaceScene = 6;

void registerRaceContent(engine::Runtime& runtime);

} // namespace content
