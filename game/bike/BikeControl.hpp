#pragma once
// The motorbike: engine, gearbox, wheels, drift and the pitch of the visual bodies in wheelies
// and endos. The controls, the rider, the modes and the menus read and write its public fields.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"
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

    // -- driving state --------------------------------------------------------------------------
    float speed = 0;     // body speed in m/s times 3, read as km/h everywhere
    float accelFwd = 0;  // throttle, 0 or 1
    float accelBack = 0; // brake / reverse, 0 or -1
    float accel = 0;
    bool brake = false;
    bool shift = false;  // wheelie intent
    bool shift2 = false; // endo intent
    bool shifting = false;
    float kallistusarvo = 0;
    float kallistusarvo2 = 0;
    float Wheelie = 0;
    float Endo = 0;
    float flipRotate = 0;
    float MotorRotation = 0;
    float keulakulma = -24;
    bool grounded = true;
    bool crash = false;
    float slip = 0;
    int suttaa = 0;
    int currentGear = 0;
    bool NeutralGear = true;
    float motorRPM = 0, wantedRPM = 0;
    float curTorque = 100;
    float powerShift = 100;
    std::array<float, 22> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f, 1.0f, 0.95f, 0.8f,
                                          0.7f, 0.6f,  0.5f, 0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f,  0.05f};
    float efficiencyTableStep = 250;
    float shiftDelay = 0;
    float shiftTime = 0;
    float Pitch = 0, PitchDelay = 0;
    float w_rotate = 0;
    std::array<WheelComponent, 2> wheels{};
    std::array<engine::SceneObject*, 4> Particle{};
    engine::RigidBody* myRigidbody = nullptr;
    engine::Quaternion deltaRotation1, deltaRotation2;

    // -- performance values: the stored base values as the bike is built (game/progress/BikeBuild) -
    int acc = 50;
    int speedarvo = 60, maxspeed = 10;
    int wheeliearvo = 50;
    int endoarvo = 50;
    int grip = 100;
    float omastiffness = 1.2f;

    // -- ride and score state -------------------------------------------------------------------
    int maa = 0, mopo = 0;
    int coins = 0;
    int coinskerroin = 1, expkerroin = 1;
    float mytime = 0, mytime2 = 0;
    float suttauslaskuri = 0, suttauslaskuri2 = 0;
    int driftauskerroin = 1;
    float suttauslopetuslaskuri = 0;
    int suttas = 0;
    int eturengasoliylhaal = 0, takaengasoliylhaal = 0;
    int roundcoins = 0, roundtrick = 0;
    float roundwheelie = 0, roundendo = 0, rounddrifting = 0;
    float myrecord = 0, myrecord2 = 0;
    float totalwheelies = 0;
    int driftausmeterrecord = 0;
    int comborecord = 0;
    float haastetimer = 0;
    int howmanytrick = 0;
    int stunt = 0;
    int randomstunt = 0;
    int mytime4 = 0;
    int laskeetemppua = 0, temppukeskenlaskuri = 0;
    std::string temppustring;
    int tailsoi = 0, mykillertimer = 0;
    int paukkui = 0;
    float paukkuitimer = 0;
    int olipaussil = 0;
    float paussitimer = 0, wheelieoli = 0;
    int ready = 0;
    // Ours, for whoever watches the ride: set when the level's target was met, and kept even if
    // the rider falls later on (the clock runs on after a win).
    bool levelComplete = false;
    // Ours: the heading the bike rides the track at (degrees about Y, set at start) and how many
    // times the player has put it back upright this ride.
    float rideYaw = 0;
    int resets = 0;
    // Ours: the level clock -- its count down, "Time left:" and the fall when it runs out. A mode
    // whose ride has no time limit turns it off; it also stands still while a tutorial card is up.
    bool levelClock = true;
    int keulii = 0;
    engine::SceneObject* lightoff = nullptr;

    // -- scene references, found at start and by findparts2 -------------------------------------
    engine::Ref<engine::SceneObject> cameraa;
    engine::Ref<engine::Text> cointext, combotext, tracktargettext1, tracktargettext2, currentwheelie;
    engine::Ref<engine::Slider> speedslider, angleslidervalue;
    engine::Ref<engine::SceneObject> angleslider;
    engine::Ref<engine::UiImage> anglesliderchildcolor;
    engine::Ref<engine::SceneObject> stuntparentnew, bikespawn, sound1;
    engine::Ref<engine::SceneObject> playerr;
    engine::Ref<engine::SceneObject> stuntosa1, stuntosa2, stuntosa3, stuntosa4, stuntosa5, stuntosa5b, stuntosa6,
        stuntosa7, stuntosa7b, stuntosa8, stuntosa10kasi2, stuntosa11, stuntosa12;
    engine::Ref<engine::SceneObject> lefthandle, righthandle, takajalkatappi1, takajalkatappi2, takapenkkipaikka, tuli;
    engine::Ref<engine::SceneObject> wheelbackkii, mymain2, wheelbackkipaikka;
    // Set on the object; cleartext empties it.
    engine::Ref<engine::Text> landingtext;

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
    void startFindparts2() { startRoutine(findparts2()); }
    void crashRider();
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
