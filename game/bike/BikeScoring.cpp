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
    engine::SceneObject* o = found_.bikespawn.get();
    if (!o) return;
    if (auto* spawn = o->getComponent<game::bikespawn>()) spawn->coins = amount;
    o->sendMessage("spawncoins");
}

void BikeControl::showRecordMarker(std::string_view marker) {
    if (engine::SceneObject* o = found_.bikespawn.get()) o->sendMessage(marker);
}

void BikeControl::playSound(std::string_view clip) {
    if (engine::SceneObject* o = found_.sound1.get()) o->sendMessage(clip);
}

// `paid` goes into the balance and the ride's points; `shown` is what the floating text says.
void BikeControl::pay(int paid, float shown) {
    engine::Store& store = prefs();
    score.coins = engine::addSaturating(store.getInt("coins"), paid);
    stunts_.roundcoins = engine::addSaturating(stunts_.roundcoins, paid);
    store.setInt("coins", score.coins);
    showFloatingCoins(shown);
    hud_.showCoins();
}

// -- wheelie, endo, drift -------------------------------------------------------------------------

void BikeControl::measureWheelie() {
    if (drive_.Wheelie > 10) {
        stunts_.eturengasoliylhaal = 1;
        stunts_.mytime += drive_.speed * 0.005f;
        hud_.showMetres(stunts_.mytime);
        if (stunts_.stunt == 0 && drive_.Wheelie > 30) hud_.showTrickButtons(true);
        return;
    }

    if (stunts_.stunt == 0 && !live.crash) setRiderAnimator(true);

    if (stunts_.eturengasoliylhaal == 1) {
        stunts_.eturengasoliylhaal = 0;
        score.howmanytrick = 0;
        hud_.showCombo();
        playSound("soitarengas");
        hud_.showTrickButtons(false);

        engine::StoreBatch batch(prefs()); // the payout and its record reach the disk together
        const int c = math::roundToInt(stunts_.mytime * 3.9f);
        stunts_.roundwheelie += stunts_.mytime;
        stunts_.totalwheelies += stunts_.mytime * 0.001f;
        prefs().setFloat("totalwheelies", stunts_.totalwheelies);
        pay(engine::mulSaturating(c, level.coinskerroin),
            stunts_.mytime * 3.9f * static_cast<float>(level.coinskerroin));
        if (stunts_.mytime > stunts_.myrecord) {
            stunts_.myrecord = stunts_.mytime;
            prefs().setFloat("myrecord", stunts_.myrecord);
            showRecordMarker("spawnennatyswheelie");
        }
        stunts_.mytime = 0;
    }

    // Both wheels down while a pose plays: the rider has landed out of the trick.
    if (stunts_.stunt == 1 && drive_.Endo >= 0) {
        engine::WheelCollider* front = body_.wheels[0].collider;
        engine::WheelCollider* rear = body_.wheels[1].collider;
        if (front && rear && front->isGrounded() && rear->isGrounded()) {
            stunts_.stunt = 0;
            hud_.showTrickButtons(false);
        }
    }
}

void BikeControl::measureEndo() {
    if (drive_.Endo < -5) {
        stunts_.mytime2 += drive_.speed * 0.005f;
        hud_.showMetres(stunts_.mytime2);
        stunts_.takaengasoliylhaal = 1;
        hud_.showTrickButtons(true);
        return;
    }
    if (stunts_.takaengasoliylhaal != 1) return;

    stunts_.takaengasoliylhaal = 0;
    hud_.showTrickButtons(false);
    hud_.clearCurrentWheelie();
    // An endo that ends in a pose is not paid yet: its metres carry into the next endo.
    if (stunts_.stunt == 1) return;

    engine::StoreBatch batch(prefs()); // the payout and its record reach the disk together
    const int c = math::roundToInt(stunts_.mytime2 * 4.9f);
    stunts_.roundendo += stunts_.mytime2;
    pay(engine::mulSaturating(c, level.coinskerroin), static_cast<float>(engine::mulSaturating(c, level.coinskerroin)));
    if (stunts_.mytime2 > stunts_.myrecord2) {
        stunts_.myrecord2 = stunts_.mytime2;
        prefs().setFloat("myrecord2", stunts_.myrecord2);
        showRecordMarker("spawnennatysendo");
    }
    stunts_.mytime2 = 0;
}

void BikeControl::showDriftMeters() { hud_.showMetres(stunts_.suttauslaskuri2); }

// The floating text shows what was paid: the drift's points rounded, times the multiplier.
void BikeControl::payDrift() {
    engine::StoreBatch batch(prefs()); // the payout and its record reach the disk together
    hud_.clearCurrentWheelie();
    const int paid = engine::mulSaturating(math::roundToInt(stunts_.suttauslaskuri), level.coinskerroin);
    stunts_.rounddrifting += stunts_.suttauslaskuri2;
    pay(paid, static_cast<float>(paid));
    if (stunts_.suttauslaskuri2 > static_cast<float>(stunts_.driftausmeterrecord)) {
        stunts_.driftausmeterrecord = math::roundToInt(stunts_.suttauslaskuri2);
        prefs().setInt("driftmeter", stunts_.driftausmeterrecord);
        showRecordMarker("spawnennatysdrifting");
    }
}

} // namespace game
