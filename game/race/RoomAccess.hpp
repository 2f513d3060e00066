#pragma once
// The race rooms of a behaviour's world, or nullptr when the world has none (a test world, a
// game started without a room server): the online behaviours then do nothing.
#include "engine/scene/Component.hpp"
#include "engine/scene/Context.hpp"
#include "engine/services/Services.hpp"

namespace game {

inline net::RoomClient* roomsOf(const engine::Component& c) {
    engine::Services* s = c.context().services;
    return s ? s->rooms : nullptr;
}

} // namespace game
