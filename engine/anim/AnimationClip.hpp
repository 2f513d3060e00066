#pragma once
// A clip built in code: curves on bone paths relative to the animator's object, a length, a loop
// flag and events that call an operation by name at a normalised time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

// Which value of a bone a curve drives.
enum class Channel { PositionX, PositionY, PositionZ, EulerX, EulerY, EulerZ };

struct RotationKey {
    float time = 0;
    Quaternion value;
    Tangent tangent = Tangent::Linear; // Linear: constant angular speed; Smooth/Flat: eased
};

// Everything one clip says about one bone.
struct BoneTrack {
    std::string path; // "a/b" or a single bone name found anywhere below the animator
    AnimationCurve position[3];
    AnimationCurve euler[3];           // degrees, applied Z then X then Y
    std::vector<RotationKey> rotation; // quaternion keys; used instead of euler when present

    bool hasPosition() const { return !position[0].empty() || !position[1].empty() || !position[2].empty(); }
    bool hasRotation() const {
        return !rotation.empty() || !euler[0].empty() || !euler[1].empty() || !euler[2].empty();
    }
    Vector3 samplePosition(float time, Vector3 rest) const;
    Quaternion sampleRotation(float time) const;
};

struct AnimationEvent {
    float normalizedTime = 0; // 0..1 of the clip's length
    std::string operation;    // sent by name to the animator's object
    Value value;
};

class AnimationClip {
public:
    std::string name;
    bool loop = false;

    explicit AnimationClip(std::string clipName = {}, float clipLength = 0.0f, bool looping = false)
        : name(std::move(clipName)), loop(looping), length_(clipLength) {}

    // -- building -----------------------------------------------------------------------------
    AnimationClip& eulerKey(std::string_view path, float time, Vector3 degrees, Tangent tangent = Tangent::Smooth);
    AnimationClip& rotationKey(std::string_view path, float time, Quaternion q, Tangent tangent = Tangent::Smooth);
    AnimationClip& positionKey(std::string_view path, float time, Vector3 p, Tangent tangent = Tangent::Smooth);
    AnimationClip& setCurve(std::string_view path, Channel channel, AnimationCurve curve);
    AnimationClip& addEvent(float normalizedTime, std::string operation, Value value = {});
    // Zero (the default) means the time of the last key.
    void setLength(float seconds) { length_ = seconds; }

    // -- reading ------------------------------------------------------------------------------
    // Never below a tiny positive length, so normalised time stays finite for one-key poses.
    float length() const;
    const std::vector<BoneTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    const BoneTrack* track(std::string_view path) const;

private:
    BoneTrack& trackFor(std::string_view path);

    float length_ = 0.0f;
    std::vector<BoneTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

} // namespace engine
