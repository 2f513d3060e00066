#include "game/services/rate.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

void rate::start() {
    // With no store page there is nothing to rate at: the prompt goes, and the one ask is kept
    // for a build that has a page.
    Services* s = context().services;
    if (!s || !s->links || s->settings.storePage.empty()) {
        killme();
        return;
    }
    israted = prefs().getInt("israted");
    if (!(prefs().getFloat("totalwheelies") > 50000.0f) || israted != 0) {
        killme();
        return;
    }
    prefs().setInt("israted", 1);
    transform().setLocalPosition({0, 0, 0});
}

void rate::openmylink() {
    if (Services* s = context().services; s && s->links && !s->settings.storePage.empty())
        s->links->open(s->settings.storePage);
    killme();
}

void rate::killme() { scene().destroy(&object()); }

const MessageTable* rate::messages() const {
    static const MessageTable t =
        Messages<rate>().on("openmylink", &rate::openmylink).on("killme", &rate::killme).table;
    return &t;
}

} // namespace game
