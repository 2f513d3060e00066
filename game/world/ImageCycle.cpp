/*
 * Counts physics steps and picks a picture by how many multiples of laskurr have passed, setting
 * it on the sprite renderer, the UI image or both.
 */
#include "game/world/ImageCycle.hpp"

#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

namespace {

void showPicture(SceneObject* o, const std::shared_ptr<Image>& picture) {
    if (auto* s = o->getComponent<SpriteRenderer>()) s->sprite = picture;
    if (auto* i = o->getComponent<UiImage>()) i->sprite = picture;
}

} // namespace

void imagechange::fixedUpdate() {
    const float t = mytime + 1;
    mytime = t;
    const float L = static_cast<float>(laskurr);
    // Longest threshold first, since a count past 15 L is past the others too. With laskurr 10,
    // kuva2 shows from step 11, kuva4 from 21, kuva3 from 31 and kuva2 again from 41; step 151
    // shows kuva1 and resets the count, and kuva1 stays up until the next step 11.
    if (t > 15 * L) {
        showPicture(&object(), kuva1);
        mytime = 0;
    } else if (t > 4 * L) {
        showPicture(&object(), kuva2);
    } else if (t > 3 * L) {
        showPicture(&object(), kuva3);
    } else if (t > 2 * L) {
        showPicture(&object(), kuva4);
    } else if (t > L) {
        showPicture(&object(), kuva2);
    }
}

} // namespace game
