#pragma once
// Scene 0, the garage: a room with the chosen bike on a turntable and every menu panel of the
// garage.
namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace content {

void buildGarageScene(engine::Scene& scene);
// Scene 0 "garage" and the garage's templates.
void registerGarage(engine::Runtime& runtime);

namespace garagepaths {
inline constexpr const char* playerhelper1a = "garage/playerhelper1a";
inline constexpr const char* rankingloading = "garage/rankingloading";
inline constexpr const char* chaseobj = "garage/chaseobj";
} // namespace garagepaths

} // namespace content
