/*
 * Sets up a ride's scene and creates the overlays shown during it. start reads the level and bike
 * numbers from the store, then makes the road, the level's tutorial card and the painted bike. The
 * overlay methods go through createUnder, which makes an instance and hangs it under a parent;
 * they then place it and may set its text. When createUnder returns null they skip that work.
 * Messages can call many of these steps again by name, and those use the level and bike numbers
 * that start left in the fields.
 */
#include "game/progress/bikespawn.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/progress/BikePaint.hpp"
#include "game/progress/ProgressKeys.hpp"
#include "game/world/TemplatePool.hpp"
#include "game/world/coinprefab.hpp"

namespace game {

using namespace engine;

namespace {

// The index is the stored bike number, one below the number in the path: bike 0 is mopo1duke125.
// bikePath has the range 0 to 13 written out, so a change in the list's length must be made there
// too.
constexpr const char* kBikes[] = {
    "freestylemopot/mopo1duke125",    "freestylemopot/mopo2cbr",     "freestylemopot/mopo3supermoto",
    "freestylemopot/mopo4buell",      "freestylemopot/mopo5atv",     "freestylemopot/mopo6fighter",
    "freestylemopot/mopo7diavel",     "freestylemopot/mopo8honda",   "freestylemopot/mopo9r1",
    "freestylemopot/mopo10bmw",       "freestylemopot/mopo11ducati", "freestylemopot/mopo12busa",
    "freestylemopot/mopo13turbobusa", "freestylemopot/mopo14monkey",
};

constexpr const char* kRandomTracks[] = {"endless", "endless2", "endless3", "endless4", "endless5", "endless6"};

// The text of a floating-text instance, wherever in its tree the Text sits.
void setText(SceneObject* o, const std::string& s, const Color* color = nullptr) {
    if (!o) return;
    if (auto* t = o->getComponentInChildren<Text>(true)) {
        t->text = s;
        if (color) t->color = *color;
    }
}

} // namespace

// A number outside the list gives null, and start then creates no bike.
const char* bikespawn::bikePath(int mopo) { return mopo >= 0 && mopo <= 13 ? kBikes[mopo] : nullptr; }

const char* bikespawn::trackPath(int level, int randomPick) {
    // Level 6 shares the road of level 3, and 1000 returns null because vaiharata places its road
    // by itself. Other levels without a case, 0 included, take the random pick, and a pick outside
    // 0 to 5 falls back to the first road.
    switch (level) {
    case 1: return "endless";
    case 2: return "endless6";
    case 3:
    case 6: return "endless3";
    case 4: return "endless4";
    case 5: return "endless5";
    case 1000: return nullptr;
    default: return kRandomTracks[randomPick < 0 || randomPick > 5 ? 0 : randomPick];
    }
}

const std::string* bikespawn::tutorialFor(int level) const {
    // The numbers in the field names do not follow the level throughout: level 5 uses
    // maatutorial4b and level 9 uses maatutorial5. The pointer leads into this object, so it must
    // not outlive it.
    switch (level) {
    case 1: return &maatutorial1;
    case 2: return &maatutorial2;
    case 3: return &maatutorial3;
    case 4: return &maatutorial4;
    case 5: return &maatutorial4b;
    case 9: return &maatutorial5;
    default: return nullptr;
    }
}

void bikespawn::start() {
    // Our engine keeps no unreferenced assets around, so there is nothing to release here.
    maa = prefs().getInt("maa");
    moponumero = prefs().getInt("mopo");
    // Needs maa, so it comes after the store is read.
    vaiharata();
    if (const std::string* tutorial = tutorialFor(maa); tutorial && !tutorial->empty()) {
        if (SceneObject* o = createUnder(*tutorial, scene().find("tutopaikka")))
            o->transform().setLocalPosition({0, 0, 0});
    }
    if (const char* path = bikePath(moponumero)) {
        if (SceneObject* bike = scene().instantiate(path)) {
            if (SceneObject* spawn = scene().find("spawnplace"))
                bike->transform().setPosition(spawn->transform().position());
            bike->transform().setLocalRotation(Quaternion::euler(0, 90, 0));
            // createexplosion looks the bike up by this name, whichever model was loaded.
            bike->name = "mopo";
            paintBike(bike);
        }
    }
}

void bikespawn::vaiharata() {
    // The random pick is drawn for every level so that a seed gives the same ride whatever level.
    int pick = random().range(0, 6);
    // Tested after the draw, so a scene that makes no track uses up the same random number as one
    // that does.
    if (!makesTrack) return;
    const char* path = trackPath(maa, pick);
    if (!path && maa == 1000) {
        // Level 1000 has no section of its own, and with no ground its bike falls for ever: it
        // rides the first road, turned to run along world Z through the spawn place.
        SceneObject* spawn = scene().find("spawnplace");
        SceneObject* track = scene().instantiate("endless");
        if (!track) return;
        // Without a spawn place, a point 8 units into the section stands in for it.
        Vector3 at = spawn ? spawn->transform().position() : Vector3{391.18f + 8.0f, 0, 41.8f};
        float along = at.x - 391.18f; // how far into the section the spawn place stands
        // With at.x = 399.18, along is 8 and the section starts at z 33.8, so the point 8 units
        // into it lies at z 41.8. Moving the start back by along keeps the spawn place over the
        // same part of the road as in the unturned layout.
        track->transform().setPosition({at.x, -26.1f, 41.8f - along});
        track->transform().setLocalRotation(Quaternion::euler(0, 180, 0));
        track->name = "endless";
        return;
    }
    if (!path) return;
    SceneObject* track = scene().instantiate(path);
    if (!track) return;
    track->transform().setPosition({391.18f, -26.1f, 41.8f});
    track->transform().setLocalRotation(Quaternion::euler(0, -90, 0));
    track->name = "endless";
}

SceneObject* bikespawn::createUnder(const std::string& path, SceneObject* parent) {
    // Null tells the caller that there was no path, no parent or no instance, so each caller tests
    // the result before using it.
    if (path.empty() || !parent) return nullptr;
    SceneObject* canvas = scene().find("Canvas");
    Vector3 pos = canvas ? canvas->transform().position() : Vector3{};
    Quaternion rot = canvas ? canvas->transform().rotation() : Quaternion{};
    // A scene that keeps parked copies of its floating texts (a TemplatePool) hands one out.
    SceneObject* o = world::make(scene(), path, pos, rot);
    if (!o) return nullptr;
    // Callers set local positions after this, so those count from the new parent.
    o->transform().setParent(&parent->transform(), false);
    return o;
}

void bikespawn::makeloading() {
    if (SceneObject* o = createUnder(loadingicon, scene().find("Canvas"))) o->transform().setLocalPosition({0, 0, 0});
}

void bikespawn::spawncoins() {
    SceneObject* o = createUnder(coinprefab, scene().find("Canvas"));
    if (!o) return;
    // Without the anchor the text stays where createUnder left it.
    if (SceneObject* anchor = scene().find("timetogold")) {
        o->transform().setPosition(anchor->transform().position());
        o->transform().setLocalRotation(anchor->transform().localRotation());
    }
    // The message carries no amount, so the sender fills coins first, as wheeliechallenge does
    // with 200.
    setText(o, formatNumber(coins, "#") + "\nCoins");
}

// The three record messages share this marker, which shows nothing of which record fell.
void bikespawn::spawnRecordMarker() {
    SceneObject* o = createUnder(coinprefab2, scene().find("Canvas"));
    if (!o) return;
    if (SceneObject* anchor = scene().find("timetogold2")) {
        o->transform().setPosition(anchor->transform().position());
        o->transform().setLocalRotation(anchor->transform().localRotation());
    }
}

void bikespawn::spawnennatyswheelie() { spawnRecordMarker(); }
void bikespawn::spawnennatysendo() { spawnRecordMarker(); }
void bikespawn::spawnennatysdrifting() { spawnRecordMarker(); }

void bikespawn::createexplosion() {
    SceneObject* bike = scene().find("mopo");
    // The explosion needs the bike's position, but the warning text below appears even when no
    // bike is found.
    if (bike && !explosion.empty())
        scene().instantiate(explosion, bike->transform().position(), Quaternion::identity());
    SceneObject* o = createUnder(coinprefab, scene().find("Canvas"));
    if (!o) return;
    o->transform().setLocalPosition({0, 0, 0});
    Color red = Color::red();
    setText(o, "Engine overheat!", &red);
    if (auto* life = o->getComponent<game::coinprefab>()) life->mytime = -300;
}

void bikespawn::colorize() {
    Store& p = prefs();
    int n = moponumero;
    auto channel = [&](const char* key) { return p.getFloat(keys::bike(n, key)); };
    // Colour takes red, green, blue, while the store's channel 2 is blue and channel 3 is green,
    // hence the swapped order.
    Color body{channel("chassiscolor1"), channel("chassiscolor3"), channel("chassiscolor2"), 1};
    Color rim1{channel("rim1color1"), channel("rim1color3"), channel("rim1color2"), 1};
    Color rim2{channel("rim2color1"), channel("rim2color3"), channel("rim2color2"), 1};
    // A material that was not found is skipped, and the stored fields below are filled all the
    // same.
    if (chassismaterial) chassismaterial->color = body;
    if (vanne1material) vanne1material->color = rim1;
    if (vanne2material) vanne2material->color = rim2;
    // Back to channel order: the fields ending in 2 take blue and those ending in 3 take green.
    storedchassis1 = body.r;
    storedchassis2 = body.b;
    storedchassis3 = body.g;
    storedrim11 = rim1.r;
    storedrim12 = rim1.b;
    storedrim13 = rim1.g;
    storedrim21 = rim2.r;
    storedrim22 = rim2.b;
    storedrim23 = rim2.g;
}

void bikespawn::paintBike(SceneObject* bike) {
    // Must come before any painting, since areas are found by the stock materials. The mixed
    // colours then go onto those materials, and special paints go last because they take over the
    // places in the renderers' lists.
    paint::BikeAreas areas = paint::findAreas(bike);
    chassismaterial = areas.material[paint::Chassis];
    vanne1material = areas.material[paint::FrontRim];
    vanne2material = areas.material[paint::RearRim];
    // A bike the paint shop never saw keeps its own colours: zero channels would paint it black.
    bool all = true;
    // The first channel stands for its whole area. colorize writes all three areas at once, so it
    // runs only when all three are stored; otherwise each area is handled alone and one without
    // stored channels keeps its model's colour.
    for (const char* k : {"chassiscolor1", "rim1color1", "rim2color1"})
        all = all && prefs().hasKey(keys::bike(moponumero, k));
    if (all) colorize();
    else
        for (int a : {paint::Chassis, paint::FrontRim, paint::RearRim})
            paint::applyStoredChannels(prefs(), areas, a, moponumero);
    // The body, seat and cage channels and the special paints are what the player chose in the
    // paint shop too, so the ridden bike shows them as the turntable did.
    for (int a : {paint::Body, paint::Seat, paint::Cage}) paint::applyStoredChannels(prefs(), areas, a, moponumero);
    for (int a = 0; a < paint::kAreas; ++a) paint::applyStoredSpecial(prefs(), areas, a, moponumero, specialpaints);
}

void bikespawn::teegaragetuto() {
    if (SceneObject* o = createUnder(garagetutorial1, scene().find("tutopaikka")))
        o->transform().setLocalPosition({0, 0, 0});
}

void bikespawn::givemoney() {
    // The wipe comes first, or it would take the new coins with it. It removes "varit" too, so the
    // next call of runFirstRunSetup writes the starting values again.
    prefs().deleteAll();
    prefs().setInt("coins", 4000000);
}

const MessageTable* bikespawn::messages() const {
    // Built on the first call and shared by all instances. Senders use the quoted names, so
    // renaming a method must leave its string as it is.
    static const MessageTable t = Messages<bikespawn>()
                                      .on("vaiharata", &bikespawn::vaiharata)
                                      .on("makeloading", &bikespawn::makeloading)
                                      .on("spawncoins", &bikespawn::spawncoins)
                                      .on("spawnennatyswheelie", &bikespawn::spawnennatyswheelie)
                                      .on("spawnennatysendo", &bikespawn::spawnennatysendo)
                                      .on("spawnennatysdrifting", &bikespawn::spawnennatysdrifting)
                                      .on("createexplosion", &bikespawn::createexplosion)
                                      .on("colorize", &bikespawn::colorize)
                                      .on("teegaragetuto", &bikespawn::teegaragetuto)
                                      .on("givemoney", &bikespawn::givemoney)
                                      .table;
    return &t;
}

} // namespace game
