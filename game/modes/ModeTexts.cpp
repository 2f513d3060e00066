/*
 * Helpers through which the mode behaviours write to texts, pictures and the coin counter. A
 * missing object or component is passed over quietly, so callers need not check first. payCoins()
 * changes only the store; showCoins() has to be called with the balance it returns before the
 * screen agrees.
 */
#include "game/modes/ModeTexts.hpp"

#include <climits>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"

namespace game::modes {

using namespace engine;

Text* textOf(SceneObject* o) { return o && !o->destroyed() ? o->getComponent<Text>() : nullptr; }

Text* findText(Scene& scene, std::string_view name) { return textOf(scene.find(name)); }

void setText(SceneObject* o, std::string_view s) {
    if (Text* t = textOf(o)) t->text.assign(s);
}

void showPicture(SceneObject* o, const std::shared_ptr<Image>& picture) {
    if (!o || o->destroyed()) return;
    if (auto* s = o->getComponent<SpriteRenderer>()) s->sprite = picture;
    if (auto* i = o->getComponent<UiImage>()) i->sprite = picture;
}

int payCoins(Store& prefs, int amount) {
    // Added in 64 bits because the sum may not fit an int: 2147483600 + 100 is stored as
    // 2147483647.
    long long now = static_cast<long long>(prefs.getInt("coins")) + amount;
    int coins = now > INT_MAX ? INT_MAX : now < INT_MIN ? INT_MIN : static_cast<int>(now);
    prefs.setInt("coins", coins);
    return coins;
}

void showCoins(Scene& scene, int balance) {
    // The HUD writes the bike's count every frame: a text set alone would be put back at once.
    if (SceneObject* mopo = scene.find("mopo"))
        if (auto* b = mopo->getComponent<BikeControl>()) b->score.coins = balance;
    setText(scene.find("coins"), std::to_string(balance));
}

} // namespace game::modes
