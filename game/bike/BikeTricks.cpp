// Tricks: the player taps a short sequence on the five trick buttons during a wheelie or an
// endo; a known one switches the rider's animator off and bends his bones into a pose, and a
// pose held to the end pays and grows the combo. Also the exhaust backfire.
#include <cmath>
#include <string_view>

#include "engine/anim/Animator.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

// The trick buttons' colours (waiting, missed) come from the player's HudPalette.

using Bone = engine::Ref<engine::SceneObject> BikeControl::*;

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

using C = BikeControl;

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
    engine::SceneObject* o = (b.*bone).get();
    return o ? &o->transform() : nullptr;
}

} // namespace

void BikeControl::showTrickButtons(bool shown) {
    for (const auto& b : trickButtons_)
        if (engine::SceneObject* o = b.get(); o && o->activeSelf() != shown) o->setActive(shown);
}

void BikeControl::colourTrickButtons(const engine::Color& c) {
    for (const auto& i : trickImages_)
        if (engine::UiImage* image = i.get()) image->color = c;
}

void BikeControl::setRiderAnimator(bool on) {
    if (engine::Animator* a = riderAnimator_.get(); a && a->enabled() != on) a->setEnabled(on);
}

// -- sequence input -------------------------------------------------------------------------------

void BikeControl::createstunt() {
    showTrickButtons(true);
    temppustring.clear();
}

void BikeControl::createstuntnew(const std::string& numbersz) {
    temppustring += numbersz;
    laskeetemppua = 1;
    temppukeskenlaskuri = 0;
    setRiderAnimator(false);

    int chosen = -1;
    for (int i = 0; i < kTrickCount; ++i)
        if (temppustring == kTricks[i].sequence && (!kTricks[i].flatOnly || Endo > -1)) {
            chosen = i;
            break;
        }
    if (chosen >= 0) {
        randomstunt = chosen;
        stunt = 1;
        showTrickButtons(false);
    } else if (temppustring.find('2') != std::string::npos) {
        temppustring.clear();
        colourTrickButtons(palette_->trickMissed);
    }
    if (temppustring.size() > 5) temppustring.clear();
    mytime4 = 0;
}

void BikeControl::trickTimeout() {
    if (laskeetemppua != 1) return;
    if (++temppukeskenlaskuri > 50) {
        colourTrickButtons(palette_->trickIdle);
        temppustring.clear();
        laskeetemppua = 0;
        temppukeskenlaskuri = 0;
    }
}

// -- poses ----------------------------------------------------------------------------------------

void BikeControl::trickPose() {
    if (stunt != 1) return;
    ++mytime4;
    applyPose(randomstunt);
    if (mytime4 > 100) {
        stunt = 0;
        mytime4 = 0;
        tekiuuenstuntin();
    }
}

void BikeControl::applyPose(int index) {
    if (index < 0 || index >= kTrickCount) return;
    const Trick& t = kTricks[index];
    // The two arm-and-leg tricks ease in linearly; the whole-body ones turn along the arc.
    const bool linear = index == 0 || index == 1;
    const int grips = t.handsToGrips ? static_cast<int>(std::size(kHandsToGrips)) : 0;
    for (int g = 0; g < t.goals + grips; ++g) {
        const PoseGoal& p = g < t.goals ? t.pose[g] : kHandsToGrips[g - t.goals];
        engine::Transform* bone = boneOf(*this, p.bone);
        if (!bone) continue;
        switch (p.goal) {
        case Goal::Rotation: {
            const Quaternion target = Quaternion::euler(p.value);
            bone->setLocalRotation(linear ? Quaternion::lerp(bone->localRotation(), target, 0.1f)
                                          : Quaternion::slerp(bone->localRotation(), target, 0.1f));
            break;
        }
        case Goal::LocalPosition:
            bone->setLocalPosition(slerpVector(bone->localPosition(), p.value, 0.1f));
            break;
        case Goal::WorldPosition:
            if (engine::Transform* point = boneOf(*this, p.toward))
                bone->setPosition(slerpVector(bone->position(), point->position() + p.value, 0.1f));
            break;
        }
    }
}

// -- completion -----------------------------------------------------------------------------------

void BikeControl::tekiuuenstuntin() {
    temppustring.clear();
    laskeetemppua = 0;
    temppukeskenlaskuri = 0;
    if (!crash) setRiderAnimator(true);

    const int base = randomstunt >= 0 && randomstunt < kTrickCount ? kTricks[randomstunt].coins : 0;
    // Each trick already in the combo adds five (times the multiplier) to the next one.
    const int amount = engine::addSaturating(engine::mulSaturating(engine::mulSaturating(howmanytrick, coinskerroin), 5), base);
    pay(amount, static_cast<float>(amount));

    roundtrick += 1;
    if (howmanytrick < 99999) ++howmanytrick;
    if (howmanytrick > comborecord) {
        comborecord = howmanytrick;
        prefs().setInt("combo", comborecord);
        showRecordMarker("spawnennatysdrifting");
    }
    showCombo();
    colourTrickButtons(palette_->trickIdle);
    showCoins();
}

// -- backfire -------------------------------------------------------------------------------------

void BikeControl::paukkuu() {
    if (!(speed > 20 && motorRPM > 3000 && paukkui == 0)) return;
    paukkui = 1;
    showFlame();
    playSound("soitapauke");
}

void BikeControl::paukkuuturbo() {
    paukkui = 1;
    showFlame();
}

} // namespace game
