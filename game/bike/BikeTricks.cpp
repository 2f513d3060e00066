// Tricks: the player taps a short sequence on the five trick buttons during a wheelie or an
// endo; a known one switches the rider's animator off and bends his bones into a pose, and a
// pose held to the end pays and grows the combo. Also the exhaust backfire.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/Animator.hpp"
#include "engine/anim/IK.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

// The trick buttons' colours (waiting, missed) come from the player's HudPalette.

using Bone = engine::Ref<engine::SceneObject> BikeSceneRefs::*;

enum class Goal { Rotation, LocalPosition, WorldPosition };

// One line of a pose: a bone turned toward Euler angles, its local position moved, or its world
// position moved toward a point of the bike plus an offset.
struct PoseGoal {
    Bone bone;
    Goal goal;
    Vector3 value;
    Bone toward = nullptr;
};

struct Trick {
    std::string_view sequence;
    bool flatOnly; // only while the rear wheel is down (Endo > -1)
    int coins;
    const PoseGoal* pose;
    int goals;
    bool handsToGrips;
};

using C = BikeSceneRefs;

// "Hands to grips", which most of the whole-body poses end with.
const PoseGoal kHandsToGrips[] = {
    {&C::stuntosa7, Goal::WorldPosition, {0, 0.05f, 0}, &C::lefthandle},
    {&C::stuntosa7b, Goal::WorldPosition, {0, 0.05f, 0}, &C::righthandle},
};

const PoseGoal kLegsWideOpen[] = {
    {&C::stuntosa1, Goal::Rotation, {0, 100, -144}},
    {&C::stuntosa2, Goal::Rotation, {-65, 0, 0}},
    {&C::stuntosa3, Goal::Rotation, {0, -100, -130}},
    {&C::stuntosa4, Goal::Rotation, {90, 0, 0}},
};
const PoseGoal kHandUp[] = {
    {&C::stuntosa5, Goal::Rotation, {88, -18, -90}},
    {&C::stuntosa6, Goal::Rotation, {0, 0, 0}},
    {&C::stuntosa7, Goal::Rotation, {100, 0, 0}},
};
const PoseGoal kSuperman[] = {
    {&C::stuntosa1, Goal::Rotation, {0, 180, 60}},
    {&C::stuntosa2, Goal::Rotation, {0, 0, 22}},
    {&C::stuntosa3, Goal::Rotation, {0, -189, 60}},
    {&C::stuntosa4, Goal::Rotation, {0, 0, 45}},
};
const PoseGoal kLegsOnBar[] = {
    {&C::stuntosa1, Goal::Rotation, {-220, 10, 34}},
    {&C::stuntosa2, Goal::Rotation, {50, 0, 30}},
    {&C::stuntosa3, Goal::Rotation, {0, 200, -155}},
    {&C::stuntosa4, Goal::Rotation, {0, 0, 30}},
};
const PoseGoal kOneKnee[] = {
    {&C::stuntosa8, Goal::Rotation, {-86, 0, 70}},
    {&C::stuntosa3, Goal::Rotation, {-19, 172, 12}},
    {&C::stuntosa8, Goal::LocalPosition, {0.293f, 0.037f, 0.189f}},
    {&C::stuntosa7, Goal::WorldPosition, {0, 0, 0}, &C::lefthandle},
    {&C::stuntosa10kasi2, Goal::WorldPosition, {0, 0, 0}, &C::righthandle},
};
const PoseGoal kSitOnKnees[] = {
    {&C::stuntosa8, Goal::Rotation, {-86, 0, 51}},
    {&C::stuntosa3, Goal::Rotation, {14, 172, -94}},
    {&C::stuntosa4, Goal::Rotation, {0.475f, 7.722f, 131}},
    {&C::stuntosa1, Goal::Rotation, {179, 5.42f, 79}},
    {&C::stuntosa2, Goal::Rotation, {5.04f, -8.37f, 133.5f}},
    {&C::stuntosa5b, Goal::Rotation, {60.7f, 32.8f, 67.67f}},
    {&C::stuntosa5, Goal::Rotation, {-62.3f, -24.03f, 52.67f}},
    {&C::stuntosa8, Goal::LocalPosition, {0.284f, 0.036f, 0.36f}},
};
const PoseGoal kBackFootRest[] = {
    {&C::stuntosa8, Goal::LocalPosition, {0.071f, 0.024f, 0.399f}},
    {&C::stuntosa8, Goal::Rotation, {-93.09f, -10.8f, 88.9f}},
    {&C::stuntosa1, Goal::Rotation, {26, -170.2f, -39.6f}},
    {&C::stuntosa3, Goal::Rotation, {-161.9f, -30, 130.6f}},
    {&C::stuntosa4, Goal::Rotation, {-7.4f, 11.1f, 80.1f}},
    {&C::stuntosa2, Goal::Rotation, {5.04f, -8.37f, 64.5f}},
    {&C::stuntosa5b, Goal::Rotation, {8.7f, 32.8f, 67.67f}},
    {&C::stuntosa5, Goal::Rotation, {-15.3f, -24.03f, 52.67f}},
    {&C::stuntosa11, Goal::WorldPosition, {0, 0, 0}, &C::takajalkatappi2},
    {&C::stuntosa12, Goal::WorldPosition, {0, 0, 0}, &C::takajalkatappi1},
};
const PoseGoal kPassengerStand[] = {
    {&C::stuntosa8, Goal::LocalPosition, {0.088f, 0.039f, 0.7f}},
    {&C::stuntosa8, Goal::Rotation, {-93.09f, -10.8f, 70.4f}},
    {&C::stuntosa1, Goal::Rotation, {23.9f, -189.2f, -48.2f}},
    {&C::stuntosa3, Goal::Rotation, {-23.6f, 167.5f, -48.4f}},
    {&C::stuntosa4, Goal::Rotation, {-7.4f, 11.1f, 80.1f}},
    {&C::stuntosa2, Goal::Rotation, {5.04f, -8.37f, 81}},
    {&C::stuntosa5b, Goal::Rotation, {8.7f, 32.8f, 67.67f}},
    {&C::stuntosa5, Goal::Rotation, {5, -8.33f, 82.5f}},
    {&C::stuntosa11, Goal::WorldPosition, {0, 0, 0}, &C::takapenkkipaikka},
    {&C::stuntosa12, Goal::WorldPosition, {0, 0, 0}, &C::takapenkkipaikka},
};
const PoseGoal kFlamingo[] = {
    {&C::stuntosa8, Goal::LocalPosition, {0.088f, 0.039f, 0.7f}},
    {&C::stuntosa8, Goal::Rotation, {-93.09f, -10.8f, 70.4f}},
    {&C::stuntosa1, Goal::Rotation, {23.9f, -189.2f, -48.2f}},
    {&C::stuntosa3, Goal::Rotation, {-23.6f, 167.5f, 51.7f}},
    {&C::stuntosa4, Goal::Rotation, {-7.4f, 11.1f, 80.1f}},
    {&C::stuntosa5b, Goal::Rotation, {10, 32.8f, 45}},
    {&C::stuntosa5, Goal::Rotation, {-14, -24.03f, 45}},
    {&C::stuntosa11, Goal::WorldPosition, {0, 0, 0}, &C::takapenkkipaikka},
};

template <size_t N>
constexpr Trick trick(std::string_view seq, bool flatOnly, int coins, const PoseGoal (&p)[N], bool grips) {
    return {seq, flatOnly, coins, p, static_cast<int>(N), grips};
}

// Every sequence ends with button 2, which is what makes a sequence without a match fail.
const Trick kTricks[] = {
    trick("1032", false, 70, kLegsWideOpen, false), // Legs wide open
    trick("32", false, 40, kHandUp, false),         // Hand up
    trick("43012", true, 90, kSuperman, false),     // Superman
    trick("3012", false, 70, kLegsOnBar, false),    // Legs on bar
    trick("412", true, 70, kOneKnee, false),        // One knee
    trick("342", true, 50, kSitOnKnees, true),      // Sit on knees
    trick("02", true, 60, kBackFootRest, true),     // Back foot rest
    trick("12", true, 60, kPassengerStand, true),   // Passenger stand
    trick("132", true, 60, kFlamingo, true),        // Flamingo
};
constexpr int kTrickCount = static_cast<int>(std::size(kTricks));

// Spherical interpolation of two vectors: the direction turns by the share of the angle between
// them and the length goes linearly, as a bone swinging about the origin would.
Vector3 slerpVector(Vector3 a, Vector3 b, float t) {
    t = engine::math::clamp01(t);
    const float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return Vector3::lerp(a, b, t);
    const Vector3 da = a * (1 / la), db = b * (1 / lb);
    const float cosAngle = engine::math::clamp(Vector3::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float length = la + (lb - la) * t;
    if (angle < 1e-5f) return Vector3::lerp(a, b, t);
    Vector3 axis = Vector3::cross(da, db);
    if (axis.magnitude() < 1e-6f) {
        // Opposite directions: any axis across them will do.
        axis = Vector3::cross(da, std::fabs(da.x) < 0.9f ? Vector3::right() : Vector3::up());
    }
    const Vector3 dir = Quaternion::angleAxis(angle * t * 57.29578f, axis) * da;
    return dir * length;
}

engine::Transform* boneOf(const BikeControl& b, Bone bone) {
    if (!bone) return nullptr;
    engine::SceneObject* o = (b.found().*bone).get();
    return o ? &o->transform() : nullptr;
}

// -- from the trick rig's bone frames to ours ---------------------------------------------------
//
// The pose angles were made on a rig whose bones carry their own axes: every limb bone's X runs
// along the bone to the next joint and its Z is the joint's hinge (a positive Z turn folds the
// knee), the pelvis's thighs hang from a frame whose X runs down the body, and the arms hang from
// shoulder frames. Our bones have no such axes: they rest in the body's axes (X right, Y up, Z
// forward) with their limbs drawn out to wherever the next joint sits. So a pose angle is not a
// local rotation of ours; it is turned into one as
//
//     ours = parentFrame * euler(angles) * inverse(boneFrame)
//
// where boneFrame is the rig bone's axes in our bone's space and parentFrame the rig parent's
// axes in our parent bone's space. Everything the nine poses need is in this block.

// A frame from the direction its X runs along and a hint for its Z (made square to X).
Quaternion frameAlong(Vector3 along, Vector3 zHint) {
    const Vector3 x = along.normalized();
    const Vector3 z = (zHint - x * Vector3::dot(zHint, x)).normalized();
    const Vector3 y = Vector3::cross(z, x);
    return Quaternion::lookRotation(z, y);
}

// The rig's axes in our body's terms.
const Vector3 kRight{1, 0, 0}, kLeft{-1, 0, 0}, kUp{0, 1, 0}, kDown{0, -1, 0}, kForward{0, 0, 1}, kBack{0, 0, -1};
Quaternion axes(Vector3 x, Vector3 y) { return Quaternion::lookRotation(Vector3::cross(x, y), y); }

// The thighs' frame in our pelvis: while the rider sits, X down the body, Y to the back, Z to the
// right, tipped back 40 degrees about the hips as a seated pelvis is (our pelvis sits upright).
// The whole-body poses set the rig's pelvis first, and on that pelvis the thighs hang from a frame
// turned half a turn about the hips (X up, Y forward), so there the other one applies.
Quaternion thighParentSeated() { return Quaternion::angleAxis(-40, kRight) * axes(kDown, kBack); }
Quaternion thighParentTurned() { return axes(kUp, kForward); }

// The rig's pelvis is upright at (-90, 0, 90) in its root, whose X is forward, Y right and Z up:
// that root in our body is what puts the pelvis upright at those angles.
Quaternion pelvisFrame() { return axes(kDown, kBack); }
Quaternion pelvisParent() { return pelvisFrame() * Quaternion::inverse(Quaternion::euler(-90, 0, 90)); }
// Positions in the rig's root: X forward, Y right, Z up.
Vector3 pelvisOffset(Vector3 rig) { return kForward * rig.x + kRight * rig.y + kUp * rig.z; }

// The shoulders' frames in our spine: X forward, Z down on the left and up on the right (each
// side the other's mirror image), so the arms' hinges turn the same way on both sides.
Quaternion shoulderFrame(bool left) { return left ? axes(kForward, kLeft) : axes(kForward, kRight); }

// Where the next joint sits in a bone's space: the named child bone's place.
Vector3 nextJoint(const engine::Transform& bone, std::string_view child) {
    if (const engine::Transform* c = bone.find(child)) return c->localPosition();
    return kDown;
}

struct RigFrames {
    Quaternion parent, bone;
};

// The two frames of one of our bones for a pose; false when it is not one the poses turn.
bool rigFrames(const BikeControl& b, Bone bone, bool pelvisTurned, const Vector3 (&feet)[2], Vector3 hand,
               RigFrames& out) {
    using C = BikeSceneRefs;
    engine::Transform* t = boneOf(b, bone);
    if (!t) return false;
    const Quaternion thighParent = pelvisTurned ? thighParentTurned() : thighParentSeated();
    auto thigh = [&](Bone calfBone, std::string_view calf) {
        engine::Transform* c = boneOf(b, calfBone);
        return frameAlong(c ? c->localPosition() : nextJoint(*t, calf), kRight);
    };
    auto calf = [&](bool left) { return frameAlong(feet[left ? 1 : 0], kRight); };
    if (bone == &C::stuntosa8) {
        out = {pelvisParent(), pelvisFrame()};
    } else if (bone == &C::stuntosa1 || bone == &C::stuntosa3) {
        const bool left = bone == &C::stuntosa3;
        out = {thighParent, thigh(left ? &C::stuntosa4 : &C::stuntosa2, left ? " L Calf" : " R Calf")};
    } else if (bone == &C::stuntosa2 || bone == &C::stuntosa4) {
        const bool left = bone == &C::stuntosa4;
        // The knee sits where the thigh ends, so the thigh's frame runs along this bone's place.
        out = {frameAlong(t->localPosition(), kRight), calf(left)};
    } else if (bone == &C::stuntosa5 || bone == &C::stuntosa5b) {
        const bool left = bone == &C::stuntosa5;
        out = {shoulderFrame(left), frameAlong(nextJoint(*t, left ? " L ForeArm" : " R ForeArm"), left ? kDown : kUp)};
    } else if (bone == &C::stuntosa6) {
        out = {frameAlong(t->localPosition(), kDown), frameAlong(hand, kDown)};
    } else if (bone == &C::stuntosa7) {
        // The hand rests in line with the forearm: it shares the forearm's frame.
        const Quaternion f = frameAlong(hand, kDown);
        out = {f, f};
    } else {
        return false;
    }
    return true;
}

// The upper bone of the limb a hand or foot ends.
Bone limbOf(Bone end) {
    using C = BikeSceneRefs;
    if (end == &C::stuntosa7) return &C::stuntosa5;
    if (end == &C::stuntosa7b || end == &C::stuntosa10kasi2) return &C::stuntosa5b;
    if (end == &C::stuntosa11) return &C::stuntosa1;
    if (end == &C::stuntosa12) return &C::stuntosa3;
    return nullptr;
}

// A pose angle as a local rotation of our bone.
Quaternion ourRotation(const RigFrames& f, Vector3 angles) {
    return f.parent * Quaternion::euler(angles) * Quaternion::inverse(f.bone);
}

} // namespace

void BikeControl::setRiderAnimator(bool on) {
    engine::Animator* a = riderAnimator_.get();
    if (!a || a->enabled() == on) return;
    // A trick takes the bones over from the pose the animation has now, drawn or not.
    if (!on) a->poseNow();
    a->setEnabled(on);
}

// -- sequence input -------------------------------------------------------------------------------

void BikeControl::createstunt() {
    hud_.showTrickButtons(true);
    stunts_.temppustring.clear();
}

void BikeControl::createstuntnew(const std::string& numbersz) {
    stunts_.temppustring += numbersz;
    stunts_.laskeetemppua = 1;
    stunts_.temppukeskenlaskuri = 0;
    setRiderAnimator(false);

    int chosen = -1;
    for (int i = 0; i < kTrickCount; ++i)
        if (stunts_.temppustring == kTricks[i].sequence && (!kTricks[i].flatOnly || drive_.Endo > -1)) {
            chosen = i;
            break;
        }
    if (chosen >= 0) {
        stunts_.randomstunt = chosen;
        stunts_.stunt = 1;
        hud_.showTrickButtons(false);
    } else if (stunts_.temppustring.find('2') != std::string::npos) {
        stunts_.temppustring.clear();
        hud_.trickButtonsMissed();
    }
    if (stunts_.temppustring.size() > 5) stunts_.temppustring.clear();
    stunts_.mytime4 = 0;
}

void BikeControl::trickTimeout() {
    if (stunts_.laskeetemppua != 1) return;
    if (++stunts_.temppukeskenlaskuri > 50) {
        hud_.trickButtonsIdle();
        stunts_.temppustring.clear();
        stunts_.laskeetemppua = 0;
        stunts_.temppukeskenlaskuri = 0;
    }
}

// -- poses ----------------------------------------------------------------------------------------

void BikeControl::trickPose() {
    if (stunts_.stunt != 1) return;
    ++stunts_.mytime4;
    applyPose(stunts_.randomstunt);
    if (stunts_.mytime4 > 100) {
        stunts_.stunt = 0;
        stunts_.mytime4 = 0;
        tekiuuenstuntin();
    }
}

void BikeControl::applyPose(int index) {
    if (index < 0 || index >= kTrickCount) return;
    const Trick& t = kTricks[index];
    // The two arm-and-leg tricks ease in linearly; the whole-body ones turn along the arc.
    const bool linear = index == 0 || index == 1;
    const int grips = t.handsToGrips ? static_cast<int>(std::size(kHandsToGrips)) : 0;
    bool pelvisTurned = false, pelvisPlaced = false;
    for (int g = 0; g < t.goals; ++g) {
        if (t.pose[g].bone != &BikeSceneRefs::stuntosa8) continue;
        pelvisTurned = true;
        pelvisPlaced = pelvisPlaced || t.pose[g].goal == Goal::LocalPosition;
    }
    // How far the foot that falls furthest short of its goal still has to go, this step.
    Vector3 footShort = Vector3::zero();
    if (!poseSeatKnown_) {
        // The first pose meets the rider as built: remember where his joints sit before any pose
        // moves a hand or a foot off its bone.
        auto rest = [this](Bone bone, Vector3 fallback) {
            engine::Transform* t = boneOf(*this, bone);
            return t ? t->localPosition() : fallback;
        };
        poseSeat_ = rest(&BikeSceneRefs::stuntosa8, Vector3::zero());
        poseFeet_[0] = rest(&BikeSceneRefs::stuntosa11, kDown);
        poseFeet_[1] = rest(&BikeSceneRefs::stuntosa12, kDown);
        poseHand_ = rest(&BikeSceneRefs::stuntosa7, kForward);
        poseSeatKnown_ = true;
    }
    for (int g = 0; g < t.goals + grips; ++g) {
        const PoseGoal& p = g < t.goals ? t.pose[g] : kHandsToGrips[g - t.goals];
        engine::Transform* bone = boneOf(*this, p.bone);
        if (!bone) continue;
        switch (p.goal) {
        case Goal::Rotation: {
            RigFrames frames;
            if (!rigFrames(*this, p.bone, pelvisTurned, poseFeet_, poseHand_, frames)) break;
            const Quaternion target = ourRotation(frames, p.value);
            bone->setLocalRotation(linear ? Quaternion::lerp(bone->localRotation(), target, 0.1f)
                                          : Quaternion::slerp(bone->localRotation(), target, 0.1f));
            break;
        }
        case Goal::LocalPosition:
            bone->setLocalPosition(slerpVector(bone->localPosition(), poseSeat_ + pelvisOffset(p.value), 0.1f));
            break;
        case Goal::WorldPosition:
            if (engine::Transform* point = boneOf(*this, p.toward)) {
                // The share of the way a tenth-per-step ease has covered by this step: the limb's
                // own turns above pull the hand or foot back each step, so it is reached for
                // from where they leave it rather than stepped a tenth from there.
                const float share = 1 - std::pow(0.9f, static_cast<float>(std::max(stunts_.mytime4, 1)));
                const Vector3 to = slerpVector(bone->position(), point->position() + p.value, share);
                // Our limbs are solid: the hand or foot is reached for by bending the two bones
                // above it in the plane they already bend in, rather than pulled off its wrist or
                // ankle.
                // A rig whose hand or foot does not hang from its limb's two bones gets the bone
                // itself moved.
                engine::Transform* lower = bone->parent();
                engine::Transform* upper = lower ? lower->parent() : nullptr;
                engine::Transform* limb = boneOf(*this, limbOf(p.bone));
                engine::TwoBoneGoal reach;
                reach.position = to;
                if (!upper || upper != limb || !engine::solveTwoBoneIK(*upper, *lower, *bone, reach))
                    bone->setPosition(to);
                if (p.bone == &BikeSceneRefs::stuntosa11 || p.bone == &BikeSceneRefs::stuntosa12) {
                    const Vector3 shortBy = to - bone->position();
                    if (shortBy.sqrMagnitude() > footShort.sqrMagnitude()) footShort = shortBy;
                }
            }
            break;
        }
        // The rig's pelvis heights were made for longer legs than our rider's: where a pose puts
        // the feet on a point of the bike and its pelvis stands higher than the legs reach, the
        // pelvis comes down (or along) by what the feet lack, before the hands take the grips.
        if (g == t.goals - 1 && pelvisPlaced && footShort.sqrMagnitude() > 1e-6f)
            if (engine::Transform* pelvis = boneOf(*this, &BikeSceneRefs::stuntosa8))
                pelvis->setPosition(pelvis->position() + footShort);
    }
}

// -- completion -----------------------------------------------------------------------------------

void BikeControl::tekiuuenstuntin() {
    stunts_.temppustring.clear();
    stunts_.laskeetemppua = 0;
    stunts_.temppukeskenlaskuri = 0;
    if (!live.crash) setRiderAnimator(true);

    const int base =
        stunts_.randomstunt >= 0 && stunts_.randomstunt < kTrickCount ? kTricks[stunts_.randomstunt].coins : 0;
    // Each trick already in the combo adds five (times the multiplier) to the next one.
    const int amount = engine::addSaturating(
        engine::mulSaturating(engine::mulSaturating(score.howmanytrick, level.coinskerroin), 5), base);
    pay(amount, static_cast<float>(amount));

    stunts_.roundtrick += 1;
    if (score.howmanytrick < 99999) ++score.howmanytrick;
    if (score.howmanytrick > stunts_.comborecord) {
        stunts_.comborecord = score.howmanytrick;
        prefs().setInt("combo", stunts_.comborecord);
        showRecordMarker("spawnennatysdrifting");
    }
    hud_.showCombo();
    hud_.trickButtonsIdle();
    hud_.showCoins();
}

// -- backfire -------------------------------------------------------------------------------------

namespace {
// The flame's crackle comes from its own player beside "sound1", so it sounds over the bang.
void crackle(engine::Scene& scene) {
    if (engine::SceneObject* fire = scene.find("sound5")) fire->sendMessage("soitafire");
}
} // namespace

void BikeControl::paukkuu() {
    if (!(drive_.speed > 20 && drive_.motorRPM > 3000 && stunts_.paukkui == 0)) return;
    stunts_.paukkui = 1;
    showFlame();
    playSound("soitapauke");
    crackle(scene());
}

void BikeControl::paukkuuturbo() {
    stunts_.paukkui = 1;
    showFlame();
    crackle(scene());
}

} // namespace game
