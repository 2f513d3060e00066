/*
 * Puts the chosen vehicle into the scene. start() reads its number from the store, shows the first
 * hint if the greeting was never given, and calls spawnaamopo(), which turns the number into a
 * template path and creates it. The second hint runs as a routine, so the spawn does not wait for
 * it.
 */
#include "game/bicycle/spawnaaja.hpp"

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/store/Store.hpp"
#include "game/bicycle/floatingtext.hpp"

namespace game {

using namespace engine;

void spawnaaja::start() {
    Store& p = prefs();
    maa = p.getInt("maa");
    mopo = p.getInt("mopo");
    if (welcome && !p.hasKey("tuto1")) {
        // Stored before anything is shown, so the greeting is not repeated even if the scene ends
        // before the second hint.
        p.setInt("tuto1", 1);
        floatingText(scene(), hintprefab.empty() ? coinprefab : hintprefab, hintAt,
                     "Hello new player!\nWheelie as far as you can!", hintLife);
        startRoutine(secondHint());
    }
    spawnaamopo();
}

// How this player pedals and steers: the pad in hand, or the keys they have bound.
static std::string rideHint(const Input& in) {
    const Bindings& b = in.bindings;
    if (in.gamepadConnected()) {
        const PadStyle st = b.padStyle();
        const char* trigger = st == PadStyle::PlayStation ? "R2" : st == PadStyle::Nintendo ? "ZR" : "RT";
        return "Pull " + std::string(trigger) + " to pedal\nSteer with the left stick";
    }
    auto key = [&b](Action a) {
        const std::string_view n = keyName(b[a].key);
        return n.empty() ? std::string("(unbound)") : std::string(n);
    };
    return "Hold " + key(Action::Pedal) + " to pedal\nSteer with " + key(Action::SteerLeft) + " and " +
           key(Action::SteerRight);
}

Routine spawnaaja::secondHint() {
    co_await WaitSeconds{hintGap};
    // The text is built after the wait, so it names the pad or keys in use at that moment.
    floatingText(scene(), hintprefab.empty() ? coinprefab : hintprefab, hintAt, rideHint(input()), hintLife);
}

void spawnaaja::spawnaamopo() {
    // Tested before the fallback: with only = 0 and mopo = 3 nothing is created, even though
    // fallback is 0.
    if (only >= 0 && mopo != only) return;
    std::string path = prefix + std::to_string(mopo);
    if (!templates().has(path)) {
        if (fallback < 0) return;
        path = prefix + std::to_string(fallback);
    }
    SceneObject* place = scene().find("spawnplace");
    const Vector3 at = place ? place->transform().position() : Vector3{};
    // BikeCamera finds the vehicle by this name, whichever template it came from.
    if (SceneObject* o = scene().instantiate(path, at, Quaternion::euler(0, yaw, 0))) o->name = "mopo";
}

const MessageTable* spawnaaja::messages() const {
    static const MessageTable t = Messages<spawnaaja>()
                                      .on("spawnaamopo", &spawnaaja::spawnaamopo)
                                      .on("maalaapyora", &spawnaaja::maalaapyora)
                                      .on("restartrata", &spawnaaja::restartrata)
                                      .table;
    return &t;
}

} // namespace game
