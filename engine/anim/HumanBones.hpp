#pragma once
// Which bones of a rider the animator's IK works on, by name or by path below the animator's
// object. The defaults are the motorbike rider's skeleton (its bone names begin with a space);
// another figure sets its own names. An empty name leaves that limb without IK.
#include <string>

#include "engine/core/Vector.hpp"

namespace engine {

struct HumanBones {
    std::string leftUpperLeg = " L Thigh";
    std::string leftLowerLeg = " L Calf";
    std::string leftFoot = " L Foot";
    std::string rightUpperLeg = " R Thigh";
    std::string rightLowerLeg = " R Calf";
    std::string rightFoot = " R Foot";
    std::string leftUpperArm = " L UpperArm";
    std::string leftLowerArm = " L ForeArm";
    std::string leftHand = " L Hand";
    std::string rightUpperArm = " R UpperArm";
    std::string rightLowerArm = " R ForeArm";
    std::string rightHand = " R Hand";
    std::string head = " Head";
    std::string chest;                        // takes the body share of the look-at; none by default
    Vector3 headForward = Vector3::forward(); // the head's local axis that looks
    // Bend directions in the animator object's space, used only when a limb is straight and no
    // hint is set: knees forward, elbows back.
    Vector3 kneeBend = Vector3::forward();
    Vector3 elbowBend = Vector3::back();
};

} // namespace engine
