// The bicycle work's scenes and templates.
#include <string>

#include "content/bicycle/Bicycle.hpp"
#include "content/ride/RideModes.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "game/bicycle/bicycle_code.hpp"
#include "game/bicycle/hiddenitem.hpp"
#include "game/world/coinprefab.hpp"

namespace content {

using namespace engine;

namespace bicycle {

void registerBicycleTemplates(TemplateRegistry& templates) {
    // One template per bicycle index, keyed by the shared prefix plus the number. The index is
    // captured by value because the stored builder outlives the loop variable.
    for (int i = 0; i < bicyclepaths::bicycleCount; ++i)
        templates.add(bicyclepaths::bicyclePrefix + std::to_string(i), [i](Scene& s) {
            // Only index 1 gets the swing arm and its shock; the other indexes get the rigid
            // frame.
            SceneObject* b = buildBicycle(s, i == 1);
            // buildBicycle leaves the coin prefab unset, so it is filled in here for each bicycle
            // made through a template.
            if (auto* c = b->getComponent<game::bicycle_code>()) c->coinprefab = ridepaths::coinprefab;
            return b;
        });
    templates.add(bicyclepaths::ragdoll, buildRagdoll);
    // The main ride's test-drive bike and daily event come with the bicycles, as they always have.
    registerRideModeTemplates(templates);
    templates.add(bicyclepaths::hint, [](Scene& s) {
        Text* t = ui::text(s, "bicyclehint", nullptr, {0, 0}, {900, 76}, "", 26);
        t->color = Color::rgb8(255, 214, 64);
        t->bold = true;
        t->object().addComponent<game::coinprefab>();
        return &t->object();
    });
}

} // namespace bicycle

void registerBicycleContent(Runtime& runtime) {
    runtime.scenes().add(kBicycleScene, "bicycle", buildBicycleScene);
    runtime.scenes().add(kBicycleScene2, "bicycle2", buildBicycleScene2);
    // The scenes' spawner receives only the prefix and the hint path, so the templates must be
    // registered under those same constants.
    bicycle::registerBicycleTemplates(runtime.templates());
}

} // namespace content
