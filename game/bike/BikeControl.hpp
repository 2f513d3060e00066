#pragma once
// The motorbike: engine, gearbox, wheels, drift and the pitch of the visual bodies in wheelies
// and endos. Its state is grouped by who writes it (BikeControlState.hpp).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"
#include "game/bike/BikeControlState.hpp"
#include "game/bike/BikeHud.hpp"
#include "game/bike/BikeSettings.hpp"

namespace engine {
class AudioSource;
class ParticleSystem;
class RigidBody;
class SceneObject;
class Animator;
class Slider;
class Text;
class UiImage;
} // namespace engine

namespace game {

class gyro;

class BikeControl : public engine::Behaviour {
public:
    // -- template settings --------------------------------------------------------------------
    BikeSetting bikeSetting;
    BikeWheels bikeWheels;
    BikeSounds bikeSounds;
    BikeParticles bikeParticles;

    // -- written by others: the controls, the level or mode, the pause and fall, the garage --------
    BikeInput input;
    BikeLevel level;
    BikeLive live;
    BikePerformance performance;
    BikeScore score;

    // -- worked out by the controller; the rest of the game reads them --------------------------
    const BikeDrive& drive() const { return drive_; }
    const BikeStunts& stunts() const { return stunts_; }
    const BikeBody& body() const { return body_; }

    // The pause put the wheelie aside (live.wheelieoli); back from it, the bike takes it up again.
    void resumeWheelie() { drive_.Wheelie = live.wheelieoli; }

    // -- scene references: the controller and its HUD find them at start (and findparts2) -------
    const BikeSceneRefs& found() const { return found_; }

    // -- operations -----------------------------------------------------------------------------
    void laskearvoo();
    WheelComponent SetWheelComponent(engine::Transform* wheel, engine::Transform* axle, bool drive, float maxSteer,
                                     float pos_y);
    engine::Routine findparts2();
    void ShiftUp();
    void ShiftDown();
    engine::Routine cleartext();

    // -- tricks, backfire and the level end -----------------------------------------------------
    void createstunt();
    void createstuntnew(const std::string& numbersz);
    void tekiuuenstuntin();
    void paukkuu();
    void paukkuuturbo();
    void voittiradan();
    // The bike reset: upright on the road where it stands, facing along the track, rider seated.
    // False (nothing done) once the rider is off, while paused or before the bike has a body.
    bool resetUpright();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    const engine::MessageTable* messages() const override;

private:
    // The engine note is the physics step's last part, kept in its own file.
    friend void updateEngineSound(BikeControl& bike);
    // The controller's tests set up a ride in the middle of a stunt through it.
    friend struct BikeControlTestAccess;
    friend class BikeHud; // finds the HUD's texts and sliders into found_
    BikeSceneRefs found_;

    BikeDrive drive_;
    BikeStunts stunts_;
    BikeBody body_;
    // Checks the controller's invariants (brokenBikeRule) and says once in the log when one breaks.
    void checkRules(BikeCheck when);
    bool ruleBroken_ = false;

    void startFindparts2() { startRoutine(findparts2()); }
    void crashRider();
    // The physics step's three parts, in the order it runs them.
    void clocksAndTricks(const engine::Vector3& forward);
    void leanAndSpeed(const engine::Vector3& forward);
    void engineAndWheels();
    void tiltIntent();
    void wheelStep(int index, float& feedbackSum, int& feedbackCount);
    void driftState(int index, float sidewaysSlip);
    void groundFeedback(int index, float sidewaysSlip, const engine::SceneObject& ground);
    void spawnDust(int index);
    void pitchUpdate(float t);
    engine::SceneObject* findOwnOrScene(std::string_view name) const;

    // Stunt scoring (BikeScoring.cpp).
    void measureWheelie();
    void measureEndo();
    void showDriftMeters();
    void payDrift();
    void pay(int paid, float shown);
    void showFloatingCoins(float amount);
    void showRecordMarker(std::string_view marker);
    void playSound(std::string_view clip);

    // Tricks (BikeTricks.cpp).
    void trickTimeout();
    void trickPose();
    void applyPose(int trick);
    // The pelvis's seated place, which the whole-body poses' pelvis positions are measured from,
    // and where the feet (right, left) and the left hand sit on their bones before any pose moves
    // them: the limbs' frames run along these.
    engine::Vector3 poseSeat_, poseFeet_[2], poseHand_;
    bool poseSeatKnown_ = false;
    void setRiderAnimator(bool on);
    void showFlame();
    void startCleartext() { startRoutine(cleartext()); }

    // Level end (BikeLevelEnd.cpp).
    void levelTargets();
    void levelTimeLimit();
    void clearRiderDrift();
    bool tutorialUp() const;
    engine::Ref<engine::SceneObject> tutorialPlace_;

    void engineSound();

    // The HUD's texts, bars and trick buttons: the only part of the bike that knows UI types.
    BikeHud hud_{*this};

    engine::Ref<engine::Animator> riderAnimator_;
    engine::Quaternion steerRest_;
    // Where the bike stood at start: a reset puts it back on this line across the track.
    engine::Vector3 rideStart_;
    engine::Ref<gyro> tilt_;
    std::array<engine::ParticleSystem*, 4> dust_{};
    std::array<engine::AudioSource*, 4> dustSound_{};
    engine::ParticleSystem* flame_ = nullptr;
    engine::Transform* flameHolder_ = nullptr;
};

} // namespace game
