/*
 * Builds the course one block per "teepalikka" message. The block goes where the object named
 * "uudenpaikka" stands, and a descendant of the new block then takes over that name for the next
 * call. Outside traffic mode the count is compared with the record of the stored level and both
 * are shown.
 */
#include "game/modes/challenge.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/modes/ModeTexts.hpp"

namespace game {

using namespace engine;

void challenge::start() {
    if (istraffic) return;
    textt.reset(scene().find("timetogold"));
    maa = prefs().getInt("maa");
    record = prefs().getInt(recordKey(maa));
    modes::setText(textt.get(), "Record: " + std::to_string(record));
}

const std::string& challenge::block(int i) const {
    const std::string* all[] = {&palikka1, &palikka2, &palikka3, &palikka4, &palikka5,
                                &palikka6, &palikka7, &palikka8, &palikka9, &palikka10};
    // An index outside 0 to 9 gives the first block.
    return *all[i < 0 || i > 9 ? 0 : i];
}

void challenge::teepalikka() {
    ++howmany;
    int pick = 0;
    // In lava form `suora` flips on each call and starts at 1, so the first block is straight, the
    // second random, the third straight again.
    if (islava == 1 && suora == 1) {
        suora = 0;
    } else {
        if (islava == 1) suora = 1;
        pick = random().range(0, 10);
    }
    SceneObject* marker = scene().find("uudenpaikka");
    Vector3 at = marker ? marker->transform().position() : Vector3{};
    Quaternion turn = marker ? marker->transform().rotation() : Quaternion{};
    if (SceneObject* made = scene().instantiate(block(pick), at, turn)) {
        // The used marker gives up the name first; with two objects called "uudenpaikka" the next
        // `find` could return the old one and put a block on top of this one.
        if (marker) marker->name = "uudenpaikkavanha";
        if (Transform* next = made->transform().findInDescendants("uudenpaikkaa")) next->object().name = "uudenpaikka";
    }
    if (istraffic) return;
    if (howmany > record) {
        // Stored as soon as it is beaten, so a ride that ends abruptly keeps it: with a record of
        // 7 the eighth block writes 8.
        record = howmany;
        prefs().setInt(recordKey(maa), record);
    }
    modes::setText(textt.get(), "Record: " + std::to_string(record) + "\n current: " + std::to_string(howmany));
}

const MessageTable* challenge::messages() const {
    static const MessageTable table = Messages<challenge>().on("teepalikka", &challenge::teepalikka).table;
    return &table;
}

} // namespace game
