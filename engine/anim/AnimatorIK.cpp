// The animator's IK pass: goals set by game code, solved on the figure's limbs after the pose.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"

namespace engine {

namespace {

// goals_, chains_, goalName and the bone table in solveIK share this index, so the enum values
// must run left foot, right foot, left hand, right hand.
size_t at(IKGoal g) { return static_cast<size_t>(g); }
// Hints are stored in the goal of their limb, so this enum has to follow the same limb order.
size_t at(IKHint h) { return static_cast<size_t>(h); }
// A NaN or infinite weight counts as 0, since clamp alone would let NaN through; 1.7 becomes 1.
float weight(float w) { return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f; }
const char* goalName(size_t i) {
    static const char* names[] = {"left foot", "right foot", "left hand", "right hand"};
    return names[i];
}

} // namespace

void Animator::setIKPosition(IKGoal goal, Vector3 position) {
    Goal& g = goals_[at(goal)];
    g.position = position;
    // A position that is not finite counts as unset, so the solver skips it and the getter falls
    // back to the bone.
    g.hasPosition = position.isFinite();
}

void Animator::setIKRotation(IKGoal goal, Quaternion rotation) {
    Goal& g = goals_[at(goal)];
    g.rotation = rotation;
    g.hasRotation = rotation.isFinite();
}

// Weights last until they are set again, while solveIK clears the goals themselves; a caller with
// a steady weight still has to give the position every pass.
void Animator::setIKPositionWeight(IKGoal goal, float w) { goals_[at(goal)].positionWeight = weight(w); }
void Animator::setIKRotationWeight(IKGoal goal, float w) { goals_[at(goal)].rotationWeight = weight(w); }
float Animator::getIKPositionWeight(IKGoal goal) const { return goals_[at(goal)].positionWeight; }
float Animator::getIKRotationWeight(IKGoal goal) const { return goals_[at(goal)].rotationWeight; }

Vector3 Animator::getIKPosition(IKGoal goal) const {
    const Goal& g = goals_[at(goal)];
    if (g.hasPosition) return g.position;
    // With no goal set, the answer is where the bone is now. The chain is looked up when solveIK
    // first needs this limb, so before that the result is zero.
    const Chain& c = chains_[at(goal)];
    if (SceneObject* end = c.end.get()) return end->transform().position();
    return Vector3::zero();
}

Quaternion Animator::getIKRotation(IKGoal goal) const {
    const Goal& g = goals_[at(goal)];
    if (g.hasRotation) return g.rotation;
    const Chain& c = chains_[at(goal)];
    if (SceneObject* end = c.end.get()) return end->transform().rotation();
    return Quaternion::identity();
}

void Animator::setIKHintPosition(IKHint hint, Vector3 position) {
    Goal& g = goals_[at(hint)];
    g.hint = position;
    g.hasHint = position.isFinite();
}

void Animator::setIKHintPositionWeight(IKHint hint, float w) { goals_[at(hint)].hintWeight = weight(w); }

void Animator::setLookAtPosition(Vector3 position) {
    look_.position = position;
    hasLookPosition_ = position.isFinite();
}

void Animator::setLookAtWeight(float w, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    // There are no eye bones to turn; the head does the looking.
    (void)eyesWeight;
    look_.weight = weight(w);
    look_.bodyWeight = weight(bodyWeight);
    look_.headWeight = weight(headWeight);
    look_.clampWeight = weight(clampWeight);
}

void Animator::setBones(HumanBones b) {
    bones_ = std::move(b);
    // The cached bones belong to the old names; clearing them makes the next solveIK look up the
    // new ones.
    for (auto& c : chains_) c = {};
    headBone_.reset();
    chestBone_.reset();
    lookResolved_ = false;
}

void Animator::addIKListener(const Component& owner, std::function<void(Animator&, int)> fn) {
    // The token ties the callback to its owner's life: solveIK drops the entry once the owner is
    // gone.
    listeners_.push_back({owner.aliveToken(), std::move(fn)});
}

Transform* Animator::chainBone(Ref<SceneObject>& ref, const std::string& name) {
    if (name.empty()) return nullptr;
    Transform* t = resolve(name);
    if (!t) warnOnce("ikbone:" + name, "no IK bone \"" + name + "\"");
    ref.reset(t ? &t->object() : nullptr);
    // Has to happen before the limb is solved, because holdRest records the bone's present
    // rotation as its rest.
    if (t) holdRest(*t);
    return t;
}

// Forgets the targets but leaves the weights as they were.
void Animator::dropGoals() {
    for (Goal& g : goals_) g.hasPosition = g.hasRotation = g.hasHint = false;
    hasLookPosition_ = false;
}

// Runs in a fixed order: receivers and listeners set their goals first, then the four limbs are
// solved, then the look-at. It expects the frame's pose to be on the bones already, since the
// solvers start from the current transforms.
void Animator::solveIK() {
    if (!ikPass) return;
    for (auto& c : object().components())
        if (auto* r = dynamic_cast<AnimatorIKReceiver*>(c.get())) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // A receiver that is not a Behaviour has no live state to test, so it is called
            // regardless.
            if (!b || (b->isLive() && !b->destroyed())) r->onAnimatorIK(0);
        }
    std::erase_if(listeners_, [](const Listener& l) {
        auto alive = l.alive.lock();
        return !alive || !*alive;
    });
    for (size_t i = 0; i < listeners_.size(); ++i) {
        auto alive = listeners_[i].alive.lock();
        // Checked again just before the call, because an earlier callback may have ended this
        // owner since the list was pruned.
        if (alive && *alive) listeners_[i].fn(*this, 0);
    }
    // One of the callbacks may have destroyed this animator.
    if (destroyed()) return;

    const std::string* names[4][3] = {
        {&bones_.leftUpperLeg, &bones_.leftLowerLeg, &bones_.leftFoot},
        {&bones_.rightUpperLeg, &bones_.rightLowerLeg, &bones_.rightFoot},
        {&bones_.leftUpperArm, &bones_.leftLowerArm, &bones_.leftHand},
        {&bones_.rightUpperArm, &bones_.rightLowerArm, &bones_.rightHand},
    };
    for (size_t i = 0; i < 4; ++i) {
        Goal& g = goals_[i];
        bool moves = g.positionWeight > 0.0f && g.hasPosition;
        bool turns = g.rotationWeight > 0.0f && g.hasRotation;
        if (moves || turns) {
            Chain& c = chains_[i];
            // Marked resolved even when a bone is missing, so a failed search is not repeated each
            // frame; setBones and rebind clear the mark.
            if (!c.resolved) {
                chainBone(c.upper, *names[i][0]);
                chainBone(c.lower, *names[i][1]);
                chainBone(c.end, *names[i][2]);
                c.resolved = true;
            }
            SceneObject *u = c.upper.get(), *l = c.lower.get(), *e = c.end.get();
            if (u && l && e) {
                TwoBoneGoal tg;
                // For a goal that only turns the end bone, the position weight of 0 makes the
                // solver leave the upper and lower bones alone.
                tg.position = moves ? g.position : e->transform().position();
                tg.positionWeight = moves ? g.positionWeight : 0.0f;
                if (turns) {
                    tg.rotation = g.rotation;
                    tg.rotationWeight = g.rotationWeight;
                }
                if (g.hasHint && g.hintWeight > 0.0f) {
                    tg.hint = g.hint;
                    tg.hintWeight = g.hintWeight;
                }
                // Indices 0 and 1 are the legs. The bend is given in the animator's space and the
                // solver works in world space, hence the rotation.
                tg.fallbackBend = transform().rotation() * (i < 2 ? bones_.kneeBend : bones_.elbowBend);
                if (!solveTwoBoneIK(u->transform(), l->transform(), e->transform(), tg))
                    warnOnce(std::string("ikdegenerate:") + goalName(i),
                             std::string("the ") + goalName(i) + " chain has a bone of zero length");
            }
        }
        // Goals hold for one pass: next frame an unset goal is the animated pose again.
        g.hasPosition = g.hasRotation = g.hasHint = false;
    }

    if (look_.weight > 0.0f && hasLookPosition_) {
        if (!lookResolved_) {
            chainBone(headBone_, bones_.head);
            if (!bones_.chest.empty()) chainBone(chestBone_, bones_.chest);
            lookResolved_ = true;
        }
        // Without a head bone the chest does not turn either, as the look direction is measured
        // from the head.
        if (SceneObject* h = headBone_.get()) {
            LookAtGoal lg = look_;
            lg.localForward = bones_.headForward;
            SceneObject* chest = chestBone_.get();
            solveLookAt(h->transform(), chest ? &chest->transform() : nullptr, lg);
        }
    }
    hasLookPosition_ = false;
}

} // namespace engine
