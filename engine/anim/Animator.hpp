#pragma once
// Plays an AnimatorController on the bones below its object: parameters, layers with weights,
// states with normalised time, cross-fades, animation events sent by name, and IK goals solved
// after the pose. The frame loop's animation step drives every enabled animator; disabled, it
// leaves the bones to whoever moves them (a trick pose, the ragdoll).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/HumanBones.hpp"
#include "engine/anim/IK.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class IKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

struct AnimatorStateInfo {
    std::string name; // empty when the layer plays nothing
    int layer = -1;
    // Grows past 1 as a looping state repeats, so its whole part counts the loops.
    float normalizedTime = 0;
    float length = 0; // seconds of one pass at speed 1
    float speed = 1;
    bool loop = false;
    bool isName(std::string_view n) const { return !name.empty() && name == n; }
};

// Behaviours on the animator's object that implement this are called in every IK pass,
// after the pose and before the solve: the place to set this frame's goals.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void onAnimatorIK(int layerIndex) = 0;
};

class Animator : public Behaviour {
public:
    float speed = 1.0f; // playback speed of every layer
    bool ikPass = true; // solve IK goals after the pose

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> c) { setController(std::move(c)); }

    // -- controller ---------------------------------------------------------------------------
    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return controller_.get(); }
    // Finds the bones again (after the hierarchy below changed) and takes their pose as rest.
    void rebind();
    // Puts every layer back to its default state at time 0 and parameters to their defaults.
    void resetToDefaults();

    // -- parameters: unknown names do nothing and are logged once --------------------------------
    void setFloat(std::string_view name, float v);
    void setInteger(std::string_view name, int v);
    void setBool(std::string_view name, bool v);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // -- layers ---------------------------------------------------------------------------------
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int getLayerIndex(std::string_view name) const;
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // -- states: layer -1 means the first layer that has the state --------------------------------
    void play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void crossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo getCurrentStateInfo(int layer) const;
    AnimatorStateInfo getNextStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    bool hasState(int layer, std::string_view state) const;
    // Overrides a state's own speed on this animator, in every layer that has it.
    void setStateSpeed(std::string_view state, float stateSpeed);

    // -- IK goals: weights stay until changed; positions and rotations hold for one pass, and an
    // -- unset goal is where the pose put the bone --------------------------------------------
    void setIKPosition(IKGoal goal, Vector3 position);
    void setIKRotation(IKGoal goal, Quaternion rotation);
    void setIKPositionWeight(IKGoal goal, float weight);
    void setIKRotationWeight(IKGoal goal, float weight);
    Vector3 getIKPosition(IKGoal goal) const;
    Quaternion getIKRotation(IKGoal goal) const;
    float getIKPositionWeight(IKGoal goal) const;
    float getIKRotationWeight(IKGoal goal) const;
    void setIKHintPosition(IKHint hint, Vector3 position);
    void setIKHintPositionWeight(IKHint hint, float weight);
    void setLookAtPosition(Vector3 position);
    void setLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    void setBones(HumanBones b);
    const HumanBones& bones() const { return bones_; }
    // Called in every IK pass like AnimatorIKReceiver, for code on other objects. It is dropped
    // once `owner` is destroyed.
    void addIKListener(const Component& owner, std::function<void(Animator&, int layer)> fn);

    // -- driving --------------------------------------------------------------------------------
    // One animation step of dt seconds of game time: advance, pose, IK, then events. Without
    // `pose` the states, parameters and events move on as always but the bones stay where they
    // are (a frame nobody sees); IK goals set for the step are dropped as a pass would use them.
    void step(float dt, bool pose = true);
    // Poses the bones (pose and IK) from where the animation stands now. Code that is about to
    // read or take over the bones calls it (a fall, a trick that drives the bones itself), so the
    // bones it meets do not depend on whether the last frames were drawn. Nothing while the
    // animator is off or has not started.
    void poseNow();
    void advance(float dt);
    void applyPose();
    void solveIK();
    void dispatchEvents();

private:
    void poseBones();                           // pose, then IK
    static constexpr size_t kHeldBoneRoom = 16; // four limbs of three bones, the head and chest
    void dropGoals();
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        double time = 0;   // normalised, unbounded
        bool fresh = true; // events at its start time are still due
    };
    struct LayerRun {
        float weight = 1;
        Playing current, next;
        bool fading = false;
        float fadeElapsed = 0, fadeDuration = 0;
    };
    struct Binding {
        std::string path;
        Ref<SceneObject> bone;
        bool rotates = false, moves = false;
        Quaternion restRotation;
        Vector3 restPosition;
    };
    struct Pose {
        std::vector<Quaternion> rotation;
        std::vector<Vector3> position;
    };
    struct Leaf {
        const AnimationClip* clip;
        float weight;
    };
    struct Goal {
        float positionWeight = 0, rotationWeight = 0;
        bool hasPosition = false, hasRotation = false;
        Vector3 position;
        Quaternion rotation;
        float hintWeight = 0;
        bool hasHint = false;
        Vector3 hint;
    };
    struct Chain {
        Ref<SceneObject> upper, lower, end;
        bool resolved = false;
    };
    struct PendingEvent {
        std::string operation;
        Value value;
    };
    struct Listener {
        std::weak_ptr<bool> alive;
        std::function<void(Animator&, int)> fn;
    };

    bool ready();
    const AnimatorState* stateOf(int layer, int state) const;
    int findLayerWith(std::string_view state, int layer, const char* what) const;
    int param(std::string_view name, ParameterType expected, bool typed) const;
    void enter(LayerRun& run, int state, float normalizedTime);
    float stateSpeed(int layer, int state) const;
    float stateLength(int layer, int state) const;
    bool stateLoops(int layer, int state) const;
    void leaves(const Motion& m, float weight, std::vector<Leaf>& out) const;
    // The clip that shows most in a blend; nullptr for none.
    static const Leaf* heaviest(const std::vector<Leaf>& ls);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void checkTransitions(int layer, double before);
    void collectEvents(int layer, const Playing& p, double before);
    void samplePlaying(int layer, const Playing& p, Pose& pose);
    void bindClip(const AnimationClip* clip);
    Transform* resolve(std::string_view path) const;
    Transform* chainBone(Ref<SceneObject>& ref, const std::string& name);
    void holdRest(Transform& bone);
    AnimatorStateInfo info(int layer, const Playing& p) const;
    void warnOnce(const std::string& key, const std::string& text) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    std::unordered_map<std::string, float> speedOverrides_;
    std::vector<Binding> bindings_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipBindings_;
    Pose pose_, scratchA_, scratchB_, scratchC_, leafPose_;
    std::vector<Leaf> leafScratch_;
    mutable std::vector<Leaf> infoScratch_; // for one query at a time: length, loop, events
    bool bound_ = false;
    std::vector<PendingEvent> events_;

    HumanBones bones_;
    std::array<Goal, 4> goals_{};
    std::array<Chain, 4> chains_{};
    Ref<SceneObject> headBone_, chestBone_;
    bool lookResolved_ = false;
    LookAtGoal look_{Vector3::zero(), 0.0f};
    bool hasLookPosition_ = false;
    std::vector<Listener> listeners_;
};

} // namespace engine
