/*
 * Runs the animator on a small skeleton inside a harness and checks the resulting bone rotations,
 * state info, events and log lines. A test builds clips and a controller, hands them to a rider or
 * a prop, advances whole frames and then reads the pose. One frame is 0.02 s, so 50 frames make a
 * second, and the expected numbers follow from that. Changes made through the animator are read
 * back only after at least one more frame where the pose is concerned. The later tests add inverse
 * kinematics, where callbacks set goals during the frame and the limbs are bent to meet them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.hpp"
#include "engine/app/Harness.hpp"

using namespace engine;

namespace {

// Hears animation events by name.
struct Listener : Behaviour {
    // The counters show how often an event arrived, and lastValue shows which event it was by the
    // number it carried.
    int footsteps = 0, hops = 0, lastValue = 0;
    void footstep(int v) {
        ++footsteps;
        lastValue = v;
    }
    void hopped() { ++hops; }
    const MessageTable* messages() const override {
        // The table maps event names to member functions. It is static because the caller receives
        // a pointer to it, which has to stay valid after the return.
        static const MessageTable t =
            Messages<Listener>().on("footstep", &Listener::footstep).on("hopped", &Listener::hopped).table;
        return &t;
    }
};

// A small rider: one leg, one arm and a head, under "Player" with the animator.
struct Rider {
    // Owns the scene, so the two raw pointers below are valid only as long as this lives.
    std::unique_ptr<Harness> h;
    Animator* animator = nullptr;
    Listener* listener = nullptr;

    explicit Rider(std::shared_ptr<const AnimatorController> controller) {
        // Built in the constructor body on purpose: the scene callback fills animator and
        // listener. In an initializer list it would run before their nullptr defaults, which would
        // then wipe the pointers.
        h = std::make_unique<Harness>([&](Scene& s) {
            auto* player = s.createObject("Player");
            // The leading space belongs to the bone name. Clips and paths must spell it the same
            // way, or the bone is not found.
            auto* pelvis = s.createObject(" Pelvis", player);
            pelvis->transform().setLocalPosition({0, 1.0f, 0});
            auto* thigh = s.createObject(" R Thigh", pelvis);
            thigh->transform().setLocalPosition({0.1f, 0, 0});
            auto* calf = s.createObject(" R Calf", thigh);
            calf->transform().setLocalPosition({0, -0.45f, 0});
            s.createObject(" R Foot", calf)->transform().setLocalPosition({0, -0.45f, 0});
            auto* spine = s.createObject(" Spine", pelvis);
            spine->transform().setLocalPosition({0, 0.2f, 0});
            auto* upper = s.createObject(" R UpperArm", spine);
            upper->transform().setLocalPosition({0.2f, 0.3f, 0});
            auto* fore = s.createObject(" R ForeArm", upper);
            fore->transform().setLocalPosition({0, -0.3f, 0});
            // The elbow is bent at rest, so the hand does not hang in a straight line below the
            // shoulder.
            fore->transform().setLocalRotation(Quaternion::euler(30, 0, 0));
            // The arm is 0.3 + 0.28 = 0.58 long. A grip farther than that from the upper arm's
            // origin cannot be reached.
            s.createObject(" R Hand", fore)->transform().setLocalPosition({0, -0.28f, 0});
            s.createObject(" Head", spine)->transform().setLocalPosition({0, 0.5f, 0});
            animator = player->addComponent<Animator>(controller);
            listener = player->addComponent<Listener>();
        });
    }
    // The path starts below "Player" and must exist, since the result of find is dereferenced
    // unchecked.
    Transform& bone(const char* path) { return *animator->transform().find(path); }
    Transform& thigh() { return bone(" Pelvis/ R Thigh"); }
    void frames(int n) { h->frames(n); }
};

// A clip holding one bone at a yaw.
std::shared_ptr<AnimationClip> hold(const char* name, const char* bone, float yaw, bool loop = true) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, loop);
    // A single key at time 0 gives the same pose at any time, so tests using this clip can check
    // the yaw without minding how far it has played.
    c->eulerKey(bone, 0.0f, {0, yaw, 0});
    return c;
}

// Turns the forward vector by the bone's local rotation and measures its heading, so the parents'
// rotations do not count. A forward of (1, 0, 0) gives 90, and the result lies between -180 and
// 180. It is a true yaw only while the bone is not pitched straight up or down.
float yawOf(const Transform& t) {
    Vector3 f = t.localRotation() * Vector3::forward();
    return std::atan2(f.x, f.z) * math::Rad2Deg;
}

} // namespace

TEST(Animator, LoopingStateCountsPastOneAndWrapsThePose) {
    auto sweep = std::make_shared<AnimationClip>("sweep", 1.0f, true);
    // Linear tangents make the yaw proportional to time, so half a pass is exactly 45 degrees.
    // Eased tangents would break the 0.2 * 90 = 18 check further down.
    sweep->eulerKey(" R Thigh", 0.0f, {0, 0, 0}, Tangent::Linear);
    sweep->eulerKey(" R Thigh", 1.0f, {0, 90, 0}, Tangent::Linear);
    auto c = std::make_shared<AnimatorController>();
    c->addLayer("Base").addState("ride", sweep);
    Rider r(c);

    r.frames(25); // 0.5 s
    EXPECT_NEAR(r.animator->getCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    EXPECT_NEAR(yawOf(r.thigh()), 45.0f, 0.1f);
    r.frames(35); // 1.2 s
    AnimatorStateInfo info = r.animator->getCurrentStateInfo(0);
    EXPECT_TRUE(info.isName("ride"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    // The time is not wrapped: its whole part counts finished passes and its fraction places the
    // pose.
    EXPECT_NEAR(info.normalizedTime, 1.2f, 1e-3f);
    EXPECT_NEAR(yawOf(r.thigh()), 18.0f, 0.1f); // second pass, 0.2 in
}

TEST(Animator, PlaybackSpeedAndDisablingControlTime) {
    auto c = std::make_shared<AnimatorController>();
    // The last argument is the state's own speed, which multiplies with the animator's: 1 s * 0.25
    // * 2 = 0.5 of the one-second clip.
    c->addLayer("Base").addState("ride", hold("ride", " R Thigh", 30.0f), 2.0f);
    Rider r(c);
    r.animator->speed = 0.25f;
    r.frames(50); // 1 s at speed 0.25 x state speed 2
    EXPECT_NEAR(r.animator->getCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3f);

    // Switched off, the animator leaves the bones to others (a trick pose, the ragdoll).
    r.animator->setEnabled(false);
    r.thigh().setLocalRotation(Quaternion::euler(0, -60, 0));
    r.frames(10);
    EXPECT_NEAR(yawOf(r.thigh()), -60.0f, 0.01f);
    // Time stood still as well, so the ten frames spent switched off are not caught up.
    EXPECT_NEAR(r.animator->getCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    r.animator->setEnabled(true);
    r.frames(1);
    // One frame after being switched on the animator writes the bone again and replaces the pose
    // set from outside.
    EXPECT_NEAR(yawOf(r.thigh()), 30.0f, 0.01f);

    // A paused world freezes animation too.
    r.h->time().timeScale = 0.0f;
    float before = r.animator->getCurrentStateInfo(0).normalizedTime;
    r.frames(10);
    EXPECT_FLOAT_EQ(r.animator->getCurrentStateInfo(0).normalizedTime, before);
}

TEST(Animator, TriggerFiresItsTransitionOnceAndIsConsumed) {
    auto hop = std::make_shared<AnimationClip>("hop", 0.5f, false);
    hop->eulerKey(" R Thigh", 0.0f, {0, 50, 0});
    // An event at time 0 has to fire on entering the state, which makes the hop count equal to the
    // number of entries.
    hop->addEvent(0.0f, "hopped");
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("bunnyHop");
    auto& base = c->addLayer("Base");
    base.addState("ride", hold("ride", " R Thigh", 0.0f));
    base.addState("hop", hop);
    base.addTransition("ride", "hop").when("bunnyHop").fade(0.0f);
    // The way back has no condition, only the exit time. The 60 frames run below are 1.2 s, more
    // than enough for the half-second hop.
    base.addTransition("hop", "ride").after(1.0f).fade(0.0f);
    Rider r(c);

    r.frames(3);
    EXPECT_TRUE(r.animator->getCurrentStateInfo(0).isName("ride"));
    r.animator->setTrigger("bunnyHop");
    // A trigger can be read like a bool: true while it is pending, false once a transition has
    // used it.
    EXPECT_TRUE(r.animator->getBool("bunnyHop"));
    r.frames(2);
    EXPECT_TRUE(r.animator->getCurrentStateInfo(0).isName("hop"));
    EXPECT_FALSE(r.animator->getBool("bunnyHop"));
    EXPECT_NEAR(yawOf(r.thigh()), 50.0f, 0.01f);
    // If the trigger were not consumed, ride would lead straight into hop again and the count
    // would pass 1.
    r.frames(60); // the hop ends by exit time and does not come back on its own
    EXPECT_TRUE(r.animator->getCurrentStateInfo(0).isName("ride"));
    EXPECT_EQ(r.listener->hops, 1);

    // A trigger reset before the step never fires.
    r.animator->setTrigger("bunnyHop");
    r.animator->resetTrigger("bunnyHop");
    r.frames(5);
    EXPECT_TRUE(r.animator->getCurrentStateInfo(0).isName("ride"));
    r.animator->setTrigger("bunnyHop");
    r.frames(2);
    // One more than before, so the trigger that was reset left no hop behind and the fresh one
    // gave exactly one.
    EXPECT_EQ(r.listener->hops, 2);
}

TEST(Animator, ConditionsOnFloatsAndBoolsChooseTheTransition) {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("speed");
    c->addBool("grounded", true);
    auto& base = c->addLayer("Base");
    base.addState("sit", hold("sit", " R Thigh", 0.0f));
    base.addState("ride", hold("ride", " R Thigh", 20.0f));
    base.addState("air", hold("air", " R Thigh", 40.0f));
    // The two speed limits differ on purpose: riding starts above 1.0 and ends below 0.5. A speed
    // of 0.7 lies between them and keeps whichever state is current, as the third step below
    // shows.
    base.addTransition("sit", "ride").greater("speed", 1.0f).when("grounded").fade(0.0f);
    base.addTransition("ride", "sit").less("speed", 0.5f).fade(0.0f);
    // The condition stays true while in the air, and the state must still read "air" on the second
    // airborne step.
    base.addAnyStateTransition("air").whenNot("grounded").fade(0.0f);
    base.addTransition("air", "sit").when("grounded").fade(0.0f);
    Rider r(c);

    struct Step {
        float speed;
        bool grounded;
        const char* state;
    };
    // The order matters, since each step starts from the state the one before left. Landing at
    // speed 0 goes from air to sit, and only then does speed 5 lead on to ride.
    const Step steps[] = {{0.0f, true, "sit"},  {5.0f, true, "ride"}, {0.7f, true, "ride"}, {0.2f, true, "sit"},
                          {5.0f, false, "air"}, {5.0f, false, "air"}, {0.0f, true, "sit"},  {5.0f, true, "ride"}};
    for (auto& s : steps) {
        r.animator->setFloat("speed", s.speed);
        r.animator->setBool("grounded", s.grounded);
        r.frames(2);
        EXPECT_TRUE(r.animator->getCurrentStateInfo(0).isName(s.state))
            << "speed " << s.speed << " grounded " << s.grounded << ": " << r.animator->getCurrentStateInfo(0).name;
    }
    EXPECT_FLOAT_EQ(r.animator->getFloat("speed"), 5.0f);
    EXPECT_TRUE(r.animator->getBool("grounded"));
}

TEST(Animator, CrossFadeBlendsFromOneStateToTheOther) {
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->addLayer("Base");
    base.addState("a", hold("a", " R Thigh", 0.0f));
    base.addState("b", hold("b", " R Thigh", 90.0f));
    Rider r(c);
    r.frames(1);
    // The fade lasts 0.2 s, which is 10 frames, so 5 frames give an even mix of 0 and 90 degrees.
    r.animator->crossFade("b", 0.2f);
    r.frames(5); // halfway
    EXPECT_TRUE(r.animator->isInTransition(0));
    // During a fade the current state is still the one being left, and the target is reported as
    // the next state. They change places only when the fade is over.
    EXPECT_TRUE(r.animator->getCurrentStateInfo(0).isName("a"));
    EXPECT_TRUE(r.animator->getNextStateInfo(0).isName("b"));
    EXPECT_NEAR(yawOf(r.thigh()), 45.0f, 0.5f);
    // Eleven frames in all, one past the end of the fade.
    r.frames(6);
    EXPECT_FALSE(r.animator->isInTransition(0));
    EXPECT_TRUE(r.animator->getCurrentStateInfo(0).isName("b"));
    EXPECT_NEAR(yawOf(r.thigh()), 90.0f, 0.01f);
    // Unlike the fade, play switches at once, so a single frame later nothing of the old pose
    // remains.
    r.animator->play("a");
    r.frames(1);
    EXPECT_NEAR(yawOf(r.thigh()), 0.0f, 0.01f);
}

TEST(Animator, UpperLayerOverridesByItsWeight) {
    auto c = std::make_shared<AnimatorController>();
    auto base = std::make_shared<AnimationClip>("base", 1.0f, true);
    base->eulerKey(" R Thigh", 0.0f, {0, 0, 0});
    base->eulerKey(" Pelvis", 0.0f, {0, 10, 0});
    c->addLayer("Base").addState("sit", base);
    // The layer starts at weight 0, so it has no say in the pose until a test case raises it.
    c->addLayer("Reverse", 0.0f).addState("pedal", hold("pedal", " R Thigh", 80.0f));
    Rider r(c);
    // Layers are numbered in the order they were added, with the first at 0.
    ASSERT_EQ(r.animator->getLayerIndex("Reverse"), 1);

    const struct {
        float weight;
        float thigh;
    } cases[] = {{0.0f, 0.0f}, {1.0f, 80.0f}, {0.5f, 40.0f}, {0.0f, 0.0f}};
    // The thigh moves from the lower layer's 0 towards the upper layer's 80 in proportion to the
    // weight: 0.5 gives 40. Going back to 0 at the end shows that nothing of the upper layer
    // sticks.
    for (auto& k : cases) {
        r.animator->setLayerWeight(1, k.weight);
        r.frames(1);
        EXPECT_FLOAT_EQ(r.animator->getLayerWeight(1), k.weight);
        EXPECT_NEAR(yawOf(r.thigh()), k.thigh, 0.05f) << "weight " << k.weight;
        // What the upper layer does not animate stays the lower layer's.
        EXPECT_NEAR(yawOf(r.bone(" Pelvis")), 10.0f, 0.05f);
    }
}

TEST(Animator, BlendTreeMixesClipsByAParameter) {
    auto lean = std::make_shared<BlendTree>();
    lean->parameter = "lean";
    lean->add(hold("left", " R Thigh", -60.0f), -1.0f).add(hold("right", " R Thigh", 60.0f), 1.0f);
    // Added last although its position lies between the other two, so the tree must not depend on
    // the order in which clips are added.
    lean->add(hold("middle", " R Thigh", 0.0f), 0.0f);
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("lean");
    c->addLayer("Base").addState("ride", lean);
    Rider r(c);
    const struct {
        // A value between two clips mixes those neighbours: 0.25 is a quarter of the way from 0 to
        // 60 degrees, giving 15. Beyond the outermost clip the value is held, so -2 gives the same
        // -60 as -1.
        float lean, yaw;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 30.0f}, {-1.0f, -60.0f}, {-2.0f, -60.0f}, {0.25f, 15.0f}};
    for (auto& k : cases) {
        r.animator->setFloat("lean", k.lean);
        r.frames(1);
        EXPECT_NEAR(yawOf(r.thigh()), k.yaw, 0.05f) << "lean " << k.lean;
    }
}

TEST(Animator, EventReachesTheOperationOncePerLoop) {
    auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
    walk->eulerKey(" R Thigh", 0.0f, {});
    // The number travels with the event and arrives as the argument of footstep.
    walk->addEvent(0.5f, "footstep", Value(7));
    auto once = std::make_shared<AnimationClip>("once", 0.4f, false);
    once->eulerKey(" R Thigh", 0.0f, {});
    once->addEvent(0.5f, "footstep", Value(9));
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->addLayer("Base");
    base.addState("walk", walk);
    base.addState("once", once);
    Rider r(c);

    r.frames(24); // 0.48 s: not yet
    EXPECT_EQ(r.listener->footsteps, 0);
    // Now at 0.52 s, just past the event, which must fire though no frame lands exactly on it.
    r.frames(2);
    EXPECT_EQ(r.listener->footsteps, 1);
    EXPECT_EQ(r.listener->lastValue, 7);
    r.frames(137); // 3.26 s in all: passes at 0.5, 1.5, 2.5
    EXPECT_EQ(r.listener->footsteps, 3);

    // Twice the speed, twice the steps; a clip that does not loop speaks once however long it holds.
    r.animator->speed = 2.0f;
    // One second at double speed moves the clip from 3.26 to 5.26, which passes 3.5 and 4.5.
    r.frames(50); // two more passes
    EXPECT_EQ(r.listener->footsteps, 5);
    r.animator->speed = 1.0f;
    r.animator->play("once");
    // Two seconds for a clip of 0.4 s, so it is held long past its end while the count may grow by
    // just one.
    r.frames(100);
    EXPECT_EQ(r.listener->footsteps, 6);
    EXPECT_EQ(r.listener->lastValue, 9);
}

TEST(Animator, MissingNamesDoNothingAndAreLoggedOnce) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("ghost", 1.0f, true);
    clip->eulerKey(" Nobody", 0.0f, {0, 45, 0});
    clip->eulerKey(" R Thigh", 0.0f, {0, 45, 0});
    auto& base = c->addLayer("Base");
    base.addState("ride", clip);
    base.addState("other", hold("other", " R Thigh", 0.0f));
    // Neither condition names a declared parameter, and "lost" is not a state either. Such
    // transitions must simply not fire, which the check for "ride" below confirms.
    base.addTransition("ride", "other").when("missing");
    base.addAnyStateTransition("lost").greater("alsoMissing", 0.0f);
    Rider r(c);
    HumanBones b;
    b.rightUpperArm = "no arm";
    r.animator->setBones(b);

    // Repeats the same bad calls so that a message logged per call or per frame would push the
    // counts below above one.
    for (int i = 0; i < 3; ++i) {
        r.animator->setFloat("nope", 1.0f);
        r.animator->setTrigger("nope");
        EXPECT_FLOAT_EQ(r.animator->getFloat("nope"), 0.0f);
        EXPECT_FALSE(r.animator->getBool("nope"));
        r.animator->play("nope");
        // Both the state and the layer are absent here, since the controller has a single layer.
        r.animator->crossFade("nope", 0.2f, 3);
        r.animator->setLayerWeight(7, 1.0f);
        EXPECT_EQ(r.animator->getCurrentStateInfo(7).name, "");
        r.animator->setStateSpeed("nope", 2.0f);
        // The arm named in the bone setup does not exist, so these goals have nothing to move. The
        // missing bone must be logged once and the frame must go on.
        r.animator->setIKPositionWeight(IKGoal::RightHand, 1.0f);
        r.animator->setIKPosition(IKGoal::RightHand, {0, 0, 1});
        r.frames(3);
    }
    // The bone that exists still animates.
    EXPECT_NEAR(yawOf(r.thigh()), 45.0f, 0.01f);
    EXPECT_TRUE(r.animator->getCurrentStateInfo(0).isName("ride"));
    // Counts log entries containing the text. The quotes in the fragments are part of the match,
    // so a name is found only where it is logged in full.
    auto count = [&](const char* fragment) {
        int n = 0;
        for (auto& e : r.h->log().entries()) n += e.text.find(fragment) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("\" Nobody\""), 1);
    EXPECT_EQ(count("\"nope\""), 4); // parameter, play, crossFade, state speed: one line each
    EXPECT_EQ(count("\"missing\""), 1);
    EXPECT_EQ(count("\"lost\""), 1);
    EXPECT_EQ(count("\"no arm\""), 1);
    EXPECT_EQ(count("layer 7"), 1);

    // An animator without a controller is just as quiet about it.
    Harness h([](Scene& s) { s.createObject("prop")->addComponent<Animator>(); });
    auto* bare = h.component<Animator>("prop");
    bare->setBool("x", true);
    bare->play("x");
    h.frames(2);
    // Without a controller there are no layers, and the calls and frames above must pass without a
    // crash.
    EXPECT_EQ(bare->layerCount(), 0);
}

namespace {

// Pins the rider's right hand to a grip in every IK pass, as a rider behaviour does.
struct GripPinner : Behaviour, AnimatorIKReceiver {
    Vector3 grip;
    // When false, the weight is still set but no position is given, which lets the test tell a
    // goal that is merely weighted from one that is really placed.
    bool pin = true;
    float weight = 1.0f;
    int passes = 0;
    void onAnimatorIK(int) override {
        ++passes;
        // Expects an Animator on the same object, as the result is used unchecked.
        auto* a = object().getComponent<Animator>();
        a->setIKPositionWeight(IKGoal::RightHand, weight);
        if (pin) a->setIKPosition(IKGoal::RightHand, grip);
    }
};

} // namespace

TEST(Animator, IKPassPinsTheHandAndLetsGoWhenTheGoalIsNotSet) {
    auto c = std::make_shared<AnimatorController>();
    c->addLayer("Base").addState("ride", hold("ride", " R Thigh", 0.0f));
    Rider r(c);
    auto* pinner = r.animator->object().addComponent<GripPinner>();
    // The first frame has to run unpinned so that the hand's rest position can be measured.
    pinner->pin = false;
    Transform& hand = r.bone(" Pelvis/ Spine/ R UpperArm/ R ForeArm/ R Hand");
    r.frames(1);
    Vector3 rest = hand.position();
    // The offset is about 0.31 long and leaves the grip within the arm's 0.58 reach, so the solver
    // can meet it exactly.
    pinner->grip = rest + Vector3(0.1f, 0.15f, 0.25f);
    pinner->pin = true;

    r.frames(1);
    EXPECT_GT(pinner->passes, 0);
    EXPECT_LT(Vector3::distance(hand.position(), pinner->grip), 1e-3f);

    // Half weight holds still frame after frame instead of creeping to the goal.
    pinner->weight = 0.5f;
    // The blend must start from the freshly animated pose. Starting from last frame's hand would
    // halve the remaining distance again and again until the hand reached the grip.
    r.frames(1);
    Vector3 halfway = hand.position();
    r.frames(10);
    EXPECT_LT(Vector3::distance(hand.position(), halfway), 1e-5f);
    // These two bounds only ask that the hand be clearly away from both ends, not at an exact
    // midpoint.
    EXPECT_GT(Vector3::distance(halfway, pinner->grip), 0.02f);
    EXPECT_GT(Vector3::distance(halfway, rest), 0.02f);

    // Weight 1 without a position this pass: the pose places the hand.
    pinner->weight = 1.0f;
    // The position from earlier passes must not be remembered, or the hand would stay at the old
    // grip at full weight.
    pinner->pin = false;
    r.frames(1);
    EXPECT_LT(Vector3::distance(hand.position(), rest), 1e-5f);

    // No IK while the animator is off.
    pinner->pin = true;
    // Taken before switching off, so an unchanged count proves that the callback was not run at
    // all.
    int passes = pinner->passes;
    r.animator->setEnabled(false);
    r.frames(3);
    EXPECT_EQ(pinner->passes, passes);
}

TEST(Animator, IKListenersOnOtherObjectsAndTheLookAt) {
    auto c = std::make_shared<AnimatorController>();
    c->addLayer("Base").addState("ride", hold("ride", " R Thigh", 0.0f));
    Rider r(c);
    auto* cam = r.h->scene().createObject("camPoint");
    // The head rests at height 1.0 + 0.2 + 0.5 = 1.7, so the target lies 3 to the side and 1 above
    // it and needs both a turn and a tilt.
    cam->transform().setPosition({3, 2.7f, 0});
    auto* owner = cam->addComponent<Listener>();
    int calls = 0;
    // The owner ties the callback to an object's lifetime. That matters here because the callback
    // reads cam, which must not be touched once it is gone.
    r.animator->addIKListener(*owner, [&](Animator& a, int) {
        ++calls;
        a.setLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        a.setLookAtPosition(cam->transform().position());
        a.setIKPositionWeight(IKGoal::RightFoot, 1.0f);
        // About 0.82 from the thigh's origin and so within the leg's 0.45 + 0.45 = 0.9, which lets
        // the foot land on the goal exactly.
        a.setIKPosition(IKGoal::RightFoot, {0.4f, 0.3f, 0.3f});
    });
    r.frames(1);
    EXPECT_EQ(calls, 1);
    Transform& head = r.bone(" Pelvis/ Spine/ Head");
    EXPECT_LT(Vector3::angle(head.forward(), cam->transform().position() - head.position()), 0.1f);
    EXPECT_LT(Vector3::distance(r.bone(" Pelvis/ R Thigh/ R Calf/ R Foot").position(), {0.4f, 0.3f, 0.3f}), 1e-3f);

    // The listener goes with its owner, at the end of the frame that destroys it.
    r.h->scene().destroy(cam);
    r.frames(1);
    // The callback still ran in the frame of the destruction, since the object is removed only at
    // the end of it.
    EXPECT_EQ(calls, 2);
    r.frames(2);
    EXPECT_EQ(calls, 2);
}

TEST(Animator, PropAnimatesItselfAndBonesByPath) {
    // A wind turbine: the clip turns the animator's own object ("") and a blade found by path.
    auto spin = std::make_shared<AnimationClip>("Anim_WindTurbine_Play", 1.0f, true);
    spin->eulerKey("", 0.0f, {0, 0, 0}, Tangent::Linear);
    spin->eulerKey("", 1.0f, {0, 80, 0}, Tangent::Linear);
    // The blade rises from 0 to 2 over the pass, so half a pass puts it at 1.
    spin->setCurve("hub/blade", Channel::PositionY, AnimationCurve::linear(0, 0, 1, 2));
    auto c = std::make_shared<AnimatorController>();
    c->addLayer("Base").addState("Anim_WindTurbine_Play", spin);
    Harness h([&](Scene& s) {
        auto* turbine = s.createObject("turbine");
        auto* hub = s.createObject("hub", turbine);
        // The rest position is non-zero on all axes, so an axis wrongly reset to zero would show
        // up.
        s.createObject("blade", hub)->transform().setLocalPosition({5, 5, 5});
        s.createObject("blade", turbine); // same name elsewhere: the path decides
        turbine->addComponent<Animator>(c);
    });
    auto* a = h.component<Animator>("turbine");
    // Changes the speed of a state on this animator after the controller was built: 2.5 s * 0.2 =
    // 0.5 of a pass, hence 40 of the 80 degrees.
    a->setStateSpeed("Anim_WindTurbine_Play", 0.2f);
    h.frames(125); // 2.5 s at 0.2: half a pass
    EXPECT_NEAR(a->getCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(a->getCurrentStateInfo(0).speed, 0.2f);
    EXPECT_NEAR(yawOf(a->transform()), 40.0f, 0.05f);
    Vector3 blade = a->transform().find("hub/blade")->localPosition();
    EXPECT_NEAR(blade.y, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(blade.x, 5.0f); // unkeyed axes keep the rest pose
    EXPECT_EQ(a->transform().find("blade")->localPosition(), Vector3::zero());
}
