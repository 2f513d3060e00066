/*
 * Drives an object along a route made from scene nodes. buildPath() flattens Nodes into points,
 * and follower() walks that list in fixed steps, turning the object and easing its speed around
 * stops. One curved node yields several points, so node_, whose speed applies, advances separately
 * from the point index. Speeds are changed on the nodes themselves while easing, and must be put
 * back before moving on. With Repeat, the end of a lap starts a new follower over the same points.
 */
#include "game/world/CarPath.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace game {

using namespace engine;

bool CarPath::bandFor(float average, bool recalculated, float& threshold, float& rotation) {
    struct Band {
        float below, threshold, rotation;
    };
    // First matching row; the gap 12 to 20 leaves both values as they are.
    if (average < 12) {
        threshold = 0.35f, rotation = 30;
        return true;
    }
    if (average < 20) return false;
    const Band started[] = {{50, 0.95f, 100}, {100, 1.35f, 120}, {200, 1.55f, 150}, {300, 2.75f, 250}};
    const Band again[] = {{50, 0.95f, 100}, {100, 1.55f, 120}, {200, 1.95f, 150}, {300, 2.75f, 250}};
    for (const Band& b : recalculated ? again : started)
        if (average < b.below) {
            threshold = b.threshold, rotation = b.rotation;
            return true;
        }
    threshold = 2.5f, rotation = 350;
    return true;
}

void CarPath::sampleCurve(Vector3 from, Vector3 corner, Vector3 to, int n, std::vector<Vector3>& out) {
    // At least two samples, because the step divides by n - 1. With n = 3, t runs 0, 0.5, 1 and
    // the middle sample is a quarter of each end plus half the corner.
    n = std::max(n, 2);
    for (int j = 0; j < n; ++j) {
        float t = static_cast<float>(j) / static_cast<float>(n - 1);
        float u = 1 - t;
        // Written term by term so that t = 1 gives the curve's end exactly: the follower knows a
        // curve is done when it reaches that very point.
        out.push_back(from * (u * u) + corner * (2 * t * u) + to * (t * t));
    }
}

// The one place that checks range, null, destroyed objects and a missing script, so callers may
// pass n - 1 even when n is 0.
NodeScript* CarPath::nodeAt(int n) const {
    if (n < 0 || n >= static_cast<int>(Nodes.size()) || !Nodes[n] || Nodes[n]->destroyed()) return nullptr;
    return Nodes[n]->getComponent<NodeScript>();
}

float CarPath::speedOf(int n) const {
    NodeScript* s = nodeAt(n);
    return s ? s->Speed : 0.0f;
}

void CarPath::setSpeed(int n, float v) {
    if (NodeScript* s = nodeAt(n)) s->Speed = v;
}

void CarPath::buildPath(bool recalculated) {
    if (recalculated) NodesProperties.clear();
    if (NodesProperties.empty())
        for (SceneObject* n : Nodes) {
            NodeScript* s = n ? n->getComponent<NodeScript>() : nullptr;
            // A node whose own start has not run yet has not recorded itself: take its speed.
            float speed = s ? (s->ThisNodeClass.Node ? s->ThisNodeClass.Speed : s->Speed) : 0.0f;
            // One record for each entry, null nodes included, so the indices match those of Nodes.
            NodesProperties.push_back({n, speed});
        }

    if (!Nodes.empty()) {
        float sum = 0;
        for (int i = 0; i < static_cast<int>(Nodes.size()); ++i) sum += speedOf(i);
        // The result can be ignored: for an average from 12 up to 20 both fields keep their former
        // values. The emptiness test above prevents a division by zero.
        bandFor(sum / static_cast<float>(Nodes.size()), recalculated, NodeThreshold, RotationSpeed);
    }

    if (recalculated) {
        // The running follower indexes points between its waits, so it has to stop before the list
        // is cleared.
        stopAllRoutines();
        points.clear();
    }
    for (int i = 0; i < static_cast<int>(Nodes.size()); ++i) {
        NodeScript* s = nodeAt(i);
        if (!s) continue;
        Vector3 at = Nodes[i]->transform().position();
        // A curved node's own position is only the corner that bends the path; the route runs from
        // its start point to its end point.
        if (s->CurvePoint) sampleCurve(s->CurveStartPoint, at, s->CurveEndPoint, NumberOfTurnPoints, points);
        else points.push_back(at);
    }
    if (ReverseDirections) std::reverse(points.begin(), points.end());

    if (Nodes.size() > 1) startFollower();
    else log().info("Too few nodes to follow");
}

void CarPath::start() {
    buildPath(false);
    // Every later arrival of this vehicle is judged at 3, whatever the speeds were.
    NodeThreshold = 3;
}

// Runs bandFor() again, so the threshold of 3 set by start() is replaced unless the average lies
// in the gap.
void CarPath::RecalculatePath() { buildPath(true); }

// Takes the nodes afresh from the parent's children, in their order; without a parent the present
// list is kept.
void CarPath::ReevaluatePath() {
    if (NodeParent) {
        Nodes.clear();
        for (Transform* c : NodeParent->transform().children()) Nodes.push_back(&c->object());
    }
    RecalculatePath();
}

void CarPath::stoppaakaikki() { stopAllRoutines(); }

void CarPath::SampleRotation() { SampledRotation = transform().rotation(); }

// Returns to the first node with the rotation last saved by SampleRotation(), which should
// therefore be called beforehand. The follower is not restarted.
void CarPath::MTSP() {
    if (!Nodes.empty() && Nodes[0] && !Nodes[0]->destroyed()) transform().setPosition(Nodes[0]->transform().position());
    transform().setRotation(SampledRotation);
}

void CarPath::startFollower() {
    // Reset before the routine starts, because follower() reads node_ for its first point.
    node_ = 0;
    point_ = 0;
    follower_ = startRoutine(follower());
}

// The share of the way from the previous node to node n: 5 units into a span of 20 gives 0.25. The
// first node, a missing node or two nodes in one place give 1, which also avoids dividing by zero.
float CarPath::approachFactor(int n) const {
    if (n < 1 || !nodeAt(n - 1) || !nodeAt(n)) return 1.0f;
    Vector3 before = Nodes[n - 1]->transform().position();
    float span = Vector3::distance(before, Nodes[n]->transform().position());
    if (span <= 0) return 1.0f;
    return math::clamp01(Vector3::distance(transform().position(), before) / span);
}

Routine CarPath::follower() {
    enum class Mode { Cruising, Stopping, Accelerating };
    const int lastNode = static_cast<int>(Nodes.size()) - 1;
    bool waited = false;
    for (int k = 0; k < static_cast<int>(points.size());) {
        const Vector3 p = points[k];
        const int n = node_;
        point_ = k;
        Mode mode = Mode::Cruising;
        NodeScript* here = nodeAt(n);
        NodeScript* before = nodeAt(n - 1);
        // A stop node slows the approach to itself, and the node after it speeds up again. Where
        // both hold, slowing down wins.
        if (here && here->StopPoint && here->SmoothStopping) {
            mode = Mode::Stopping;
            OriginalSpeed = speedOf(n);
        } else if (n > 0 && before && before->StopPoint && before->SmoothStopping) {
            mode = Mode::Accelerating;
            OriginalSpeed = speedOf(n);
            setSpeed(n, 2);
        }

        while (Vector3::distance(transform().position(), p) > NodeThreshold) {
            const float dt = time().fixedDeltaTime;
            Vector3 pos = transform().position();
            // Only x and z are driven; y is kept. At speed 10 a step of 0.02 s moves 0.2 units,
            // and moveTowards does not overshoot.
            transform().setPosition(Vector3::moveTowards(pos, {p.x, pos.y, p.z}, dt * speedOf(n)));

            pos = transform().position();
            Vector3 d = points[k] - pos;
            // Standing exactly on the point leaves no direction to look in, so the next point is
            // used if there is one.
            if (d.sqrMagnitude() > 0)
                transform().setRotation(
                    Quaternion::slerp(transform().rotation(), Quaternion::lookRotation(d), dt * RotationSpeed));
            else if (k + 1 < static_cast<int>(points.size()))
                transform().setRotation(Quaternion::slerp(
                    transform().rotation(), Quaternion::lookRotation(points[k + 1] - pos), dt * RotationSpeed));

            const float settled = SingleSpeedForAllNodes ? SingleSpeed : OriginalSpeed;
            if (mode == Mode::Stopping) {
                // From a speed of 10, three quarters of the way gives 2.5. At 0.05 or less the
                // speed is restored and the point counts as reached, since creeping on at almost
                // zero would hardly ever arrive.
                if (speedOf(n) > 0.05f) setSpeed(n, math::lerp(OriginalSpeed, 0.0f, approachFactor(n)));
                else {
                    setSpeed(n, settled);
                    break;
                }
            } else if (mode == Mode::Accelerating) {
                // Pulls away from 2: with an original speed of 10, half way gives 6.
                if (speedOf(n) < OriginalSpeed) setSpeed(n, math::lerp(2.0f, OriginalSpeed, approachFactor(n)));
                else {
                    setSpeed(n, settled);
                    break;
                }
            }
            waited = true;
            co_await WaitFixedStep{};
        }
        // A pull-away that arrives before reaching its speed would keep the part-way speed, and
        // lose more of it on every lap of the route: it is put back as well as a stop's.
        if (mode != Mode::Cruising && speedOf(n) != OriginalSpeed) setSpeed(n, OriginalSpeed);
        ++k;

        for (int i = 0; i <= lastNode; ++i) {
            NodeScript* s = nodeAt(i);
            if (!s) continue;
            // Finds the node that this point completes. Samples inside a curve match no node, so
            // node_ stays put until the curve's end point.
            if (Nodes[i]->transform().position() == p || s->CurveEndPoint == p) {
                // Moves on before any stop wait, and not past the last node, so the next point
                // uses the next node's speed.
                if (node_ < lastNode) ++node_;
                if (s->StopPoint) {
                    waited = true;
                    co_await WaitSeconds{s->StopTime};
                }
                break;
            }
        }

        if (p == points.back() && Repeat) {
            // A route that fits inside the arrival distance would lap without ever waiting.
            if (!waited) co_await WaitFixedStep{};
            // The new routine begins at the first point, and this one ends at once so that two
            // never drive the object together.
            startFollower();
            co_return;
        }
    }
}

const MessageTable* CarPath::messages() const {
    static const MessageTable table = Messages<CarPath>()
                                          .on("stoppaakaikki", &CarPath::stoppaakaikki)
                                          .on("SampleRotation", &CarPath::SampleRotation)
                                          .on("MTSP", &CarPath::MTSP)
                                          .on("ReevaluatePath", &CarPath::ReevaluatePath)
                                          .on("RecalculatePath", &CarPath::RecalculatePath)
                                          .table;
    return &table;
}

} // namespace game
