/*
 * Runs a scene load as a routine: LoadLevel() starts it and returns, and the progress is then
 * drawn once a frame until the load is done.
 */
#include "game/services/levelloader.hpp"

#include "engine/core/Format.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void levelloader::LoadLevel(int sceneIndex) { startRoutine(loadAsynchronously(sceneIndex)); }

Routine levelloader::loadAsynchronously(int sceneIndex) {
    auto load = scenes().loadSceneAsync(sceneIndex);
    // Without a load to follow, the routine ends before the loading screen is shown.
    if (!load) co_return;
    if (loadingScreen) loadingScreen->setActive(true);
    while (!load->isDone) {
        // The bar and the text are each optional. A progress of 0.42 reads "42%".
        if (auto* s = slider ? slider->getComponent<Slider>() : nullptr) s->setValue(load->progress);
        if (auto* t = progressText ? progressText->getComponent<Text>() : nullptr)
            t->text = formatNumber(load->progress * 100.0f, "#") + "%";
        // Hands the frame back; without it the loop would never let the load advance on screen.
        co_await NextFrame{};
    }
}

const MessageTable* levelloader::messages() const {
    static const MessageTable t = Messages<levelloader>().on("LoadLevel", &levelloader::LoadLevel).table;
    return &t;
}

} // namespace game
