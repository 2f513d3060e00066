#pragma once
// A part of the platform that takes its turn in the frame loop: physics, audio, rendering.
// Each hook is called at its point of the frame; a system overrides the ones it needs.

namespace engine {

class System {
public:
    virtual ~System() = default;
    virtual void beginFrame() {}            // 1. input polling
    virtual void fixedStep(float /*dt*/) {} // 2. after behaviours' fixed steps and routines
    virtual void afterUpdate() {}           // 3. after late updates
    virtual void animate() {}               // 4. animation and IK
    virtual void render() {}                // 5. 3D, canvas, immediate-mode drawing
    // The frame as it stands drawn once more, running nothing (a paused replay's window).
    virtual void redraw() {}
    virtual void endFrame() {} // 6. after destroys, before a scene load
    virtual void sceneUnloaded() {}
};

} // namespace engine
