/*
 * Opens the developer page named in the settings when showmore() is called. start() switches the
 * whole object off if the services, the link opener or the page address is missing, and showmore()
 * tests the same three again.
 */
#include "game/services/moregames.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

void moregames::start() {
    Services* s = context().services;
    if (!s || !s->links || s->settings.developerPage.empty()) object().setActive(false);
}

void moregames::showmore() {
    if (Services* s = context().services; s && s->links && !s->settings.developerPage.empty())
        s->links->open(s->settings.developerPage);
}

const MessageTable* moregames::messages() const {
    static const MessageTable t = Messages<moregames>().on("showmore", &moregames::showmore).table;
    return &t;
}

} // namespace game
