// The headless ride beside a bare-Bullet probe, measured in the same run.
//
// BM_RideBesideProbe: a minute of level 1 on bike 0 under an autopilot plan, frame by frame as
// `wheelie --headless` rides it (one physics step a frame), and in the same iteration the probe:
// one box body on two suspension rays, driven along the same course's collision mesh in a plain
// Bullet world, once with the box colliding with the track (as the bike's body does) and once
// with only its rays meeting it. Counters: microseconds per step of each, the ratios, the ride's
// game seconds per wall second and its heap allocations per step once warm.
//
// BM_LongRideBesideShort: level 1 on bike 0 under the throttle plan for a minute and for ten, in the
// same iteration. The level's clock runs out within the first minute and the rider falls limp,
// so most of the long ride is the still scene after the fall: its step should cost about what
// the short ride's does (counter long_over_short), not the price of a limp rider's joints.
//
// BM_RideStart: a ride from nothing to its first step (world, content, scene, bike and track), the
// first one of the process and the ones after it (clips made once per process are shared).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "apps/wheelie/AllocationCounter.hpp"
#include "apps/wheelie/Autopilot.hpp"
#include "apps/wheelie/RideSetup.hpp"
#include "apps/wheelie/Unwatched.hpp"
#include "content/Content.hpp"
#include "content/ride/Course.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/render/Mesh.hpp"

using namespace engine;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr int kWarmFrames = 50;
constexpr int kFrames = 3000; // a minute at 0.02 s

double seconds(clock_type::time_point from) { return std::chrono::duration<double>(clock_type::now() - from).count(); }

// The ride's own world, set up as the game does for `--level 1 --bike 0 --autopilot PLAN`.
struct Ride {
    std::unique_ptr<Runtime> rt;
    explicit Ride(wheelie::Plan plan) {
        RuntimeOptions o = wheelie::unwatched();
        o.echoLog = false;
        rt = std::make_unique<Runtime>(std::move(o));
        content::registerContent(*rt);
        wheelie::CliOptions cli;
        cli.level = 1;
        cli.bike = 0;
        rt->scenes().loadNow(wheelie::prepareRide(rt->prefs(), cli));
        rt->scene().createObject("autopilot")->addComponent<wheelie::Autopilot>()->plan = plan;
    }
};

// The probe: a plain Bullet world with the course "endless" (level 1's) as the game cuts it into
// collision meshes, and a 150 kg box held on two rays by springs, pushed along at riding speed.
// With `touches` the box collides with the track as the bike's body does (Bullet then tests the
// pair every step, as it does for the bike); without, only its rays meet the track.
class Probe {
public:
    explicit Probe(bool touches) : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity({0, -9.81f, 0});
        // The track never moves: asleep, Bullet leaves its bounds alone every step, as the game's
        // world does with its static scenery.
        world_.setForceUpdateAllAabbs(false);
        const content::ride::Course* course = nullptr;
        for (const auto& def : content::ride::courseDefs())
            if (std::string(def.path) == "endless") course_ = std::make_unique<content::ride::Course>(def.build());
        course = course_.get();
        const auto& pts = course->points();
        std::size_t from = 0;
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (i + 1 == pts.size() || pts[i].s - pts[from].s >= 200.0f || pts[i + 1].surface != pts[i].surface) {
                addChunk(pts, from, i);
                from = i;
            }
        btCompoundShape* compound = new btCompoundShape(false, 1);
        box_.reset(new btBoxShape({0.8f, 0.25f, 0.2f}));
        btTransform local;
        local.setIdentity();
        compound->addChildShape(local, box_.get());
        bodyShape_.reset(compound);
        btVector3 inertia;
        compound->calculateLocalInertia(kMass, inertia);
        btTransform start;
        start.setIdentity();
        start.setOrigin({8, course->heightAt(8) + 0.9f, 0});
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, compound, inertia);
        body_ = std::make_unique<btRigidBody>(info);
        body_->setWorldTransform(start);
        body_->setActivationState(DISABLE_DEACTIVATION);
        // Side-on, as the ride: it moves in the course's plane and pitches only.
        body_->setLinearFactor({1, 1, 0});
        body_->setAngularFactor({0, 0, 1});
        world_.addRigidBody(body_.get(), btBroadphaseProxy::DefaultFilter, touches ? btBroadphaseProxy::AllFilter : 0);
    }
    ~Probe() {
        world_.removeRigidBody(body_.get());
        for (auto& o : ground_) world_.removeCollisionObject(o.get());
    }

    void step() {
        const btTransform& t = body_->getWorldTransform();
        btVector3 up = t.getBasis() * btVector3(0, 1, 0), fwd = t.getBasis() * btVector3(1, 0, 0);
        int grounded = 0;
        for (float along : {-0.7f, 0.7f}) {
            btVector3 from = t * btVector3(along, 0, 0), to = from - up * kReach;
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world_.rayTest(from, to, hit);
            if (!hit.hasHit()) continue;
            ++grounded;
            float compression = kReach * (1 - hit.m_closestHitFraction);
            btVector3 at = from - body_->getCenterOfMassPosition();
            float rate = body_->getVelocityInLocalPoint(at).dot(up);
            float push = std::max(0.0f, kSpring * compression - kDamper * rate);
            body_->applyForce(up * push, at);
        }
        float speed = body_->getLinearVelocity().dot(fwd);
        if (grounded > 0 && speed < kCruise) body_->applyCentralForce(fwd * kDrive);
        world_.stepSimulation(0.02f, 0);
    }
    float distance() const { return body_->getWorldTransform().getOrigin().x(); }

private:
    static constexpr float kMass = 150, kReach = 0.8f, kSpring = 12000, kDamper = 1500, kDrive = 2500,
                           kCruise = 19.5f; // m/s, about level 1's top speed on bike 0

    void addChunk(const std::vector<content::ride::CoursePoint>& pts, std::size_t from, std::size_t to) {
        float low = pts[from].h;
        for (std::size_t i = from; i <= to; ++i) low = std::min(low, pts[i].h);
        std::vector<Vector2> profile;
        for (std::size_t i = from; i <= to; ++i) profile.push_back({pts[i].s, pts[i].h});
        profile.push_back({pts[to].s, low - 4});
        profile.push_back({pts[from].s, low - 4});
        MeshPtr shape = meshes::extrude(profile, 30);
        auto chunk = std::make_unique<Chunk>();
        for (const Vertex& v : shape->vertices)
            chunk->vertices.insert(chunk->vertices.end(), {v.position.x, v.position.y, v.position.z});
        for (auto ix : shape->submeshes[0]) chunk->indices.push_back(static_cast<int>(ix));
        btIndexedMesh m;
        m.m_numTriangles = static_cast<int>(chunk->indices.size() / 3);
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(chunk->indices.data());
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = static_cast<int>(chunk->vertices.size() / 3);
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(chunk->vertices.data());
        m.m_vertexStride = 3 * sizeof(float);
        chunk->mesh.addIndexedMesh(m, PHY_INTEGER);
        chunk->shape = std::make_unique<btBvhTriangleMeshShape>(&chunk->mesh, true);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(chunk->shape.get());
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);
        world_.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        ground_.push_back(std::move(object));
        chunks_.push_back(std::move(chunk));
    }

    struct Chunk {
        std::vector<float> vertices;
        std::vector<int> indices;
        btTriangleIndexVertexArray mesh;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
    };
    std::unique_ptr<content::ride::Course> course_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::unique_ptr<btCollisionObject>> ground_;
    std::unique_ptr<btBoxShape> box_;
    std::unique_ptr<btCollisionShape> bodyShape_;
    std::unique_ptr<btRigidBody> body_;
};

void BM_RideBesideProbe(benchmark::State& state) {
    const auto plan = static_cast<wheelie::Plan>(state.range(0));
    double rideWall = 0, probeWall = 0, raysWall = 0;
    std::uint64_t allocs = 0, steps = 0, probeSteps = 0;
    float probeDistance = 0;
    auto timeProbe = [&](bool touches, double& wall) {
        Probe probe(touches);
        for (int i = 0; i < kWarmFrames; ++i) probe.step();
        auto p0 = clock_type::now();
        for (int i = 0; i < kFrames; ++i) probe.step();
        wall += seconds(p0);
        probeDistance = probe.distance();
    };
    for (auto _ : state) {
        timeProbe(true, probeWall);
        timeProbe(false, raysWall);
        probeSteps += kFrames;

        Ride ride(plan);
        ride.rt->runFrames(kWarmFrames, 0.02);
        std::uint64_t a0 = wheelie::allocationCount();
        std::int64_t s0 = ride.rt->time().fixedStepCount();
        auto r0 = clock_type::now();
        ride.rt->runFrames(kFrames, 0.02);
        rideWall += seconds(r0);
        allocs += wheelie::allocationCount() - a0;
        steps += static_cast<std::uint64_t>(ride.rt->time().fixedStepCount() - s0);
    }
    double rideUs = steps ? rideWall * 1e6 / static_cast<double>(steps) : 0;
    double probeUs = probeSteps ? probeWall * 1e6 / static_cast<double>(probeSteps) : 0;
    double raysUs = probeSteps ? raysWall * 1e6 / static_cast<double>(probeSteps) : 0;
    state.counters["ride_us_per_step"] = rideUs;
    state.counters["probe_us_per_step"] = probeUs;
    state.counters["rays_probe_us_per_step"] = raysUs;
    state.counters["ride_over_probe"] = probeUs > 0 ? rideUs / probeUs : 0;
    state.counters["ride_over_rays_probe"] = raysUs > 0 ? rideUs / raysUs : 0;
    state.counters["ride_game_per_wall"] = rideUs > 0 ? 0.02 * 1e6 / rideUs : 0;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
    state.counters["probe_metres"] = probeDistance;
}
BENCHMARK(BM_RideBesideProbe)
    ->ArgName("plan")
    ->Arg(static_cast<int>(wheelie::Plan::Throttle))
    ->Arg(static_cast<int>(wheelie::Plan::Wheelie))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_LongRideBesideShort(benchmark::State& state) {
    constexpr int kShort = 3000, kLong = 30000; // 60 s and 600 s at 0.02 s
    double wall[2] = {0, 0};
    std::uint64_t steps[2] = {0, 0};
    for (auto _ : state) {
        int which = 0;
        for (int frames : {kShort, kLong}) {
            Ride ride(wheelie::Plan::Throttle);
            const std::int64_t s0 = ride.rt->time().fixedStepCount();
            auto t0 = clock_type::now();
            ride.rt->runFrames(frames, 0.02);
            wall[which] += seconds(t0);
            steps[which] += static_cast<std::uint64_t>(ride.rt->time().fixedStepCount() - s0);
            ++which;
        }
    }
    const double shortUs = steps[0] ? wall[0] * 1e6 / static_cast<double>(steps[0]) : 0;
    const double longUs = steps[1] ? wall[1] * 1e6 / static_cast<double>(steps[1]) : 0;
    state.counters["short_us_per_step"] = shortUs;
    state.counters["long_us_per_step"] = longUs;
    state.counters["long_over_short"] = shortUs > 0 ? longUs / shortUs : 0;
}
BENCHMARK(BM_LongRideBesideShort)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RideStart(benchmark::State& state) {
    double first = -1, later = 0;
    int laterCount = 0;
    for (auto _ : state) {
        auto t0 = clock_type::now();
        Ride ride(wheelie::Plan::Throttle);
        ride.rt->runFrames(1, 0.02);
        double s = seconds(t0);
        if (first < 0) first = s;
        else later += s, ++laterCount;
    }
    state.counters["first_ride_ms"] = first * 1e3;
    state.counters["later_rides_ms"] = laterCount ? later * 1e3 / laterCount : 0;
}
BENCHMARK(BM_RideStart)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace
