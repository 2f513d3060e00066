#pragma once
// Copies of the templates that hits make over and over (flying animals, debris) are made ahead,
// while the scene is built, and parked: inactive, out of sight under the street. A hit takes a
// parked copy; the copy's timed clean-up parks it again instead of destroying it. So riding
// through the props makes no new objects; only the physics builds the bodies of a copy again
// as it comes back into the ride.
// The pool is the scene object "templatepool"; without it, or with no copy parked, copies are
// made and destroyed as usual.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"

namespace game {

// A behaviour on a pooled copy that has state to begin again when the copy is taken once more.
// (The first time, its start does that.)
class Reusable {
public:
    virtual ~Reusable() = default;
    virtual void reuse() = 0;
};

class TemplatePool : public engine::Behaviour {
public:
    engine::Vector3 parking{0, -200, 0}; // the first parking place; the others 20 apart along X

    // Makes `count` parked copies of `path` now.
    void prepare(std::string_view path, int count);
    // A parked copy of `path` put at `at`, or nullptr when none is parked.
    engine::SceneObject* take(std::string_view path, engine::Vector3 at, engine::Quaternion rotation);
    // Parks a copy this pool made; false for any other object.
    bool park(engine::SceneObject& o);
    int parked(std::string_view path) const;

private:
    struct Pose {
        engine::Ref<engine::SceneObject> o; // a part destroyed meanwhile is left out
        engine::Ref<engine::SceneObject> parent;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    struct Copy {
        std::string path, name;
        engine::Ref<engine::SceneObject> object;
        std::vector<Pose> poses;   // every transform below the root as the template made it
        std::vector<bool> gravity; // each body's own, by the order of its bodies
        bool parked = false;
        int slot = 0;
    };
    void putAway(Copy& c);
    void restorePoses(Copy& c);
    void setUp(Copy& c);
    std::vector<Copy> copies_;
};

namespace world {

// A copy of the template `path`: a parked one from the scene's pool if there is one, else new.
engine::SceneObject* make(engine::Scene& scene, std::string_view path, engine::Vector3 at,
                          engine::Quaternion rotation = {});
// Parks a pooled copy; destroys any other object.
void remove(engine::Scene& scene, engine::SceneObject& o);

} // namespace world

} // namespace game
