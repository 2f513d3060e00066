// The stunts by distance — wheelie, endo, drift — their payouts and records; the HUD shows them
// (BikeHud). Every payout reads the balance from the store first, so coins
// granted elsewhere during the ride stay in it, and writes it back at once.
#include <cmath>
#include <utility>

#include "engine/core/Math.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/progress/bikespawn.hpp"

namespace game {

namespace math = engine::math;

// -- payouts --------------------------------------------------------------------------------------

void BikeControl::showFloatingCoins(float amount) {
    engine::SceneObject* o = bikespawn.get();
    if (!o) return;
    if (auto* spawn = o->getComponent<game::bikespawn>()) spawn->coins = amount;
    o->sendMessage("spawncoins");
}

void BikeControl::showRecordMarker(std::string_view marker) {
    if (engine::SceneObject* o = bikespawn.get()) o->sendMessage(marker);
}

void BikeControl::playSound(std::string_view clip) {
    if (engine::SceneObject* o = sound1.get()) o->sendMessage(clip);
}

// `paid` goes into the balance and the ride's points; `shown` is what the floating text says.
void BikeControl::pay(int paid, float shown) {
    engine::Store& store = prefs();
    coins = engine::addSaturating(store.getInt("coins"), paid);
    roundcoins = engine::addSaturating(roundcoins, paid);
    store.setInt("coins", coins);
    showFloatingCoins(shown);
    hud_.showCoins();
}

// -- wheelie, endo, drift -------------------------------------------------------------------------

void BikeControl::measureWheelie() {
    if (Wheelie > 10) {
        eturengasoliylhaal = 1;
        mytime += speed * 0.005f;
        hud_.showMetres(mytime);
        if (stunt == 0 && Wheelie > 30) hud_.showTrickButtons(true);
        return;
    }

    if (stunt == 0 && !crash) setRiderAnimator(true);

    if (eturengasoliylhaal == 1) {
        eturengasoliylhaal = 0;
        howmanytrick = 0;
        hud_.showCombo();
        playSound("soitarengas");
        hud_.showTrickButtons(false);

        engine::StoreBatch batch(prefs()); // the payout and its record reach the disk together
        const int c = math::roundToInt(mytime * 3.9f);
        roundwheelie += mytime;
        totalwheelies += mytime * 0.001f;
        prefs().setFloat("totalwheelies", totalwheelies);
        pay(engine::mulSaturating(c, coinskerroin), mytime * 3.9f * static_cast<float>(coinskerroin));
        if (mytime > myrecord) {
            myrecord = mytime;
            prefs().setFloat("myrecord", myrecord);
            showRecordMarker("spawnennatyswheelie");
        }
        mytime = 0;
    }

    // Both wheels down while a pose plays: the rider has landed out of the trick.
    if (stunt == 1 && Endo >= 0) {
        engine::WheelCollider* front = wheels[0].collider;
        engine::WheelCollider* rear = wheels[1].collider;
        if (front && rear && front->isGrounded() && rear->isGrounded()) {
            stunt = 0;
            hud_.showTrickButtons(false);
        }
    }
}

void BikeControl::measureEndo() {
    if (Endo < -5) {
        mytime2 += speed * 0.005f;
        hud_.showMetres(mytime2);
        takaengasoliylhaal = 1;
        hud_.showTrickButtons(true);
        return;
    }
    if (takaengasoliylhaal != 1) return;

    takaengasoliylhaal = 0;
    hud_.showTrickButtons(false);
    hud_.clearCurrentWheelie();
    // An endo that ends in a pose is not paid yet: its metres carry into the next endo.
    if (stunt == 1) return;

    engine::StoreBatch batch(prefs()); // the payout and its record reach the disk together
    const int c = math::roundToInt(mytime2 * 4.9f);
    roundendo += mytime2;
    pay(engine::mulSaturating(c, coinskerroin), static_cast<float>(engine::mulSaturating(c, coinskerroin)));
    if (mytime2 > myrecord2) {
        myrecord2 = mytime2;
        prefs().setFloat("myrecord2", myrecord2);
        showRecordMarker("spawnennatysendo");
    }
    mytime2 = 0;
}

void BikeControl::showDriftMeters() { hud_.showMetres(suttauslaskuri2); }

// The floating text shows what was paid: the drift's points rounded, times the multiplier.
void BikeControl::payDrift() {
    engine::StoreBatch batch(prefs()); // the payout and its record reach the disk together
    hud_.clearCurrentWheelie();
    const int paid = engine::mulSaturating(math::roundToInt(suttauslaskuri), coinskerroin);
    rounddrifting += suttauslaskuri2;
    pay(paid, static_cast<float>(paid));
    if (suttauslaskuri2 > static_cast<float>(driftausmeterrecord)) {
        driftausmeterrecord = math::roundToInt(suttauslaskuri2);
        prefs().setInt("driftmeter", driftausmeterrecord);
        showRecordMarker("spawnennatysdrifting");
    }
}

} // namespace game
