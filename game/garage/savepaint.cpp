#include "game/garage/savepaint.hpp"

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/progress/BikePaint.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game {

using namespace engine;

namespace {

// By colour: bikes 0 to 5, 6 to 9, 10 and above.
constexpr int kPrices[11][3] = {
    {5000, 10000, 20000},  {5000, 10000, 20000},  {5000, 10000, 20000},   {5000, 10000, 20000},
    {5000, 10000, 20000},  {5000, 10000, 20000},  {10000, 20000, 40000},  {15000, 30000, 50000},
    {20000, 40000, 60000}, {30000, 50000, 80000}, {40000, 60000, 100000},
};

// The result points into the palette's own vector, so use it at once and do not keep it across a
// change to rimcolors. It is null when the palette object is missing, the number is out of range
// or the slot is empty.
const MaterialPtr* colour(Scene& s, int k) {
    SceneObject* o = s.findAny("paintcolors");
    auto* p = o ? o->getComponent<paintcolors>() : nullptr;
    // The range test has to come before the indexing: with k at 0, k - 1 cast to size_t would
    // become a huge index.
    if (!p || k < 1 || k > static_cast<int>(p->rimcolors.size()) || !p->rimcolors[static_cast<size_t>(k - 1)])
        return nullptr;
    return &p->rimcolors[static_cast<size_t>(k - 1)];
}

// The areas a choice paints: the body, both rims, or the chassis.
std::vector<int> areasOf(int isrim) {
    // A value other than 1 or 2 falls through to the body.
    if (isrim == 1) return {paint::FrontRim, paint::RearRim};
    if (isrim == 2) return {paint::Chassis};
    return {paint::Body};
}

} // namespace

// The row is the colour and the column is the bike's class. Colour 8 on bike 7 reads
// kPrices[7][1], which is 30000; the same colour on bike 3 costs 15000.
int colourPrice(int k, int n) {
    // Colour 0, the value clear() leaves behind, costs nothing and must not reach the table, where
    // it would index row -1.
    if (k < 1 || k > 11) return 0;
    return kPrices[k - 1][n <= 5 ? 0 : n <= 9 ? 1 : 2];
}

int savepaint::bike() const { return garageui::bikeOnShow(scene()); }

void savepaint::showTotal() {
    if (Transform* label = transform().childCount() > 1 ? transform().getChild(1) : nullptr)
        garageui::setText(&label->object(), coinText(static_cast<long long>(hinta) + hinta2 + hinta3));
}

// Replaces the body's share of the total, so trying several body colours in turn charges for the
// last one, not for all of them. paint2 and paint3 do the same for the rims and the chassis.
void savepaint::paint1(int k) {
    if (k > 11) return;
    hinta = colourPrice(k, bike());
    showTotal();
}
void savepaint::paint2(int k) {
    if (k > 11) return;
    hinta2 = colourPrice(k, bike());
    showTotal();
}
void savepaint::paint3(int k) {
    if (k > 11) return;
    hinta3 = colourPrice(k, bike());
    showTotal();
}

// Takes the stored colour numbers as the current choice but sets every price to 0, so colours the
// bike already has are not charged again when another area is bought.
void savepaint::loadmopo() {
    const int n = bike();
    savedbody = prefs().getInt(keys::bike(n, "bodycolor"));
    savedrim = prefs().getInt(keys::bike(n, "rimcolor"));
    savedchassis = prefs().getInt(keys::bike(n, "chassiscolor"));
    hinta = hinta2 = hinta3 = 0;
    showTotal();
}

// 0 is below the first colour, so colour() finds no material for it and a purchase leaves that
// area's channels alone.
void savepaint::clear() {
    savedbody = savedrim = savedchassis = 0;
    hinta = hinta2 = hinta3 = 0;
    showTotal();
}

void savepaint::savepainttomopo() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    const long long total = static_cast<long long>(hinta) + hinta2 + hinta3;
    const int coins = prefs().getInt("coins");
    if (coins < total) {
        // As a part or a bike that cannot be paid: the shop says why, nothing is bought.
        garageui::openCoinShop(scene());
        return;
    }
    const int n = bike();
    prefs().setInt("coins", static_cast<int>(coins - total));
    prefs().setInt(keys::bike(n, "bodycolor"), savedbody);
    prefs().setInt(keys::bike(n, "rimcolor"), savedrim);
    prefs().setInt(keys::bike(n, "chassiscolor"), savedchassis);
    // The bought colours become the areas' paint, as the sliders would have stored it.
    const std::pair<int, int> bought[] = {{0, savedbody}, {1, savedrim}, {2, savedchassis}};
    for (auto [isrim, k] : bought) {
        const MaterialPtr* m = colour(scene(), k);
        if (!m) continue;
        const Color c = (*m)->color;
        for (int area : areasOf(isrim)) {
            const std::string base = paint::channelKey(area);
            // The channels are red, blue, green in that order (see paint::mixedColor).
            prefs().setFloat(keys::bike(n, base + "1"), c.r);
            prefs().setFloat(keys::bike(n, base + "2"), c.b);
            prefs().setFloat(keys::bike(n, base + "3"), c.g);
            // A special paint would hide the colour just paid for.
            if (std::string special = paint::specialKey(area, n); !special.empty()) prefs().deleteKey(special);
        }
    }
    prefs().setInt("mopo", n);
    time().timeScale = 1;
    scenes().loadScene(0);
}

// The table is built on the first call and shared by all instances. Its strings are the names
// callers send, so renaming a method leaves them as they are.
const MessageTable* savepaint::messages() const {
    static const MessageTable t = Messages<savepaint>()
                                      .on("paint1", &savepaint::paint1)
                                      .on("paint2", &savepaint::paint2)
                                      .on("paint3", &savepaint::paint3)
                                      .on("loadmopo", &savepaint::loadmopo)
                                      .on("clear", &savepaint::clear)
                                      .on("savepainttomopo", &savepaint::savepainttomopo)
                                      .table;
    return &t;
}

// The preview runs before the shop is looked up, so without a shop the bike still changes colour
// but no price is set and no sound plays.
void selectpaint::select() {
    Scene& s = scene();
    // The bike on show wears the choice at once, on its own area materials.
    if (colornumber != 12) {
        if (const MaterialPtr* m = colour(s, colornumber)) {
            paint::BikeAreas areas = paint::findAreas(s.find("mopo33"));
            for (int area : areasOf(isrim)) {
                // Only the colour value is copied into the bike's material. Putting the palette's
                // material on the bike instead would let later previews recolour the palette.
                if (areas.material[static_cast<size_t>(area)])
                    areas.material[static_cast<size_t>(area)]->color = (*m)->color;
                paint::setAreaMaterial(areas, area, areas.material[static_cast<size_t>(area)]);
            }
        } else if (isrim == 1) {
            return; // a rim colour outside 1 to 11 skips the rims
        }
    }
    // The number is stored before paint1, paint2 or paint3 sets the price, so the shop holds both
    // for the same area when the buy button is pressed.
    SceneObject* o = s.findAny("oldpaintbuy");
    auto* shop = o ? o->getComponent<savepaint>() : nullptr;
    if (!shop) return;
    garageui::sound(s, "soitabuttonpush");
    if (isrim == 2) {
        shop->savedchassis = colornumber;
        shop->paint3(colornumber);
    } else if (isrim == 1) {
        shop->savedrim = colornumber;
        shop->paint2(colornumber);
    } else {
        shop->savedbody = colornumber;
        shop->paint1(colornumber);
    }
}

const MessageTable* selectpaint::messages() const {
    static const MessageTable t = Messages<selectpaint>().on("select", &selectpaint::select).table;
    return &t;
}

// Removes the lock as the scene starts, which is how an unlock bought earlier carries over.
void lockedcolor::start() {
    if (prefs().getInt("unlockedcolors") == 1) scene().destroy(&object());
}

void lockedcolor::buymee() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    const int coins = prefs().getInt("coins");
    if (coins < Price) {
        garageui::openCoinShop(scene());
        return;
    }
    prefs().setInt("unlockedcolors", 1);
    prefs().setInt("coins", coins - Price);
    garageui::showCoins(scene(), prefs());
    // One unlock opens the dearer colours of every area: each lock goes.
    const std::vector<lockedcolor*> locks = scene().componentsOfType<lockedcolor>();
    for (lockedcolor* lock : locks) scene().destroy(&lock->object());
}

const MessageTable* lockedcolor::messages() const {
    static const MessageTable t = Messages<lockedcolor>().on("buymee", &lockedcolor::buymee).table;
    return &t;
}

} // namespace game
