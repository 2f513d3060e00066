/*
 * Records a ride and replays the best one as a ghost. start reads the stored record, lookup finds
 * rider and ghost a second later and sets running, and from then updateposition takes a sample
 * every 0.1 s while fixedUpdate adds up the time. laskurii, the count of samples taken, is also
 * update's place in the record, so ride and ghost keep step. startrace2 clears running, which
 * stops all three, and stores the path if it beat the record; the ghost's lists are filled again
 * only at the next start.
 */
#include "game/modes/endlessghostlaskuri.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

namespace {

// An hour of samples: the lists never grow while riding.
constexpr size_t kReserve = 36000;

// startrace2 pairs these by index with its values array, so the two orders must match.
const char* const kParts[] = {"positionx", "positiony", "positionz", "rotationx",
                              "rotationy", "rotationz", "rotationw"};

// "6969positionx12" and the like, spelt into the buffer's own room.
struct KeyBuffer {
    char text[64];
    // The view points into text, so the next call overwrites it. snprintf returns the length it
    // wanted, or a negative number on error; the clamp to 0..63 keeps the view inside the buffer.
    std::string_view spell(int maa, const char* what, int i) {
        const int n = std::snprintf(text, sizeof text, "%d%s%d", maa, what, i);
        return {text, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1))};
    }
};

} // namespace

void endlessghostlaskuri::start() {
    maa = 6969;
    ennatystime = prefs().getFloat("ennatystime");
    // Anything below 1 counts as no record: 98 is stored instead, so a first finish has to come in
    // under 98 to be kept.
    if (ennatystime < 1) {
        prefs().setFloat("ennatystime", 98);
        ennatystime = 98;
    }
    paikat.reserve(kReserve);
    asennot.reserve(kReserve);
    startRoutine(lookup());
    loadRecord();
}

// Reads from index 0 until a positionx is missing, so the stored points must have no gaps.
// positionz is not read, as ghostLane takes its place.
void endlessghostlaskuri::loadRecord() {
    ennatyspaikat.clear();
    ennatysasennot.clear();
    Store& p = prefs();
    for (int i = 0; p.hasKey(key("positionx", i)); ++i) {
        ennatyspaikat.push_back({p.getFloat(key("positionx", i)), p.getFloat(key("positiony", i)), ghostLane});
        ennatysasennot.push_back({p.getFloat(key("rotationx", i)), p.getFloat(key("rotationy", i)),
                                  p.getFloat(key("rotationz", i)), p.getFloat(key("rotationw", i))});
    }
}

Routine endlessghostlaskuri::lookup() {
    co_await WaitSeconds{1.0f};
    mopo.reset(scene().find(bodyName));
    ghostt.reset(scene().find("ghostii"));
    if (SceneObject* body = mopo.get()) {
        const Vector3 at = body->transform().position();
        RaycastQuery q;
        q.ignoreHierarchy = &body->transform().root();
        RaycastHit hit;
        // A bike still dropping onto the start road would lift the ghost for the whole ride.
        if (physics().raycast(at, Vector3::down(), hit, 20, q))
            rideHeight_ = std::clamp(at.y - hit.point.y, 0.0f, 1.5f);
    }
    running = 1;
    // lookup runs again whenever updateposition loses the body; the flag keeps that from adding a
    // second repeat, which would double the sampling rate.
    if (!sampling_) {
        sampling_ = true;
        repeatEvery("updateposition", 0.0f, 0.1f);
    }
}

void endlessghostlaskuri::updateposition() {
    if (running != 1) return;
    SceneObject* body = mopo.get();
    if (!body) {
        running = 0;
        startRoutine(lookup());
        return;
    }
    paikat.push_back(body->transform().position());
    asennot.push_back(body->transform().rotation());
    ++laskurii;
}

void endlessghostlaskuri::fixedUpdate() {
    if (running == 1) time += 0.02f;
}

void endlessghostlaskuri::update() {
    SceneObject* ghost = ghostt.get();
    if (running != 1 || !ghost) return;
    const int n = static_cast<int>(ennatyspaikat.size());
    // The target is one sample ahead, so with 300 recorded points the ghost halts once laskurii
    // reaches 299.
    if (n == 0 || laskurii + 1 >= n) return;
    Transform& g = ghost->transform();
    if (laskurii == 0) {
        Vector3 first = ennatyspaikat[0];
        first.y = roadHeight(first.x, first.y);
        g.setPosition(first);
        return;
    }
    Vector3 target = ennatyspaikat[static_cast<size_t>(laskurii + 1)];
    target.y = roadHeight(target.x, target.y);
    // Past the first 30 samples, about 3 s, the ghost moves only while it is behind its target in
    // x, so it does not slide back. Each frame closes a tenth of the gap.
    if (g.position().x < target.x || laskurii < 30) {
        g.setPosition(Vector3::lerp(g.position(), target, 0.1f));
        if (Transform* model = g.getChild(0))
            model->setRotation(
                Quaternion::slerp(model->rotation(), ennatysasennot[static_cast<size_t>(laskurii + 1)], 0.1f));
    }
}

float endlessghostlaskuri::roadHeight(float x, float fallback) {
    if (rideHeight_ < 0) return fallback;
    // Down from well above the road's highest hill; what is not road (a car, a prop) is looked
    // through.
    Vector3 from{x, fallback + 60, ghostLane};
    RaycastQuery q;
    if (SceneObject* ghost = ghostt.get()) q.ignoreHierarchy = &ghost->transform();
    // A hit that is not road moves the start 0.05 below it and the ray goes on; after six such
    // hits the fallback is used. With a fallback of 10 the first ray runs from 70 down to -130.
    for (int i = 0; i < 6; ++i) {
        RaycastHit hit;
        if (!physics().raycast(from, Vector3::down(), hit, 200, q)) return fallback;
        Transform* t = hit.transform();
        if (t && (t->object().tag == "Street" || t->root().object().tag == "Street")) return hit.point.y + rideHeight_;
        from = {x, hit.point.y - 0.05f, ghostLane};
    }
    return fallback;
}

void endlessghostlaskuri::startrace2() {
    running = 0;
    if (ennatystime > time) {
        ennatystime = time;
        // The whole path in one write. A path shorter than the one before it takes the rest of
        // the old one away, so the next ghost is this run alone. The keys are spelt into one
        // buffer: a path is thousands of them.
        Store& p = prefs();
        StoreBatch batch(p);
        KeyBuffer k;
        // A new path of 250 points over an old one of 300 clears indices 250 to 299. The test is
        // on positionx, the same key loadRecord stops at.
        for (int i = static_cast<int>(paikat.size()); p.hasKey(k.spell(maa, "positionx", i)); ++i)
            for (const char* part : kParts) p.deleteKey(k.spell(maa, part, i));
        p.setFloat("ennatystime", time);
        for (size_t i = 0; i < paikat.size(); ++i) {
            const Vector3 at = paikat[i];
            const Quaternion q = asennot[i];
            const float values[] = {at.x, at.y, at.z + 8, q.x, q.y, q.z, q.w};
            for (int part = 0; part < 7; ++part)
                p.setFloat(k.spell(maa, kParts[part], static_cast<int>(i)), values[part]);
        }
        batch.commit();
    }
    laskurii = 0;
}

const MessageTable* endlessghostlaskuri::messages() const {
    static const MessageTable table = Messages<endlessghostlaskuri>()
                                          .on("updateposition", &endlessghostlaskuri::updateposition)
                                          .on("startrace2", &endlessghostlaskuri::startrace2)
                                          .table;
    return &table;
}

} // namespace game
