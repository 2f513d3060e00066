#pragma once
// `--ghost FILE`: a recorded ride raced beside this one. The recording rides again in a world of
// its own, unseen, a recorded frame at a time as this ride's clock passes it, and a ghost figure
// in this scene takes its bike's place each frame, a little across the road from the rider.
#include <memory>
#include <string>

namespace engine {
class Runtime;
class Scene;
class SceneObject;
} // namespace engine

namespace wheelie {

class ReplayPlayer;

class GhostRide {
public:
    // Null with `error` set when the file cannot be played on this build.
    static std::unique_ptr<GhostRide> open(const std::string& file, engine::Scene& scene, std::string& error);
    ~GhostRide();
    // Brings the ghost's ride up to `gameSeconds` of its own clock and puts the figure there.
    void follow(double gameSeconds);
    bool finished() const { return finished_; }

private:
    GhostRide() = default;
    std::unique_ptr<engine::Runtime> world_;
    ReplayPlayer* player_ = nullptr;
    engine::SceneObject* figure_ = nullptr;
    bool finished_ = false;
};

} // namespace wheelie
