// The stunts by distance — wheelie, endo, drift — their payouts and records, and the HUD bars
// and texts that follow the ride. Every payout reads the balance from the store first, so coins
// granted elsewhere during the ride stay in it, and writes it back at once.
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/progress/bikespawn.hpp"

namespace game {

namespace math = engine::math;

namespace {

void appendInt(std::string& out, long long v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, end);
}

void setColour(engine::UiImage* image, const engine::Color& c) {
    if (image && !(image->color == c)) image->color = c;
}

} // namespace

// A bar's fill in the player's palette; the colour-blind-safe one also says "LIMIT" beside it.
void BikeControl::barState(engine::UiImage* fill, engine::Text* label, bool atLimit) {
    setColour(fill, atLimit ? palette_->limit : palette_->ok);
    if (!label) return;
    const char* word = atLimit && palette_->labelled ? "LIMIT" : "";
    if (label->text != word) label->text = word;
    if (atLimit) label->color = palette_->limit;
}

bool BikeControl::HudLine::stale(const engine::Text* t, long long newKey) const {
    return t && !(valid && newKey == key && t->text == line);
}

void BikeControl::HudLine::put(engine::Text* t, long long newKey) {
    key = newKey;
    valid = true;
    if (!t || t->text == line) return;
    if (t->text.capacity() < kRoom) t->text.reserve(kRoom);
    t->text = line;
}

void BikeControl::findHud() {
    for (size_t i = 0; i < trickButtons_.size(); ++i) {
        trickButtons_[i].reset(nullptr);
        trickImages_[i].reset(nullptr);
    }
    if (engine::SceneObject* panel = stuntparentnew.get()) {
        for (int i = 0; i < static_cast<int>(trickButtons_.size()); ++i) {
            engine::Transform* b = panel->transform().getChild(i);
            if (!b) break;
            trickButtons_[i].reset(&b->object());
            engine::UiImage* image = b->object().getComponent<engine::UiImage>();
            if (!image) image = b->object().getComponentInChildren<engine::UiImage>(true);
            trickImages_[i].reset(image);
        }
    }
    palette_ = &HudPalette::chosen(prefs());
    for (auto [ref, name] : {std::pair{&speedLimit_, "speedlimit"}, std::pair{&angleLimit_, "anglelimit"}}) {
        engine::SceneObject* o = scene().find(name);
        ref->reset(o ? o->getComponent<engine::Text>() : nullptr);
    }
    speedFill_.reset(nullptr);
    if (engine::Slider* s = speedslider.get())
        if (engine::Transform* c1 = s->transform().getChild(1))
            if (engine::Transform* c10 = c1->getChild(0))
                speedFill_.reset(c10->object().getComponent<engine::UiImage>());
}

// -- HUD texts ------------------------------------------------------------------------------------

void BikeControl::showCoins() {
    engine::Text* t = cointext.get();
    if (!coinsLine_.stale(t, coins)) return;
    coinsLine_.line.clear();
    appendInt(coinsLine_.line, coins);
    coinsLine_.put(t, coins);
}

// "#" then " M": whole metres, and nothing but " M" until the first metre rounds up.
void BikeControl::showMetres(float metres) {
    engine::Text* t = currentwheelie.get();
    const long long key = std::llround(metres);
    if (!metresLine_.stale(t, key)) return;
    metresLine_.line.assign(engine::formatNumber(metres, "#"));
    metresLine_.line.append(" M");
    metresLine_.put(t, key);
}

void BikeControl::clearCurrentWheelie() {
    if (engine::Text* t = currentwheelie.get(); t && !t->text.empty()) t->text.clear();
}

void BikeControl::showCombo() {
    engine::Text* t = combotext.get();
    const long long key = howmanytrick >= 2 ? howmanytrick : 0;
    if (!comboLine_.stale(t, key)) return;
    comboLine_.line.clear();
    if (key != 0) {
        appendInt(comboLine_.line, key);
        comboLine_.line.push_back('X');
    }
    comboLine_.put(t, key);
}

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
    showCoins();
}

// -- bars -----------------------------------------------------------------------------------------

void BikeControl::updateAngleBar() {
    engine::Slider* bar = angleslidervalue.get();
    if (!bar) return;
    const float k = kallistusarvo;
    if (k > 0.05f && Wheelie < 120 && !(Endo < -1)) {
        bar->maxValue = 110;
        bar->setValue(Wheelie);
    } else if (k < -0.05f) {
        bar->maxValue = 90;
        bar->setValue(-Endo);
        barState(anglesliderchildcolor.get(), angleLimit_.get(), Endo < -60);
    } else {
        bar->setValue(Wheelie);
    }
}

void BikeControl::angleBarColour() {
    if (Wheelie > 90)
        barState(anglesliderchildcolor.get(), angleLimit_.get(), true);
    else if (Wheelie > 1)
        barState(anglesliderchildcolor.get(), angleLimit_.get(), false);
}

void BikeControl::updateSpeedBar() {
    if (engine::Slider* bar = speedslider.get()) bar->setValue(speed);
    barState(speedFill_.get(), speedLimit_.get(), speed > maxspeed - 20);
}

// -- wheelie, endo, drift -------------------------------------------------------------------------

void BikeControl::measureWheelie() {
    if (Wheelie > 10) {
        eturengasoliylhaal = 1;
        mytime += speed * 0.005f;
        showMetres(mytime);
        if (stunt == 0 && Wheelie > 30) showTrickButtons(true);
        return;
    }

    if (stunt == 0 && !crash) setRiderAnimator(true);

    if (eturengasoliylhaal == 1) {
        eturengasoliylhaal = 0;
        howmanytrick = 0;
        showCombo();
        playSound("soitarengas");
        showTrickButtons(false);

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
            showTrickButtons(false);
        }
    }
}

void BikeControl::measureEndo() {
    if (Endo < -5) {
        mytime2 += speed * 0.005f;
        showMetres(mytime2);
        takaengasoliylhaal = 1;
        showTrickButtons(true);
        return;
    }
    if (takaengasoliylhaal != 1) return;

    takaengasoliylhaal = 0;
    showTrickButtons(false);
    clearCurrentWheelie();
    // An endo that ends in a pose is not paid yet: its metres carry into the next endo.
    if (stunt == 1) return;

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

void BikeControl::showDriftMeters() {
    showMetres(suttauslaskuri2);
}

// The floating text shows what was paid: the drift's points rounded, times the multiplier.
void BikeControl::payDrift() {
    clearCurrentWheelie();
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
