/*
 * Switches children so that one picked at random, or none, is active, at start and for the parked
 * variants again on `checknow`. A city block is shown by `activenow`, which also sets the repeated
 * distance check going.
 */
#include "game/world/randomautot.hpp"

#include "engine/core/Random.hpp"
#include "engine/store/Store.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

namespace {

// A `shown` of -1 matches no index and so hides all `count` children.
void showOnly(Transform& t, int count, int shown) {
    for (int i = 0; i < count; ++i)
        if (Transform* c = t.getChild(i)) c->object().setActive(i == shown);
}

} // namespace

void randomautot::pick() {
    if (showsVariants(prefs().getInt("shadow"))) {
        // Three variants give 0 to 2. The qualified call is needed because the field `random`
        // hides the inherited method.
        random = this->Behaviour::random().range(0, variants());
        showOnly(transform(), variants(), random);
    } else {
        showOnly(transform(), variants(), -1);
    }
}

void randomautot::start() { pick(); }

void randomautot::checknow() {
    showOnly(transform(), variants(), -1);
    pick();
}

const MessageTable* randomautot::messages() const {
    static const MessageTable table = Messages<randomautot>().on("checknow", &randomautot::checknow).table;
    return &table;
}

void randommotor::start() {
    random = this->Behaviour::random().range(0, 3);
    showOnly(transform(), 3, random);
}

void cityparent::activenow() {
    if (Transform* c = transform().getChild(0)) c->object().setActive(true);
    repeatEvery("checkifgo", 10.0f, 5.0f);
}

// Hides child 0 and not this object, so a later `activenow` can show the block again.
void cityparent::checkifgo() {
    SceneObject* player = world::findMopo(scene());
    if (!player) return;
    if (Vector3::distance(player->transform().position(), transform().position()) > 1000)
        if (Transform* c = transform().getChild(0)) c->object().setActive(false);
}

const MessageTable* cityparent::messages() const {
    static const MessageTable table =
        Messages<cityparent>().on("activenow", &cityparent::activenow).on("checkifgo", &cityparent::checkifgo).table;
    return &table;
}

} // namespace game
