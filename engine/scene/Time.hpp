#pragma once
// Game time: a fixed step of 0.02 s driven by an accumulator of scaled time.
// Inside a fixed step deltaTime() reads the fixed step; time scale 0 runs no fixed step.
#include <cstdint>

namespace engine {

class Time {
public:
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    // A long stall (a debugger, a slow disk) is not caught up in one go.
    float maximumDeltaTime = 1.0f / 3.0f;

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double fixedTime() const { return fixedTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    double timeSinceLevelLoad() const { return time() - levelLoadTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t fixedStepCount() const { return fixedSteps_; }
    bool inFixedStep() const { return inFixedStep_; }

    // -- driven by the frame loop -----------------------------------------------------------
    void beginFrame(double realDt);
    // True while the accumulator holds another fixed step; enters that step.
    bool beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }
    void levelLoaded() { levelLoadTime_ = time_; }

private:
    double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, levelLoadTime_ = 0;
    double accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    std::int64_t frameCount_ = 0, fixedSteps_ = 0;
    bool inFixedStep_ = false;
};

} // namespace engine
