/*
 * Contacts and fixed steps in a mode scene are turned here into calls on the mode behaviours,
 * which keep the score, the clock and the state of the ride. The link between them is the object
 * name: the bike, the rider and the mode objects are looked up again at each use, and a lookup
 * that finds nothing skips that call. Buttons arrive by operation name through the message tables,
 * gates and cars through collider callbacks. Flags and step counters held in each behaviour keep
 * repeated contacts and steps from reporting the same event twice.
 */
#include "content/modes/ModeParts.hpp"

#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/physics/NavMeshAgent.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/challengecar.hpp"
#include "game/modes/challengecube.hpp"
#include "game/modes/draglogic.hpp"
#include "game/modes/survival.hpp"
#include "game/modes/wheeliechallenge.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/progress/restart.hpp"

namespace content::modes {

using namespace engine;

namespace {

// A missing object and a missing component both give null, so callers need only one test.
template <class T>
T* behaviourOn(Scene& s, const char* name) {
    SceneObject* o = s.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

game::BikeControl* bikeIn(Scene& s) { return behaviourOn<game::BikeControl>(s, "mopo"); }

} // namespace

bool isBike(Collider& c) { return c.transform().root().object().name == "mopo"; }

void ownroad::start() {
    if (SceneObject* track = scene().find("endless")) scene().destroy(track);
}

void modeagain::again() {
    time().timeScale = 1;
    scenes().loadScene(scene().index());
}

const MessageTable* modeagain::messages() const {
    // Built on the first call and shared by all instances, so the returned pointer stays valid.
    static const MessageTable table = Messages<modeagain>().on("again", &modeagain::again).table;
    return &table;
}

void modepause::pauseorleave() {
    // An empty title means the ride is still on. With a title set this returns even if no
    // "restart" is found, so the pause never opens over the end window.
    if (!game::endScreenTitle(scene()).empty()) {
        if (auto* r = behaviourOn<game::restart>(scene(), "restart")) r->togaragee();
        return;
    }
    if (auto* pause = object().getComponent<game::showoptions2>()) pause->showopti();
}

const MessageTable* modepause::messages() const {
    static const MessageTable table = Messages<modepause>().on("pauseorleave", &modepause::pauseorleave).table;
    return &table;
}

void dragfinish::onTriggerEnter(Collider& other) {
    if (!isBike(other)) return;
    if (auto* d = behaviourOn<game::draglogic>(scene(), "draglogic")) d->itsemaaliin();
}

void blockgate::onTriggerEnter(Collider& other) {
    if (passed_ || !isBike(other)) return;
    // Set before the call: the bike's other colliders enter too, and each would place one more
    // block.
    passed_ = true;
    if (auto* c = behaviourOn<game::challenge>(scene(), "challenge")) c->teepalikka();
    // The block behind the bike goes 90 seconds on, so a long ride does not keep them all.
    if (Transform* block = transform().parent())
        if (auto* cube = block->object().getComponent<game::challengecube>()) cube->destroynow = 1;
}

void lava::onTriggerEnter(Collider& other) {
    if (!isBike(other)) return;
    if (!burnt_)
        if (SceneObject* spawn = scene().find("bikespawn")) spawn->sendMessage("createexplosion");
    // Guards the blast alone; the fall below is called on each entry.
    burnt_ = true;
    if (auto* a = behaviourOn<game::BikeAnimation>(scene(), "Player")) a->kaatuunytt();
}

// One step at once, so the points are in place before the first regular step.
void wheeliemarker::start() { fixedUpdate(); }

void wheeliemarker::fixedUpdate() {
    auto* w = object().getComponent<game::wheeliechallenge>();
    game::BikeControl* b = bikeIn(scene());
    if (!w || !b) return;
    // The street runs along +X: the points and the way back to the start stay ahead of the bike.
    const Vector3 at = b->transform().position();
    const float y = transform().position().y, z = transform().position().z;
    // Only x follows the bike: at x = 100 the points lie at 240, 300, 360, 420 and 480, on the
    // marker's own height and line.
    for (int i = 0; i < 5; ++i) w->points[i] = {at.x + ahead[i], y, z};
    w->startposition = {at.x + 40, y, z};
    w->randompoint1 = {at.x + ahead[0], y, z};
    // The starting touch is not counted: isgoal 4 gives 3 markers.
    if (w->isgoal - 1 > bestMarkers) bestMarkers = w->isgoal - 1;
    if (w->isgoal >= 1) {
        // Counts steps in a row with Wheelie at 5 or less; one step above 5 clears it, and the
        // 51st low step ends the attempt.
        grounded_ = b->drive().Wheelie > 5 ? 0 : grounded_ + 1;
        if (grounded_ > 50) {
            grounded_ = 0;
            w->crash();
        }
    } else {
        grounded_ = 0;
    }
}

void wheeliemarker::onTriggerEnter(Collider& other) {
    auto* w = object().getComponent<game::wheeliechallenge>();
    game::BikeControl* b = bikeIn(scene());
    if (!w || !b || !isBike(other)) return;
    if (w->isgoal == 0 || b->drive().Wheelie > 5) w->hitnow();
}

void survivalwatch::fixedUpdate() {
    game::BikeControl* b = bikeIn(scene());
    if (!b) return;
    const Vector3 at = b->transform().position();
    const char* places[] = {"enemyplace1", "enemyplace2", "enemyplace3", "enemyplace4"};
    // With the bike at x = 300 the places stand at 220, 180, 140 and 100.
    for (int i = 0; i < 4; ++i)
        if (SceneObject* p = scene().find(places[i])) p->transform().setPosition({at.x + offsets[i].x, 0.05f, 0});
    if (!told_ && b->live.crash) {
        told_ = true;
        if (auto* s = object().getComponent<game::survival>()) {
            // Read before kuolee runs, so nothing done there can change the time kept.
            survived = s->mytimer;
            s->kuolee();
            // The clock on the screen stops with the ride, at the time the end window names.
            s->setEnabled(false);
        }
    }
}

void crossingcar::fixedUpdate() {
    auto* car = object().getComponent<game::challengecar>();
    game::BikeControl* b = bikeIn(scene());
    if (!car || !b) return;
    // The car's own left is its way forward.
    const Vector3 d = b->transform().position() - transform().position();
    const float ahead = Vector3::dot(d, -transform().right());
    const float side = Vector3::dot(d, transform().forward());
    // With the default sizes the car looks from 2 to 6 ahead and less than 2.3 to either side: a
    // bike 5 ahead holds it, one 1.5 ahead is already beside it.
    const bool inTheWay = ahead > nose && ahead < nose + reach && std::fabs(side) < across;
    if (inTheWay && car->ready == 1) {
        car->ready = 0;
        // Remembers that the hold was made here, so a car whose ready was 0 for another reason is
        // not released below.
        holding_ = true;
    } else if (!inTheWay && holding_) {
        holding_ = false;
        car->ready = 1;
    }
}

void hunter::fixedUpdate() {
    // Counted in fixed steps, even while no bike is found; contacts and the distance test both
    // wait on it.
    ++age_;
    auto* agent = object().getComponent<NavMeshAgent>();
    game::BikeControl* b = bikeIn(scene());
    if (wrecked_ || !agent || !b) return;
    const Vector3 bike = b->transform().position();
    // Aimed past the bike: the agent eases off before its destination and would never touch it.
    const float side = bike.x >= transform().position().x ? 40.0f : -40.0f;
    // A car at x = 60 chasing a bike at 100 is sent to 140. Once past the bike it gets a target on
    // the other side and turns back.
    agent->setDestination({bike.x + side, transform().position().y, 0});
    // Left far behind or gone far past: it never comes back into the fight.
    if (age_ > 100 && Vector3::distance(bike, transform().position()) > 250) wreck();
}

void hunter::onCollisionEnter(const Collision& c) {
    // Touching the street is no crash, and contacts in a car's first 24 steps are ignored.
    if (wrecked_ || c.tag() == "Street" || age_ < 25) return;
    if (c.transform().root().object().name == "mopo")
        if (auto* a = behaviourOn<game::BikeAnimation>(scene(), "Player")) a->kaatuunytt();
    wreck();
}

void hunter::wreck() {
    // Set first, since both callers test it: each car reports its wreck to survival once, though
    // it stays in the scene until the delayed destroy.
    wrecked_ = true;
    if (auto* agent = object().getComponent<NavMeshAgent>()) agent->isStopped = true;
    if (auto* s = behaviourOn<game::survival>(scene(), "survival")) s->hajoo();
    scene().destroy(&object(), 2.0f);
}

} // namespace content::modes
