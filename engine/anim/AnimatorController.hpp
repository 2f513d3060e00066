#pragma once
// What an animator plays, as data built in code and shared by every animator that uses it:
// parameters with defaults, layers of named states, and the transitions between them.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

// A state plays one clip, or blends clips by a float parameter. A child may itself be a blend,
// which gives two-parameter blends as a blend of blends.
struct BlendTree;
struct Motion {
    std::shared_ptr<const AnimationClip> clip;
    std::shared_ptr<const BlendTree> blend;

    Motion() = default;
    Motion(std::shared_ptr<const AnimationClip> c) : clip(std::move(c)) {}
    Motion(std::shared_ptr<const BlendTree> b) : blend(std::move(b)) {}
    Motion(std::shared_ptr<AnimationClip> c) : clip(std::move(c)) {}
    Motion(std::shared_ptr<BlendTree> b) : blend(std::move(b)) {}
    bool empty() const { return !clip && !blend; }
};

struct BlendTree {
    std::string parameter;
    struct Child {
        Motion motion;
        float threshold = 0;
    };
    std::vector<Child> children; // kept sorted by threshold

    BlendTree& add(Motion motion, float threshold);
};

struct AnimatorState {
    std::string name;
    Motion motion;
    float speed = 1.0f;
    std::string speedParameter; // a float parameter multiplying the speed; none when empty
};

struct AnimatorTransition {
    std::string from; // empty: from any state
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised; below 1 on a looping state it is checked every loop
    float duration = 0.1f; // seconds of cross-fade
    float offset = 0.0f;   // normalised time the destination starts at
    bool canTransitionToSelf = false;

    AnimatorTransition& when(std::string parameter) { return add(std::move(parameter), ConditionMode::If, 0); }
    AnimatorTransition& whenNot(std::string parameter) { return add(std::move(parameter), ConditionMode::IfNot, 0); }
    AnimatorTransition& greater(std::string parameter, float v) {
        return add(std::move(parameter), ConditionMode::Greater, v);
    }
    AnimatorTransition& less(std::string parameter, float v) {
        return add(std::move(parameter), ConditionMode::Less, v);
    }
    AnimatorTransition& equals(std::string parameter, int v) {
        return add(std::move(parameter), ConditionMode::Equals, static_cast<float>(v));
    }
    AnimatorTransition& notEqual(std::string parameter, int v) {
        return add(std::move(parameter), ConditionMode::NotEqual, static_cast<float>(v));
    }
    AnimatorTransition& after(float normalizedExitTime) {
        hasExitTime = true;
        exitTime = normalizedExitTime;
        return *this;
    }
    AnimatorTransition& fade(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& startAt(float normalizedOffset) {
        offset = normalizedOffset;
        return *this;
    }

private:
    AnimatorTransition& add(std::string p, ConditionMode m, float v) {
        conditions.push_back({std::move(p), m, v});
        return *this;
    }
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState; // the first state when empty
    // Deques, so references handed out while building stay valid as more are added.
    std::deque<AnimatorState> states;
    std::deque<AnimatorTransition> transitions;

    AnimatorState& addState(std::string stateName, Motion motion, float speed = 1.0f);
    AnimatorTransition& addTransition(std::string from, std::string to);
    AnimatorTransition& addAnyStateTransition(std::string to);
    int stateIndex(std::string_view stateName) const;
};

class AnimatorController {
public:
    std::string name;

    explicit AnimatorController(std::string controllerName = {}) : name(std::move(controllerName)) {}

    void addFloat(std::string parameter, float defaultValue = 0.0f);
    void addInt(std::string parameter, int defaultValue = 0);
    void addBool(std::string parameter, bool defaultValue = false);
    void addTrigger(std::string parameter);
    AnimatorLayer& addLayer(std::string layerName, float defaultWeight = 1.0f);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    int parameterIndex(std::string_view parameter) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorLayer& layer(int i) { return layers_[static_cast<size_t>(i)]; }
    const AnimatorLayer& layer(int i) const { return layers_[static_cast<size_t>(i)]; }

private:
    void addParameter(AnimatorParameter p);
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorLayer> layers_;
};

} // namespace engine
