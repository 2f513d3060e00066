#include "apps/wheelie/GhostRide.hpp"

#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/BicyclePilot.hpp"
#include "apps/wheelie/Replay.hpp"
#include "apps/wheelie/RideWatch.hpp"
#include "apps/wheelie/Unwatched.hpp"
#include "content/Content.hpp"
#include "content/endless/Endless.hpp"
#include "engine/app/Runtime.hpp"

namespace wheelie {

using namespace engine;

namespace {

// Across the road from the rider's line, so the two never hide each other.
constexpr float kBeside = 1.6f;

} // namespace

GhostRide::~GhostRide() = default;

std::unique_ptr<GhostRide> GhostRide::open(const std::string& file, Scene& scene, std::string& error) {
    ReplayInfo info;
    if (!ReplayPlayer::check(file, info, error)) return nullptr;
    std::unique_ptr<GhostRide> g(new GhostRide);
    RuntimeOptions o = unwatched();
    o.echoLog = false;
    o.seed = info.seed;
    o.store = makeMemoryStore();
    o.store->replaceAll(info.store);
    g->world_ = std::make_unique<Runtime>(std::move(o));
    content::registerContent(*g->world_);
    auto player = ReplayPlayer::open(file, g->world_->input(), info, error);
    if (!player) return nullptr;
    g->player_ = g->world_->addSystem(std::move(player));
    g->world_->scenes().loadNow(info.scene);
    // The objects the game adds to a ride, in its order, so the ride goes as it went.
    g->world_->scene().createObject("ridewatch")->addComponent<RideWatch>();
    // The plan that drove the recorded ride drives it again, as a replay does.
    Plan plan;
    BicyclePlan bicyclePlan;
    if (!info.autopilot.empty() && planFromName(info.autopilot, plan))
        g->world_->scene().createObject("autopilot")->addComponent<Autopilot>()->plan = plan;
    else if (!info.autopilot.empty() && bicyclePlanFromName(info.autopilot, bicyclePlan))
        g->world_->scene().createObject("autopilot")->addComponent<BicyclePilot>()->plan = bicyclePlan;
    g->figure_ = content::endless::ghostFigure(scene, "ghostride");
    g->figure_->transform().setPosition({0, -1000, 0});
    return g;
}

void GhostRide::follow(double gameSeconds) {
    double dt = 0;
    while (!finished_ && world_->time().time() < gameSeconds) {
        if (!player_->next(dt)) {
            finished_ = true;
            break;
        }
        world_->frame(dt);
    }
    SceneObject* bike = world_->scene().find("mopo");
    if (!bike || !figure_) return;
    const Vector3 at = bike->transform().position();
    figure_->transform().setPositionAndRotation({at.x, at.y, at.z + kBeside}, bike->transform().rotation());
}

} // namespace wheelie
