/*
 * Fills in a controller's parameters, layers, states, transitions and blend children through small
 * builder calls. Layers, states and transitions are created inside their containers and returned
 * by reference, so the caller goes on configuring the stored object itself. States and parameters
 * are found by a linear search on the name that gives -1 when there is no match, and the
 * uniqueness asserts use the same search. Transitions hold state names as text, so one may be
 * added before the states it names.
 */
#include "engine/anim/AnimatorController.hpp"

#include <algorithm>

#include "engine/core/Assert.hpp"

namespace engine {

BlendTree& BlendTree::add(Motion motion, float threshold) {
    WHEELIE_ASSERT(!motion.empty(), "a blend child needs a clip or a blend");
    // upper_bound finds the first threshold greater than the new one, so equal thresholds keep the
    // order they were added in: with 0, 1, 1 present, another 1 goes last and 0.5 goes to index 1.
    auto it = std::upper_bound(children.begin(), children.end(), threshold,
                               [](float t, const Child& c) { return t < c.threshold; });
    children.insert(it, Child{std::move(motion), threshold});
    return *this;
}

AnimatorState& AnimatorLayer::addState(std::string stateName, Motion motion, float speed) {
    WHEELIE_ASSERT(stateIndex(stateName) < 0, "state names are unique within a layer");
    states.push_back({std::move(stateName), std::move(motion), speed, {}});
    return states.back();
}

AnimatorTransition& AnimatorLayer::addTransition(std::string from, std::string to) {
    WHEELIE_ASSERT(!from.empty(), "use addAnyStateTransition for transitions from any state");
    transitions.push_back({});
    transitions.back().from = std::move(from);
    transitions.back().to = std::move(to);
    return transitions.back();
}

// from stays empty here, which is what marks the transition as leaving any state.
AnimatorTransition& AnimatorLayer::addAnyStateTransition(std::string to) {
    transitions.push_back({});
    transitions.back().to = std::move(to);
    return transitions.back();
}

int AnimatorLayer::stateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The typed adders all end here, so the name check covers them alike.
void AnimatorController::addParameter(AnimatorParameter p) {
    WHEELIE_ASSERT(parameterIndex(p.name) < 0, "parameter names are unique");
    parameters_.push_back(std::move(p));
}

void AnimatorController::addFloat(std::string parameter, float defaultValue) {
    AnimatorParameter p;
    p.name = std::move(parameter);
    p.type = ParameterType::Float;
    p.defaultFloat = defaultValue;
    addParameter(std::move(p));
}

void AnimatorController::addInt(std::string parameter, int defaultValue) {
    AnimatorParameter p;
    p.name = std::move(parameter);
    p.type = ParameterType::Int;
    p.defaultInt = defaultValue;
    addParameter(std::move(p));
}

void AnimatorController::addBool(std::string parameter, bool defaultValue) {
    AnimatorParameter p;
    p.name = std::move(parameter);
    p.type = ParameterType::Bool;
    p.defaultBool = defaultValue;
    addParameter(std::move(p));
}

void AnimatorController::addTrigger(std::string parameter) {
    AnimatorParameter p;
    p.name = std::move(parameter);
    p.type = ParameterType::Trigger;
    addParameter(std::move(p));
}

// Layer order matters: applyPose blends layers by index, each over the result of those before it.
AnimatorLayer& AnimatorController::addLayer(std::string layerName, float defaultWeight) {
    layers_.push_back({});
    layers_.back().name = std::move(layerName);
    layers_.back().defaultWeight = defaultWeight;
    return layers_.back();
}

int AnimatorController::parameterIndex(std::string_view parameter) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameter) return static_cast<int>(i);
    return -1;
}

} // namespace engine
