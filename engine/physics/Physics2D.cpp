// The Box2D side: one b2World per PhysicsWorld, built lazily like the 3D side so that a template's
// bodies, colliders and joints may be created in any order.
#include "engine/physics/Physics2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

static b2Body* B(void* p) { return static_cast<b2Body*>(p); }
static constexpr float kKinematicJump = 10; // metres in one step
// Reads back the pointer flush stored in the fixture's user data, so a collider must drop its
// fixture before it goes.
static Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A contact that began or ended inside the step; told to the behaviours once the step is over,
// when the world may be changed again.
struct Contact2DEvent {
    // Both are set to null once either collider leaves the world, and tell then passes over the
    // event.
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool begin = false, trigger = false;
    Vector2 point, normal; // normal from a towards b
    Vector2 va, vb;        // the bodies' velocities at the point, before the solver
};

// Owns the Box2D world and lists the components registered with it, without owning them.
// Components add themselves and set dirty; flush later builds whatever still lacks its Box2D
// object. Each step copies transforms in, runs the solver, copies the dynamic bodies' poses out
// and then tells the handlers about contacts. Box2D frees a body's fixtures and joints along with
// it, so component pointers to them must be cleared whenever a body is destroyed.
struct World2D : b2ContactListener {
    explicit World2D(PhysicsWorld& w) : owner(w), world(b2Vec2(w.settings().gravity2D.x, w.settings().gravity2D.y)) {
        world.SetContactListener(this);
        events.reserve(64);
        telling.reserve(64);
    }
    // Components may outlive this world. With world_ null their own teardown returns at once
    // instead of reaching into freed Box2D objects.
    ~World2D() {
        for (auto* j : joints) j->joint_ = nullptr, j->world_ = nullptr;
        for (auto* c : colliders)
            c->fixture_ = nullptr, c->ownBody_ = nullptr, c->attached_ = nullptr, c->world_ = nullptr;
        for (auto* b : bodies) b->body_ = nullptr, b->world_ = nullptr;
    }

    PhysicsWorld& owner;
    b2World world;
    std::vector<Body2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Joint2D*> joints;
    bool dirty = true;
    bool stepping = false;
    // The callbacks fill events and tell works through telling; swapping the two keeps the storage
    // of both.
    std::vector<Contact2DEvent> events, telling;
    std::vector<Behaviour*> told;

    void record(b2Contact* contact, bool begin) {
        // Contacts also end when a body or fixture is destroyed; those go without a call.
        if (!stepping) return;
        Contact2DEvent e;
        e.a = colliderOf(contact->GetFixtureA());
        e.b = colliderOf(contact->GetFixtureB());
        if (!e.a || !e.b) return;
        e.begin = begin;
        e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        // Only a beginning collision carries a point, normal and velocities; triggers and endings
        // leave them at their defaults. The velocities are taken now because after the step they
        // would already include the bounce.
        if (begin && !e.trigger) {
            b2WorldManifold m;
            contact->GetWorldManifold(&m);
            b2Vec2 at =
                contact->GetManifold()->pointCount > 0 ? m.points[0] : contact->GetFixtureA()->GetBody()->GetPosition();
            e.point = {at.x, at.y};
            e.normal = {m.normal.x, m.normal.y};
            b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
            b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at);
            e.va = {va.x, va.y};
            e.vb = {vb.x, vb.y};
        }
        events.push_back(e);
    }
    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

    // A collider leaving the world is forgotten by the contacts still to be told.
    void forget(Collider2D& c) {
        // Events are blanked rather than erased, because a handler may cause this while tell is
        // looping over the list.
        for (auto* list : {&events, &telling})
            for (auto& e : *list)
                if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
    }

    // Refills told with the live contact handlers on the collider's object and, if the body it is
    // attached to sits on another object, on that one too. A child collider thus reports to its
    // body's behaviours as well.
    void behavioursOf(Collider2D& c) {
        told.clear();
        auto addFrom = [this](const SceneObject& o) {
            for (auto& comp : o.components())
                if (auto* b = dynamic_cast<Behaviour*>(comp.get());
                    b && b->isLive() && dynamic_cast<ContactHandler2D*>(b))
                    told.push_back(b);
        };
        addFrom(c.object());
        if (c.attached_ && &c.attached_->object() != &c.object()) addFrom(c.attached_->object());
    }

    void tellOne(const Contact2DEvent& e, Collider2D& self, Collider2D& other, bool selfIsA) {
        behavioursOf(self);
        Collision2D met;
        if (!e.trigger) {
            met.collider = &other;
            met.otherCollider = &self;
            met.rigidbody = other.attached_;
            met.point = e.point;
            // Each side gets the normal pointing from the other towards itself, and the other's
            // velocity relative to its own. If a falls at (0, -5) onto a resting floor b, the
            // stored normal is (0, -1); a is told normal (0, 1) and velocity (0, 5), b the
            // opposite of both.
            met.normal = selfIsA ? Vector2{-e.normal.x, -e.normal.y} : e.normal;
            met.relativeVelocity = selfIsA ? e.vb - e.va : e.va - e.vb;
        }
        for (size_t i = 0; i < told.size(); ++i) {
            auto* h = dynamic_cast<ContactHandler2D*>(told[i]);
            if (e.trigger) e.begin ? h->onTriggerEnter2D(other) : h->onTriggerExit2D(other);
            else e.begin ? h->onCollisionEnter2D(met) : h->onCollisionExit2D(met);
            // The handler may have taken either collider out of the world.
            if (!e.a) return;
        }
    }

    void tell() {
        if (events.empty()) return;
        telling.swap(events);
        events.clear();
        for (auto& e : telling) {
            if (!e.a) continue;
            Collider2D *a = e.a, *b = e.b;
            tellOne(e, *a, *b, true);
            // Checked again because a's handlers may have removed either collider.
            if (e.a) tellOne(e, *b, *a, false);
        }
        telling.clear();
    }

    static float angleOf(const Transform& t) {
        Vector3 e = t.rotation().eulerAngles();
        return e.z * math::Deg2Rad;
    }

    // Has to run before the body is destroyed: Box2D would free these joints with it and leave
    // joint_ dangling. Marking them broken makes connect pass over them, so a later flush does not
    // join them again.
    void dropJointsOf(b2Body* body) {
        for (auto* j : joints) {
            if (!j->joint_) continue;
            auto* bj = static_cast<b2Joint*>(j->joint_);
            if (bj->GetBodyA() == body || bj->GetBodyB() == body) {
                world.DestroyJoint(bj);
                j->joint_ = nullptr;
                j->broken_ = true;
            }
        }
    }

    void dropFixture(Collider2D& c) {
        forget(c);
        if (c.fixture_) {
            auto* f = static_cast<b2Fixture*>(c.fixture_);
            b2Body* body = f->GetBody();
            body->DestroyFixture(f);
            c.fixture_ = nullptr;
            // Box2D recomputes the mass from the remaining shapes when a fixture goes, so the mass
            // set on the body has to be put back.
            if (c.attached_) fitMass(*c.attached_);
        }
        if (c.ownBody_) {
            dropJointsOf(B(c.ownBody_));
            world.DestroyBody(B(c.ownBody_));
            c.ownBody_ = nullptr;
        }
        c.attached_ = nullptr;
    }

    // Gives a dynamic body exactly mass_, spread as its shapes are. With density 1 the computed
    // mass is the shapes' area, and the inertia is scaled by the same factor as the mass: a
    // centred 2 by 1 box has mass 2 and inertia 0.833, so with mass_ 6 the inertia becomes 2.5. A
    // body without shapes gets a tenth of its mass as inertia, so that it can still be turned.
    void fitMass(Body2D& b) {
        if (!b.body_) return;
        b2Body* body = B(b.body_);
        body->ResetMassData();
        if (body->GetType() != b2_dynamicBody) return;
        b2MassData md;
        body->GetMassData(&md);
        float m = std::max(b.mass_, 1e-4f);
        float inertia = md.mass > 0 ? md.I * m / md.mass : m * 0.1f;
        md.center = md.mass > 0 ? md.center : b2Vec2(0, 0);
        md.I = inertia;
        md.mass = m;
        body->SetMassData(&md);
    }

    static b2BodyType typeOf(BodyType2D t) {
        return t == BodyType2D::Dynamic     ? b2_dynamicBody
               : t == BodyType2D::Kinematic ? b2_kinematicBody
                                            : b2_staticBody;
    }

    // Builds what is missing and leaves the rest alone, so it can run after any change. The order
    // matters: colliders look for bodies already built, masses need all the fixtures, and joints
    // need both the bodies and, for a spring's stiffness, their masses.
    void flush() {
        if (!dirty) return;
        dirty = false;
        for (auto* b : bodies) {
            if (b->body_) continue;
            b2BodyDef def;
            Transform& t = b->transform();
            def.type = typeOf(b->type_);
            def.position.Set(t.position().x, t.position().y);
            def.angle = angleOf(t);
            def.gravityScale = b->gravityScale_;
            def.linearVelocity.Set(b->pendingVelocity_.x, b->pendingVelocity_.y);
            def.angularVelocity = b->pendingAngular_ * math::Deg2Rad;
            def.allowSleep = false;
            b->body_ = world.CreateBody(&def);
            // The definition above already carries the pending velocities, so step need not set
            // them again.
            b->velocitySet_ = b->angularSet_ = false;
            // The pose last exchanged with Box2D; step compares the transform with it to notice a
            // move made from outside.
            b->writtenPosition_ = t.position();
            b->writtenRotation_ = t.rotation();
        }
        for (auto* c : colliders) {
            if (c->fixture_) continue;
            // Walks up from the collider's own object to the nearest one whose Body2D is already
            // built. If there is none, the collider gets a static body of its own, which
            // dropFixture destroys again.
            Body2D* owner = nullptr;
            for (const Transform* t = &c->transform(); t && !owner; t = t->parent())
                for (auto& comp : t->object().components())
                    if (auto* rb = dynamic_cast<Body2D*>(comp.get()); rb && rb->body_) {
                        owner = rb;
                        break;
                    }
            b2Body* body;
            Vector2 off = c->offset;
            if (owner) {
                body = B(owner->body_);
                Vector3 local = owner->transform().inverseTransformPoint(c->transform().position());
                off = off + Vector2{local.x, local.y};
            } else {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position.Set(c->transform().position().x, c->transform().position().y);
                def.angle = angleOf(c->transform());
                body = world.CreateBody(&def);
                c->ownBody_ = body;
            }
            Vector3 sc = c->transform().lossyScale();
            b2FixtureDef fd;
            b2PolygonShape box;
            b2CircleShape circle;
            if (auto* bc = dynamic_cast<BoxCollider2D*>(c)) {
                // A mirrored object has a negative scale, hence the absolute value: size 2 at
                // scale -1.5 gives a half-width of 1.5. The floor keeps a zero size from making a
                // degenerate polygon.
                float hx = std::max(1e-3f, std::fabs(bc->size.x * sc.x) * 0.5f);
                float hy = std::max(1e-3f, std::fabs(bc->size.y * sc.y) * 0.5f);
                box.SetAsBox(hx, hy, b2Vec2(off.x, off.y), 0);
                fd.shape = &box;
            } else if (auto* cc = dynamic_cast<CircleShape2D*>(c)) {
                // A circle cannot be stretched, so the larger scale wins: radius 0.5 at scale (2,
                // 3) becomes 1.5.
                circle.m_radius = std::max(1e-3f, std::fabs(cc->radius) * std::max(std::fabs(sc.x), std::fabs(sc.y)));
                circle.m_p.Set(off.x, off.y);
                fd.shape = &circle;
            } else {
                continue;
            }
            fd.density = 1.0f;
            fd.friction = std::isfinite(c->friction) ? std::max(0.0f, c->friction) : 0.4f;
            fd.restitution = std::isfinite(c->bounciness) ? math::clamp01(c->bounciness) : 0.0f;
            fd.isSensor = c->isTrigger;
            fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
            c->fixture_ = body->CreateFixture(&fd);
            c->attached_ = owner;
        }
        // Adding a fixture made Box2D recompute the mass from density, so the masses are set only
        // after the last one.
        for (auto* b : bodies) fitMass(*b);
        for (auto* j : joints) connect(*j);
    }

    // Makes the Box2D joint once its own body, and the connected one if named, have been built;
    // until then it returns and a later flush tries again. Joints already made or broken are left
    // alone.
    void connect(Joint2D& j) {
        if (j.joint_ || j.broken_) return;
        Body2D* self = nullptr;
        for (auto& comp : j.object().components())
            if (auto* rb = dynamic_cast<Body2D*>(comp.get()); rb && rb->body_) self = rb;
        if (!self) return;
        if (j.connectedBody && !j.connectedBody->body_) return;
        b2Body* a = B(self->body_);
        // With no connected body the other end is the ground body, which lies unturned at the
        // origin, so connectedAnchor is then a world position.
        b2Body* b = j.connectedBody ? B(j.connectedBody->body_) : ground();
        b2Vec2 wa = a->GetWorldPoint(b2Vec2(j.anchor.x, j.anchor.y));
        b2Vec2 wb = b->GetWorldPoint(b2Vec2(j.connectedAnchor.x, j.connectedAnchor.y));
        if (auto* s = dynamic_cast<SpringJoint2D*>(&j)) {
            b2DistanceJointDef def;
            def.Initialize(a, b, wa, wb);
            if (!s->autoConfigureDistance) def.length = std::max(0.005f, s->distance);
            // Initialize measured the length between the two anchors; whichever length is used is
            // written back, so distance shows the real rest length.
            s->distance = def.length;
            def.minLength = 0;
            def.maxLength = 1e6f;
            def.collideConnected = j.enableCollision;
            b2LinearStiffness(def.stiffness, def.damping, std::max(0.0f, s->frequency), std::max(0.0f, s->dampingRatio),
                              a, b);
            // Equal minimum and maximum lengths turn the spring into a rod; otherwise the wide
            // range above leaves the length to the spring alone.
            if (s->frequency <= 0) def.minLength = def.maxLength = def.length; // rigid
            j.joint_ = world.CreateJoint(&def);
        } else if (auto* h = dynamic_cast<Hinge2D*>(&j)) {
            b2RevoluteJointDef def;
            // Takes the present angle between the bodies as zero, so the limits below count from
            // the pose at the time of joining. With the automatic anchor both ends start at the
            // same point; with a given one, the solver draws the two points together.
            def.Initialize(a, b, wa);
            def.localAnchorB = h->autoConfigureConnectedAnchor ? b->GetLocalPoint(wa)
                                                               : b2Vec2(j.connectedAnchor.x, j.connectedAnchor.y);
            def.collideConnected = j.enableCollision;
            def.enableMotor = h->useMotor;
            def.motorSpeed = h->motorSpeed * math::Deg2Rad;
            def.maxMotorTorque = h->maxMotorTorque;
            def.enableLimit = h->useLimits;
            def.lowerAngle = h->lowerAngle * math::Deg2Rad;
            def.upperAngle = h->upperAngle * math::Deg2Rad;
            j.joint_ = world.CreateJoint(&def);
        }
        j.world_ = this;
    }

    // An empty static body made on first use, serving every joint that is held to the world.
    b2Body* ground() {
        if (!groundBody) {
            b2BodyDef def;
            groundBody = world.CreateBody(&def);
        }
        return groundBody;
    }

    // Flushing first guarantees that every registered body has its Box2D body, which the loops
    // below use without checking.
    void step(float dt) {
        if (bodies.empty() && colliders.empty()) return;
        flush();
        Vector2 g = owner.settings().gravity2D;
        world.SetGravity(b2Vec2(g.x, g.y));
        for (auto* b : bodies) {
            b2Body* body = B(b->body_);
            Transform& t = b->transform();
            bool moved = !(t.position() == b->writtenPosition_) || !(t.rotation() == b->writtenRotation_);
            if (b->type_ == BodyType2D::Kinematic) {
                // Moved by its transform, it goes there within the step at the speed of the move,
                // so that what it holds by a joint or pushes is carried along, not left behind.
                // A jump (a respawn) is a jump, not a blow to everything it holds.
                b2Vec2 to(t.position().x, t.position().y);
                b2Vec2 move = to - body->GetPosition();
                // Takes the short way round: from -3.1 to 3.1 radians the plain difference is 6.2,
                // but the turn is about -0.083.
                float turn = std::remainder(angleOf(t) - body->GetAngle(), 2 * math::PI);
                if (dt <= 0 || move.Length() > kKinematicJump) {
                    body->SetTransform(to, angleOf(t));
                    body->SetLinearVelocity(b2Vec2(0, 0));
                    body->SetAngularVelocity(0);
                } else {
                    // The speed that covers the move in exactly one step: 0.1 m in 0.02 s is 5
                    // m/s.
                    body->SetLinearVelocity((1 / dt) * move);
                    body->SetAngularVelocity(turn / dt);
                }
                b->writtenPosition_ = t.position();
                b->writtenRotation_ = t.rotation();
            } else if (moved || b->type_ != BodyType2D::Dynamic) {
                body->SetTransform(b2Vec2(t.position().x, t.position().y), angleOf(t));
            }
            // A kinematic body's velocity has just been derived from its transform, so one
            // requested through setVelocity is dropped for it.
            if (b->type_ != BodyType2D::Kinematic) {
                if (b->velocitySet_) body->SetLinearVelocity(b2Vec2(b->pendingVelocity_.x, b->pendingVelocity_.y));
                if (b->angularSet_) body->SetAngularVelocity(b->pendingAngular_ * math::Deg2Rad);
            }
            b->velocitySet_ = b->angularSet_ = false;
        }
        // A joint destroyed lets go at once, not at the end of the frame: the steps left in this
        // frame must not hold what it held.
        for (auto* j : joints)
            if (j->joint_ && (j->destroyed() || j->object().destroyed())) {
                world.DestroyJoint(static_cast<b2Joint*>(j->joint_));
                j->joint_ = nullptr;
                j->broken_ = true;
            }
        for (auto* j : joints)
            if (auto* h = dynamic_cast<Hinge2D*>(j); h && h->joint_) {
                // Motor settings are copied each step and may change at any time; limits and
                // anchors are read only when the joint is made.
                auto* r = static_cast<b2RevoluteJoint*>(h->joint_);
                r->EnableMotor(h->useMotor);
                r->SetMotorSpeed(h->motorSpeed * math::Deg2Rad);
                r->SetMaxMotorTorque(h->maxMotorTorque);
            }
        // Without a dynamic body nothing can move or touch (kinematic and static bodies never
        // meet): the passengers waiting at their stops cost the step nothing.
        bool anyDynamic = false;
        for (auto* b : bodies) anyDynamic = anyDynamic || b->type_ == BodyType2D::Dynamic;
        if (!anyDynamic) return;
        stepping = true;
        world.Step(dt, 8, 3);
        stepping = false;
        for (auto* b : bodies) {
            if (b->type_ != BodyType2D::Dynamic) continue;
            b2Body* body = B(b->body_);
            Transform& t = b->transform();
            // The simulation knows only x, y and the turn about z, so depth and the other two
            // angles are kept from the transform.
            Vector3 p{body->GetPosition().x, body->GetPosition().y, t.position().z};
            Vector3 e = t.rotation().eulerAngles();
            t.setPositionAndRotation(p, Quaternion::euler(e.x, e.y, body->GetAngle() * math::Rad2Deg));
            // Read back from the transform, not taken from p, because the test for an outside move
            // is an exact comparison and any rounding would look like one.
            b->writtenPosition_ = t.position();
            b->writtenRotation_ = t.rotation();
        }
        // Comes last, when the transforms are up to date and Box2D is no longer locked, so
        // handlers may destroy bodies or colliders.
        tell();
    }

    b2Body* groundBody = nullptr;
};

void World2DDeleter::operator()(World2D* w) const { delete w; }

World2D& PhysicsWorld::world2D() {
    // Made when the first 2D component asks for it; until then step2D does nothing.
    if (!world2D_) world2D_.reset(new World2D(*this));
    return *world2D_;
}

void PhysicsWorld::step2D(float dt) {
    if (world2D_) world2D_->step(dt);
}

SceneObject& Collision2D::object() const { return collider->object(); }
const std::string& Collision2D::name() const { return collider->object().name; }
const std::string& Collision2D::tag() const { return collider->object().tag; }

// -- Body2D ---------------------------------------------------------------------------------

Body2D::~Body2D() { onComponentDestroy(); }

void Body2D::onCreated() {
    if (object().activeInHierarchy()) onObjectActivated();
}
void Body2D::onObjectActivated() {
    if (world_) return;
    world_ = &physics().world2D();
    world_->bodies.push_back(this);
    world_->dirty = true;
}
void Body2D::onObjectDeactivated() { onComponentDestroy(); }
// Shared by deactivation, destruction and the destructor; after the first call world_ is null and
// further ones return at once. The colliders' fixture pointers are only cleared, since destroying
// the body frees the fixtures.
void Body2D::onComponentDestroy() {
    if (!world_) return;
    World2D& w = *world_;
    for (auto* c : w.colliders)
        if (c->attached_ == this) {
            // Its fixtures go with the body; they attach again to whatever holds them next.
            w.forget(*c);
            c->fixture_ = nullptr;
            c->attached_ = nullptr;
        }
    if (body_) {
        w.dropJointsOf(B(body_));
        w.world.DestroyBody(B(body_));
        body_ = nullptr;
    }
    for (auto* j : w.joints)
        if (j->connectedBody == this) j->connectedBody = nullptr, j->broken_ = true;
    std::erase(w.bodies, this);
    // The next flush gives the colliders left behind a body further up or a static one of their
    // own.
    w.dirty = true;
    world_ = nullptr;
}

// Single numbers are passed as {value, 0}. The warning is given once for each kind of value and
// object name.
bool Body2D::accept(Vector2 v, const char* what) const {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    context().log->warningOnce(std::string("physics2d-nan:") + what + ":" + object().name,
                               std::string("physics: a non-finite ") + what + " for \"" + object().name +
                                   "\" was refused");
    return false;
}

void Body2D::setMass(float kg) {
    if (!accept({kg, 0}, "mass")) return;
    mass_ = std::max(kg, 1e-4f);
    if (world_) world_->fitMass(*this);
}
void Body2D::setGravityScale(float s) {
    if (!accept({s, 0}, "gravity scale")) return;
    gravityScale_ = s;
    if (body_) B(body_)->SetGravityScale(s);
}
void Body2D::setBodyType(BodyType2D t) {
    type_ = t;
    if (body_) {
        B(body_)->SetType(World2D::typeOf(t));
        // Changing the type makes Box2D recompute the mass from the shapes.
        world_->fitMass(*this);
    }
}
Vector2 Body2D::velocity() const {
    // A velocity just set reaches Box2D only in the next step, so until then the requested value
    // is returned.
    if (!body_ || velocitySet_) return pendingVelocity_;
    b2Vec2 v = B(body_)->GetLinearVelocity();
    return {v.x, v.y};
}
void Body2D::setVelocity(Vector2 v) {
    if (!accept(v, "velocity")) return;
    pendingVelocity_ = v;
    velocitySet_ = true;
}
float Body2D::angularVelocity() const {
    if (!body_ || angularSet_) return pendingAngular_;
    return B(body_)->GetAngularVelocity() * math::Rad2Deg;
}
void Body2D::setAngularVelocity(float d) {
    if (!accept({d, 0}, "angular velocity")) return;
    pendingAngular_ = d;
    angularSet_ = true;
}
Vector2 Body2D::position() const {
    if (!body_) return {transform().position().x, transform().position().y};
    return {B(body_)->GetPosition().x, B(body_)->GetPosition().y};
}
float Body2D::rotation() const {
    if (!body_) return transform().eulerAngles().z;
    return B(body_)->GetAngle() * math::Rad2Deg;
}
void Body2D::addForce(Vector2 f, bool impulse) {
    // Unlike a velocity, a force is not kept for later: before the body is built it has no effect.
    if (!accept(f, "force") || !body_) return;
    if (impulse) B(body_)->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    else B(body_)->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}
void Body2D::addTorque(float t, bool impulse) {
    if (!accept({t, 0}, "torque") || !body_) return;
    if (impulse) B(body_)->ApplyAngularImpulse(t, true);
    else B(body_)->ApplyTorque(t, true);
}

// -- Collider2D ----------------------------------------------------------------------------------

Collider2D::~Collider2D() { onComponentDestroy(); }
void Collider2D::onCreated() {
    if (object().activeInHierarchy()) onObjectActivated();
}
void Collider2D::onObjectActivated() {
    if (world_) return;
    world_ = &physics().world2D();
    world_->colliders.push_back(this);
    world_->dirty = true;
}
void Collider2D::onObjectDeactivated() { onComponentDestroy(); }
void Collider2D::onComponentDestroy() {
    if (!world_) return;
    // Also blanks contacts still waiting to be told, so none can reach this collider after it has
    // left.
    world_->dropFixture(*this);
    std::erase(world_->colliders, this);
    world_ = nullptr;
}
void Collider2D::refresh() {
    if (!world_) return;
    // The next flush builds the fixture again from the current size, offset and material.
    world_->dropFixture(*this);
    world_->dirty = true;
}

// -- joints ----------------------------------------------------------------------------------------

Joint2D::~Joint2D() { onComponentDestroy(); }
void Joint2D::onCreated() {
    if (object().activeInHierarchy()) onObjectActivated();
}
void Joint2D::onObjectActivated() {
    if (world_) return;
    world_ = &physics().world2D();
    world_->joints.push_back(this);
    world_->dirty = true;
}
void Joint2D::onObjectDeactivated() { onComponentDestroy(); }
void Joint2D::onComponentDestroy() {
    if (!world_) return;
    // joint_ is already null if a body took the joint with it, so it is not destroyed twice.
    if (joint_) world_->world.DestroyJoint(static_cast<b2Joint*>(joint_));
    joint_ = nullptr;
    std::erase(world_->joints, this);
    world_ = nullptr;
}

float Hinge2D::jointAngle() const {
    // Degrees turned since the joint was made, or zero while it is not connected.
    return isConnected() ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * math::Rad2Deg : 0.0f;
}

} // namespace engine
