#pragma once
// Scene 0, the garage: a room with the chosen bike on a turntable and every menu panel of the
// garage, and the "Coming soon" scene the modes that have no ride yet lead to.
namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace content {

inline constexpr int kComingSoonScene = 20;

void buildGarageScene(engine::Scene& scene);
void buildComingSoonScene(engine::Scene& scene);
// Scene 0 "garage", scene 20 "comingsoon" and the garage's templates.
void registerGarage(engine::Runtime& runtime);

namespace garagepaths {
inline constexpr const char* playerhelper1a = "garage/playerhelper1a";
inline constexpr const char* rankingloading = "garage/rankingloading";
inline constexpr const char* chaseobj = "garage/chaseobj";
} // namespace garagepaths

} // namespace content
