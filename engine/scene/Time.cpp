#include "engine/scene/Time.hpp"

#include <algorithm>

namespace engine {

void Time::beginFrame(double realDt) {
    realDt = std::clamp(realDt, 0.0, static_cast<double>(maximumDeltaTime));
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDt);
    unscaledTime_ += realDt;
    double scaled = realDt * std::max(0.0f, timeScale);
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    accumulator_ += scaled;
}

bool Time::beginFixedStep() {
    // A hair of tolerance so that frames of exactly one step never drift a step behind.
    if (timeScale <= 0.0f || accumulator_ + 1e-9 < fixedDeltaTime) return false;
    accumulator_ -= fixedDeltaTime;
    if (accumulator_ < 0) accumulator_ = 0;
    fixedTime_ += fixedDeltaTime;
    ++fixedSteps_;
    inFixedStep_ = true;
    return true;
}

} // namespace engine
