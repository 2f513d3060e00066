#pragma once
// The bare-Bullet probe the ride's step is measured against (bench_ride, ride_profile --probe):
// a plain Bullet world with the course "endless" (level 1's) cut into collision meshes as the
// game cuts them, and one box body held on two suspension rays by springs, pushed along at
// riding speed (200 kg, about the bike with its rider). With `touches` the box collides with the track as the bike's
// body does (Bullet then tests the pair every step, as it does for the bike); without, only its rays meet the track:
// the bare probe.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/ride/Course.hpp"
#include "engine/render/Mesh.hpp"

namespace ridebench {

using namespace engine;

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
        // Side-on, as the ride: it moves in the course's plane. It does not pitch: free to, it
        // flipped off the first kicker and spent most of a minute falling under the course,
        // its rays meeting nothing, which made the probe look cheaper than riding is.
        body_->setLinearFactor({1, 1, 0});
        body_->setAngularFactor({0, 0, 0});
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
        // As the bike's wheels do: coming down fast, the rays start above the body by as much as it
        // falls in a step, so that a landing off a kicker still finds the road rather than
        // starting under it and dropping the probe through the course (its box does not collide).
        const float lift = std::clamp(-body_->getLinearVelocity().dot(up) * 0.02f, 0.0f, 1.0f);
        for (float along : {-0.7f, 0.7f}) {
            btVector3 from = t * btVector3(along, 0, 0) + up * lift, to = from - up * (kReach + lift);
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world_.rayTest(from, to, hit);
            if (!hit.hasHit()) continue;
            ++grounded;
            float compression = (kReach + lift) * (1 - hit.m_closestHitFraction);
            from -= up * lift;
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
    // How high the box is over the road below it: about its ride height while it rides the course.
    float clearance() const {
        const btVector3& at = body_->getWorldTransform().getOrigin();
        return at.y() - course_->heightAt(at.x());
    }

private:
    static constexpr float kMass = 200, kReach = 0.8f, kSpring = 12000, kDamper = 1500, kDrive = 2500,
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

} // namespace ridebench
