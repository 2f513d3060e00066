#include "game/garage/rendertiedot.hpp"

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/VisibleParts.hpp"
#include "game/garage/selectglobalmopo.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game {

using namespace engine;
using namespace garageui;

namespace {

// The buttons that only work on a bike the player owns.
constexpr const char* kOwnerButtons[] = {"gototestdrive2",   "openhelmetmenu", "openpaintmenu", "opencolorshop",
                                         "openupgradesmenu", "openpartsmenu",  "opensellmenu"};

// A stored 0 counts as not tuned and reads as 1, the same value resettunes() writes.
float tuningAmount(const Store& p, int bike, const char* key) {
    float v = p.getFloat(keys::bike(bike, key));
    return v == 0 ? 1.0f : v;
}

} // namespace

void rendertiedot::start() {
    // On the turntable the garage drives this; on a ride it only dresses the bike and goes.
    if (scenes().activeIndex() == 0) return;
    // Must come before the destroy, as it uses this component's bike number. Only the component is
    // handed over for destruction, not the bike it sits on.
    showinstalled();
    scene().destroy(this);
}

garagerules::BaseValues rendertiedot::baseValues() const {
    // Filled by position, so the order must match the fields of BaseValues; these are all ints,
    // and the compiler would not notice two swapped.
    return {speed, acc, wheelie, endo, grip, braking, turning, stability};
}

bool rendertiedot::owned(const Store& p, int bike, int templateUnlocked) {
    // The template's flag counts for bike 0 alone; for higher numbers the argument is ignored and
    // the store decides.
    if (bike <= 0) return templateUnlocked == 1;
    return p.getInt(keys::suffixed("unlocked", bike)) == 1;
}

void rendertiedot::storeBaseValues(Store& p, const garagerules::BaseValues& b) {
    engine::StoreBatch batch(p); // a bike's values belong together
    p.setInt("arvospeed", b.speed);
    p.setInt("arvoacc", b.acc);
    p.setInt("arvowheelie", b.wheelie);
    p.setInt("arvoendo", b.endo);
    p.setInt("arvogrip", b.grip);
    p.setInt("arvobraking", b.braking);
}

void rendertiedot::showinstalled() {
    for (const auto& h : visibleparts::kHolders)
        visibleparts::show(&object(), h.category, prefs().getInt(keys::bike(mopo, "parts", h.category)));
}

void rendertiedot::checkstatus() {
    Scene& s = scene();
    setText(s, "globalname", name);
    // Refreshes the flag from the store and brings it to 0 or 1; bike 0 keeps what its template
    // says.
    if (mopo > 0) unlocked = prefs().getInt(keys::suffixed("unlocked", mopo)) == 1 ? 1 : 0;
    const bool own = owned(prefs(), mopo, unlocked);
    for (const char* b : kOwnerButtons) setClickable(s, b, own);
    if (own) {
        moveLocal(s, "selectglobalmopo", kH0);
        showinstalled();
    } else {
        moveLocal(s, "selectglobalmopo", {0, 0, 0});
        setText(s, "selectglobalmopotext", "Unlock");
        if (SceneObject* panel = s.findAny("selectglobalmopo"))
            if (auto* g = panel->getComponent<selectglobalmopo>()) {
                // The unlock panel is shared by all bikes, so it is given this one's price and
                // number each time. Otherwise it would keep those of the last locked bike shown.
                g->prize = prize;
                g->mopo = mopo;
                g->unlocked = 0;
            }
        setText(s, "selectglobalprize", coinText(prize));
    }
    // The last calculation cleared this flag; without setting it again, parts changed in the store
    // since then would not be read.
    loadfrompre = 1;
    calculatepowers3();
}

void rendertiedot::calculatepowers3() {
    Store& p = prefs();
    nitroamount = tuningAmount(p, mopo, "nitroamount");
    camshaftamount = tuningAmount(p, mopo, "camshaftamount");
    wheelamount = tuningAmount(p, mopo, "wheelamount");
    airamount = tuningAmount(p, mopo, "airamount");
    if (loadfrompre == 1) {
        for (int k = 1; k <= garagerules::kCategories; ++k)
            paidparts[static_cast<size_t>(k - 1)] = garagerules::validOption(p.getInt(keys::bike(mopo, "parts", k)));
        loadfrompre = 0;
    }
    Scene& s = scene();
    for (auto [slider, v] : {std::pair{"wheelslider", wheelamount}, std::pair{"airslider", airamount}})
        if (SceneObject* o = s.findAny(slider))
            if (auto* sl = o->getComponent<Slider>()) sl->setValueWithoutNotify(v);

    // The parts as listed here (a previewed option included), the tuning and the upgrade levels:
    // the same build the ride reads at its start.
    garagerules::Build build = bikebuild::readBuild(p, mopo, baseValues());
    build.parts = paidparts;
    const garagerules::Totals t = bikebuild::totals(build);
    totalspeed = t.speed;
    totalacc = t.acc;
    totalwheelie = t.wheelie;
    totalgrip = t.grip;
    totalturning = t.turning;
    totalstability = t.stability;
    totalbraking = t.braking;
    totalendo = t.endo;
    // The bars show the totals, speed and wheelie included: what the parts, the tuning and the
    // upgrades do is what a player wants to see move, and what the bike then rides.
    setBar(s, "scalespeed", static_cast<float>(t.speed));
    setBar(s, "scaleacc", static_cast<float>(t.acc));
    setBar(s, "scalewheelie", static_cast<float>(t.wheelie));
    setBar(s, "scalegrip", static_cast<float>(t.grip));
    setBar(s, "scaleturning", static_cast<float>(t.turning));
    setBar(s, "scalestability", static_cast<float>(t.stability));
    setBar(s, "scalebraking", static_cast<float>(t.braking));
    setBar(s, "scaleendo", static_cast<float>(t.endo));
    tallennastatsit();
    for (selectbikee* entry : s.componentsOfType<selectbikee>())
        if (entry->bikenumber == mopo) entry->showvalues();
}

void rendertiedot::tallennastatsit() {
    // The store keeps the base values; the ride builds them up with this bike's parts, tuning and
    // upgrades itself, so a value bought after this call still counts.
    storeBaseValues(prefs(), baseValues());
}

int rendertiedot::topspeed() const { return garagerules::topSpeedKmh(prefs(), mopo, baseValues()); }

void rendertiedot::savetunes() {
    Scene& s = scene();
    // Gives the slider's position, or the amount already loaded when the scene has no such slider,
    // so a missing slider leaves that tuning as it was.
    auto value = [&](const char* name, float fallback) {
        SceneObject* o = s.findAny(name);
        auto* sl = o ? o->getComponent<Slider>() : nullptr;
        return sl ? sl->value() : fallback;
    };
    prefs().setFloat(keys::bike(mopo, "wheelamount"), value("wheelslider", wheelamount));
    prefs().setFloat(keys::bike(mopo, "airamount"), value("airslider", airamount));
    // Comes after both writes because it reloads the amounts from the store; run earlier, it would
    // set the sliders back to the old values.
    calculatepowers3();
}

void rendertiedot::resettunes() {
    for (const char* k : {"nitroamount", "camshaftamount", "wheelamount", "airamount"})
        prefs().setFloat(keys::bike(mopo, k), 1.0f);
    calculatepowers3(); // puts both sliders back to 1 as well
}

const MessageTable* rendertiedot::messages() const {
    static const MessageTable t = Messages<rendertiedot>()
                                      .on("checkstatus", &rendertiedot::checkstatus)
                                      .on("calculatepowers3", &rendertiedot::calculatepowers3)
                                      .on("tallennastatsit", &rendertiedot::tallennastatsit)
                                      .on("savetunes", &rendertiedot::savetunes)
                                      .on("resettunes", &rendertiedot::resettunes)
                                      .on("showinstalled", &rendertiedot::showinstalled)
                                      .table;
    return &t;
}

} // namespace game
