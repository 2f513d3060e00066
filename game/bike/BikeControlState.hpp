#pragma once
// The motorbike controller's state, grouped by who writes it. The controls, the level and mode,
// the pause, the rider's fall and the garage each write their own record; what the controller
// works out for itself (BikeDrive, BikeStunts, BikeBody) the rest of the game only reads.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"
#include "game/bike/BikeSettings.hpp"

namespace engine {
class RigidBody;
class SceneObject;
class Slider;
class Text;
class UiImage;
} // namespace engine

namespace game {

// What the rider's controls set: the keys, the on-screen buttons, the device tilt, the autopilot.
struct BikeInput {
    float accelFwd = 0;  // throttle, 0 or 1
    float accelBack = 0; // brake / reverse, 0 or -1
    // Wheelie and endo intent: the buttons set them, and the tilt sets them again each step.
    bool shift = false;
    bool shift2 = false;
    float kallistusarvo = 0;  // tilt: back pulls a wheelie, forward pushes an endo
    float kallistusarvo2 = 0; // drift lean; set on the object
};

// What the level or the mode sets before and during the ride: which level and bike, its clock,
// its pay rates and how forgiving the wheelie is.
struct BikeLevel {
    int maa = 0, mopo = 0; // level and bike number
    int coinskerroin = 1, expkerroin = 1;
    float haastetimer = 0; // seconds left on the level clock
    // The level clock -- its count down, "Time left:" and the fall when it runs out. A mode whose
    // ride has no time limit turns it off; it also stands still while a tutorial card is up.
    bool levelClock = true;
    int keulii = 0; // while 0 the wheelie falls back when no input is held
    engine::SceneObject* lightoff = nullptr;
};

// Whether the bike is live: the start-up routine, the pause, the rider's fall and the level end
// set these, and the controller holds back while they say so.
struct BikeLive {
    int ready = 0;      // the bike is live
    bool crash = false; // the rider has fallen
    int olipaussil = 0; // just back from the pause; its grace runs paussitimer steps
    float paussitimer = 0;
    float wheelieoli = 0; // the wheelie the pause put aside
};

// The bike's performance values as built, read from the store at start.
struct BikePerformance {
    int acc = 50;
    int speedarvo = 60, maxspeed = 10;
    int wheeliearvo = 50;
    int endoarvo = 50;
    int grip = 100;
    float omastiffness = 1.2f;
};

// The ride as the physics step works it out: speed, pitch, gearbox, engine, slip.
struct BikeDrive {
    float speed = 0; // body speed in m/s times 3, read as km/h everywhere
    float accel = 0; // the throttle, or the brake when there is no throttle
    bool brake = false;
    bool shifting = false;
    float Wheelie = 0;
    float Endo = 0;
    float flipRotate = 0;
    float MotorRotation = 0;
    float keulakulma = -24;
    bool grounded = true;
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
    engine::Quaternion deltaRotation1, deltaRotation2;
    // The heading the bike rides the track at (degrees about Y, set at start) and how many times
    // the player has put it back upright this ride.
    float rideYaw = 0;
    int resets = 0;
};

// The score the HUD shows: the bike pays into it, and the modes pay their rewards into it and
// break the combo when their own trick rules say so.
struct BikeScore {
    int coins = 0;        // the balance, as the store holds it
    int howmanytrick = 0; // tricks in the current combo
};

// Stunt metres, records, the trick sequence and the backfire, as the controller keeps them.
struct BikeStunts {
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
    int stunt = 0;
    int randomstunt = 0;
    int mytime4 = 0;
    int laskeetemppua = 0, temppukeskenlaskuri = 0;
    std::string temppustring;
    int tailsoi = 0, mykillertimer = 0;
    int paukkui = 0;
    float paukkuitimer = 0;
    // Set when the level's target was met, and kept even if the rider falls later on (the clock
    // runs on after a win).
    bool levelComplete = false;
};

// What the controller builds at creation: its wheels, their dust and the body it drives.
struct BikeBody {
    std::array<WheelComponent, 2> wheels{};
    std::array<engine::SceneObject*, 4> Particle{};
    engine::RigidBody* myRigidbody = nullptr;
};

// When the controller's rules are checked: after each physics step, and after a reset.
enum class BikeCheck { AfterStep, AfterReset };

// The controller's invariants, all in one place. Returns the first one broken, in words, or an
// empty view when all hold. The controller checks them itself after each step and each reset.
// angularSpeed is the body's turning rate (radians per second).
std::string_view brokenBikeRule(BikeCheck when, const BikeDrive& drive, const BikeSetting& setting, float angularSpeed);

// What the controller finds in the scene and on its own template at start: the HUD's texts and
// sliders, the rider's parts its stunts pose, the camera and the sound player. Only the controller
// and its HUD set them.
struct BikeSceneRefs {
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
};

} // namespace game
