#include "game/garage/showoptions2.hpp"

#include <map>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Format.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/SponsorReel.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/turbosound.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/selecttrack.hpp"
#include "game/progress/EndScreen.hpp"

namespace game {

using namespace engine;
using namespace garageui;

namespace {

// One step of a state. Steps run in order; one that finds no scene object ends the state.
enum class Do {
    Sound,         // the button sound
    BackOn,        // the two back buttons come up
    BackOff,       // ... and go
    BackOffAtHome, // ... and go when no window they came up for is open any more
    CamOff,        // child 0 of "Main Camera" off
    Pivot,         // the camera pivot to the default view
    PivotSide,     // ... to the side view of the upgrades and achievements
    Open,          // `name` to (0, 0, 0), or to the local position of the anchor `arg`
    Close,         // `name` to the off-screen spot `at`
    Park,          // ... the same where the scene may have no such panel: never ends the state
    StoreRideBike, // "mopo" = the bike on show (when owned, see storeRideBike)
    StoreInt,      // `name` = `value`
    TimeScale1,
    Loading,     // the loading indicator
    LoadScene,   // scene `value`
    LoadByLevel, // the ride scene of the stored "maa"
    FirstPress,  // the level window's first opening
    Records,     // the record texts
    Send,        // `arg` on object `name`
    Broadcast,   // `arg` on object `name` and all below it
    ChildOn,     // child 0 of `name` on
    ChildOff,    // child 0 of `name` off
    LevelSeries, // number and check the level series buttons
    SaveName,    // "myname" from the name field
    MoveParent,  // this button's parent to `at`
    DestroyParent,
    ContentLevelsHome,
    Achievements, // `check` on every entry of `contentachi`
    CoinShop,     // the coin shop, opened by the player rather than by a purchase short of coins
};

// Which fields count depends on `what`: Open reads name and arg, Close reads name and at, StoreInt
// reads name and value, LoadScene reads value alone. Unused ones keep their defaults. The helpers
// below fill the fields by position, so a new field belongs at the end. The pointers are kept
// without copying the text, so the names must be literals or live as long as the tables.
struct Step {
    Do what;
    const char* name = nullptr;
    const char* arg = nullptr;
    Vector3 at{};
    int value = 0;
};

Step open(const char* panel, const char* anchor = nullptr) { return {Do::Open, panel, anchor}; }
Step close(const char* panel, Vector3 mark) { return {Do::Close, panel, nullptr, mark}; }
Step park(const char* panel, Vector3 mark) { return {Do::Park, panel, nullptr, mark}; }
Step send(const char* object, const char* op) { return {Do::Send, object, op}; }
Step storeInt(const char* key, int v) { return {Do::StoreInt, key, nullptr, {}, v}; }
Step load(int scene) { return {Do::LoadScene, nullptr, nullptr, {}, scene}; }
constexpr Step kSound{Do::Sound};
constexpr Step kBackOn{Do::BackOn};
constexpr Step kCamOff{Do::CamOff};
constexpr Step kPivot{Do::Pivot};
constexpr Step kPivotSide{Do::PivotSide};
constexpr Step kTime1{Do::TimeScale1};
constexpr Step kLoading{Do::Loading};
constexpr Step kRideBike{Do::StoreRideBike};

using Table = std::map<int, std::vector<Step>>;

// Opening, by state. The panels and the spots they are parked at: H (9990, 150, 0),
// H0 (9990, 0, 0), F (99990, 150, 0), F0 (99990, 0, 0).
const Table& showTable() {
    static const Table t{
        {1,
         {kBackOn,
          kSound,
          kRideBike,
          open("levelwindow"),
          kCamOff,
          kPivot,
          {Do::FirstPress},
          close("statspohja", kH),
          close("kustompohja", kH)}},
        {2, {kSound, open("partsmenu", "menuparent"), close("drivermenu", kH), close("paintmenu", kH), kCamOff}},
        {3, {kSound, open("paintmenu", "menuparent"), close("drivermenu", kH), close("partsmenu", kH)}},
        {4,
         {kSound,
          open("upgradeskehys", "menuparent3"),
          close("paintmenu", kF),
          close("partsmenu", kH),
          close("partsmenu2", kH),
          close("sellmenu", kH),
          kCamOff,
          open("mopoinfomenu", "mopoinfopaikka"),
          kPivotSide,
          close("statspohja", kH),
          close("kustompohja", kH),
          close("drivermenu", kH),
          {Do::Broadcast, "upgradeskehys", "showbike"}}},
        {5,
         {kSound,
          kBackOn,
          close("statspohja", kH),
          close("drivermenu", kH),
          close("kustompohja", kH),
          kSound,
          kPivot,
          {Do::Records},
          kCamOff,
          open("mystatswindow"),
          close("paintmenu", kF),
          close("partsmenu", kH),
          close("myachwindow", kH0)}},
        {6, {kSound, open("rankingwindow")}},
        {7, {kSound, {Do::CoinShop}}},
        {8, {kSound, open("namemenu"), close("shopmenu", kH0)}},
        {9,
         {kPivot, kSound, storeInt("maa", 999), kTime1, kLoading, close("statspohja", kH), close("kustompohja", kH),
          kRideBike, load(1), kCamOff}},
        {10, {kBackOn, kCamOff, kSound, open("levelmenu"), close("statspohja", kH), close("kustompohja", kH)}},
        {12, {kSound, storeInt("maa", 999), kTime1, kLoading, kRideBike, load(1), kCamOff}},
        {13, {kSound, storeInt("maa", 0), storeInt("dailyevent", 1), kTime1, kLoading, kRideBike, load(1), kCamOff}},
        {33, {kSound, open("drivermenu", "menuparent"), close("partsmenu", kH), close("paintmenu", kH), kCamOff}},
        {55,
         {kBackOn,
          kSound,
          close("paintmenu", kF),
          close("partsmenu", kH),
          close("partsmenu2", kH),
          open("myachwindow"),
          {Do::ChildOn, "Viewportachi"},
          {Do::Achievements},
          close("sellmenu", kH),
          kCamOff,
          open("mopoinfomenu", "mopoinfopaikka"),
          kPivotSide,
          close("statspohja", kH),
          close("kustompohja", kH),
          close("drivermenu", kH)}},
        {77,
         {kSound,
          close("statspohja", kH),
          close("kustompohja", kH),
          kCamOff,
          close("mystatswindow", kF0),
          close("paintmenu", kF),
          close("partsmenu", kH),
          close("partsmenu2", kH),
          close("shopmenu", kH),
          close("levelwindow", kH0),
          close("myachwindow", kH0),
          {Do::ChildOff, "Viewportachi"},
          close("sellmenu", kH0),
          {Do::BackOff},
          {Do::ChildOff, "iapcamera"},
          // Home is home from any depth: every window the garage's own states open goes too.
          park("levelwindow2", kH0),
          park("bikeselection", kH0),
          park("levelmenu", kH0),
          park("upgradeskehys", kH),
          park("drivermenu", kH),
          park("colorshop", kH),
          park("rankingwindow", kH0),
          park("settingsmenu", kF0),
          park("controlsmenu", kH0),
          park("namemenu", kH0),
          park("deletedialog", kH0),
          park("quitmenu", kH0)}},
        {88, {kSound, close("namemenu", kH0), {Do::SaveName}}},
        {112, {kTime1, kLoading, storeInt("playerisin", 0), kRideBike, load(1)}},
        {222,
         {kSound, open("sellmenu"), send("sellmenu", "checkprize"), close("partsmenu", kH), close("partsmenu2", kH),
          close("paintmenu", kH), close("upgradeskehys", kH), open("mopoinfomenu", "mopoinfopaikka"), kCamOff, kPivot,
          close("statspohja", kH), close("kustompohja", kH), close("shopmenu", kH0)}},
        {1011,
         {kSound, close("partsmenu", kH), close("partsmenu2", kH), close("paintmenu", kH), close("upgradeskehys", kH),
          open("statspohja", "menuparent5b"), close("kustompohja", kH), close("shopmenu", kH0), kPivot}},
        {1122,
         {kSound, close("partsmenu", kH), close("partsmenu2", kH), close("paintmenu", kH), close("upgradeskehys", kH),
          open("kustompohja", "menuparent5"), close("statspohja", kH), close("shopmenu", kH0), kPivot}},
        {1123, {kSound, kTime1, kLoading, {Do::LoadByLevel}}},
        {10111,
         {kSound, close("partsmenu", kH), close("partsmenu2", kH), close("paintmenu", kH), close("upgradeskehys", kH),
          close("statspohja", kH), close("kustompohja", kH), close("shopmenu", kH0), kPivot, open("settingsmenu")}},
        {11234, {kSound, {Do::LevelSeries}, open("levelwindow2")}},
        // The garage's own: the bike list.
        {2000, {kSound, open("bikeselection"), close("upgradewindow", kH0)}},
        // ... and the controls panel, in place of the settings dialog it opens from.
        {2010, {kSound, open("controlsmenu"), close("settingsmenu", kF0)}},
        // ... and the quit question of the home screen.
        {2020, {kSound, open("quitmenu")}},
        // ... and the priced colours, with nothing chosen yet.
        {showoptions2::kColourShop,
         {kSound, open("colorshop", "menuparent"), close("paintmenu", kH), close("partsmenu", kH),
          close("drivermenu", kH), send("oldpaintbuy", "loadmopo")}},
    };
    return t;
}

// Closing, by state.
const Table& hideTable() {
    static const Table t{
        {1, {kSound}},
        {2,
         {kSound, close("partsmenu", kH), close("partsmenu2", kH), close("paintmenu", kH), close("upgradeskehys", kH),
          send("savepartsbutton", "clearprizes"), send("savepartsbutton", "loadpartss"),
          send("mopo33", "calculatepowers3"), kPivot}},
        {3,
         {kSound, close("paintmenu", kH), close("upgradeskehys", kH), close("partsmenu", kH), close("partsmenu2", kH),
          kCamOff, kPivot}},
        // Upgrades and the sale open from Customise and go back one level, to it.
        {4,
         {kSound, close("upgradeskehys", kH), close("paintmenu", kF), close("partsmenu", kH), close("partsmenu2", kH),
          kPivot, open("kustompohja", "menuparent5")}},
        {5,
         {kSound,
          close("mystatswindow", kH0),
          close("paintmenu", kF),
          close("partsmenu", kH),
          close("partsmenu2", kH),
          {Do::BackOffAtHome}}},
        // A board's read leaves the time scale at 0; the garage behind it runs on again.
        {6, {kSound, close("rankingwindow", kH0), kTime1}},
        {7, {kSound, close("shopmenu", kH0), {Do::ChildOff, "iapcamera"}}},
        {8, {kSound, close("namemenu", kH0)}},
        {9, {{Do::MoveParent, nullptr, nullptr, {9990, 9990, 0}}}},
        {12, {{Do::DestroyParent}}},
        {15, {close("levelwindow", kH0)}},
        {16, {close("levelmenu", kH0), {Do::ChildOn, "dailystats"}, {Do::ContentLevelsHome}, {Do::BackOffAtHome}}},
        {33, {kSound, close("drivermenu", kH), close("partsmenu", kH), close("paintmenu", kH), kCamOff}},
        // The level window is the first level down: leaving it is being home.
        {77, {kSound, close("levelwindow", kH0), {Do::BackOffAtHome}}},
        {222, {close("sellmenu", kH0), open("kustompohja", "menuparent5")}},
        {777, {kSound, close("levelwindow2", kH0)}},
        {10111,
         {kSound, close("partsmenu", kH), close("partsmenu2", kH), close("paintmenu", kH), close("upgradeskehys", kH),
          close("statspohja", kH), close("kustompohja", kH), close("shopmenu", kH0), kPivot,
          close("settingsmenu", kF0)}},
        {2000, {kSound, close("bikeselection", kH0), {Do::BackOffAtHome}}},
        {2010, {kSound, close("controlsmenu", kH0), open("settingsmenu")}},
        {2020, {kSound, close("quitmenu", kH0)}},
        // Colours chosen and not bought come off the bike on show again.
        {showoptions2::kColourShop, {kSound, close("colorshop", kH), send("renderplace", "activate")}},
    };
    return t;
}

// False when the object or its first child does not turn up. Nothing has been switched then, and
// the step that asked ends its state.
bool setChild0(Scene& s, const char* name, bool on) {
    SceneObject* o = s.findAny(name);
    Transform* c = o ? o->transform().getChild(0) : nullptr;
    if (!c) return false;
    c->object().setActive(on);
    return true;
}

// This is a world position, whereas the panels are moved by local position. The two views differ
// only in x, 0.13 for the default and -0.5 for the side, so changing between them shifts the pivot
// by 0.63.
bool setPivot(Scene& s, Vector3 at) {
    SceneObject* p = s.findAny("camerapivot");
    if (!p) return false;
    p->transform().setPosition(at);
    return true;
}

// A missing object or audio source is passed over, so pausing and resuming carry on in a ride
// without that sound.
void setVolume(Scene& s, const char* name, float v) {
    if (SceneObject* o = s.find(name))
        if (auto* a = o->getComponent<AudioSource>()) a->volume = v;
}

// Bike 12's turbo whistle stops counting while the ride is paused.
void setTurboReady(Scene& s, int ready) {
    if (SceneObject* o = s.find("sound4"))
        if (auto* t = o->getComponent<turbosound>()) t->ready = ready;
}

// "#": a whole number, nothing at all for zero.
std::string hash(float v) { return formatNumber(v, "#"); }
std::string hash(int v) { return formatNumber(v, "#"); }

} // namespace

// A missing record shows in two ways. The challenge, time attack and checkpoint lines read `-`
// until their key exists. The wheelie, endo and speed lines go through hash, where a stored 0
// leaves only label and unit, as in `Wheelie record: M.`. The function needs just a store and no
// scene; the caller puts each text on the object named beside it.
std::vector<showoptions2::RecordLine> showoptions2::recordTexts(const Store& p) {
    std::vector<RecordLine> out{
        {"driftingrecord", "Drifting record: " + plainDecimal(p.getInt("driftmeter")) + "M."},
        {"wheelie record", "Wheelie record: " + hash(p.getFloat("myrecord")) + "M."},
        {"endo record", "Endo record: " + hash(p.getFloat("myrecord2")) + "M."},
        {"max wheeliespeed", "Max wheelie speed: " + hash(p.getInt("fastest")) + "Km/h"},
        {"total wheelie", "Total wheelies: " + hash(p.getFloat("totalwheelies")) + "KM."},
        {"time record4", p.hasKey("challengerecord") ? "City challenge Record: " + hash(p.getInt("challengerecord"))
                                                     : "City challenge Record: -"},
        {"time record5",
         p.hasKey("timeattack") ? "Timeattack: " + hash(p.getInt("timeattack")) + " S." : "Timeattack: -"},
        {"time record3", p.hasKey("lavachallengerecord")
                             ? "Lava hallenge Record: " + hash(p.getInt("lavachallengerecord"))
                             : "Lava Challenge Record: -"},
        {"time record6", p.hasKey("citymaali") ? "Checkpoints: " + hash(p.getInt("citymaali")) : "Checkpoints: -"},
    };
    return out;
}

// `restoremenuopen` begins at the parking spot H. A scene without that object needs nothing here.
void showoptions2::start() {
    if (SceneObject* r = scene().find("restoremenuopen")) r->transform().setLocalPosition(kH);
}

namespace {

bool runStep(showoptions2& self, const Step& st) {
    Scene& s = self.scene();
    Store& p = self.prefs();
    switch (st.what) {
    case Do::Sound: sound(s, "soitabuttonpush"); return true; // a silent garage still works
    case Do::BackOn:
    case Do::BackOff: {
        bool found = false;
        for (const char* b : {"primarybackbutton", "primarybackbutton2"})
            if (SceneObject* o = s.findAny(b)) {
                o->setActive(st.what == Do::BackOn);
                found = true;
            }
        return found;
    }
    case Do::BackOffAtHome: {
        // The windows the two back buttons come up for; under any of them they stay.
        for (const char* w :
             {"levelwindow", "levelwindow2", "levelmenu", "bikeselection", "mystatswindow", "myachwindow"})
            if (SceneObject* o = s.findAny(w); o && o->transform().localPosition().x < 5000) return true;
        for (const char* b : {"primarybackbutton", "primarybackbutton2"})
            if (SceneObject* o = s.findAny(b)) o->setActive(false);
        return true;
    }
    case Do::CamOff: return setChild0(s, "Main Camera", false);
    case Do::Pivot: return setPivot(s, showoptions2::kPivot);
    case Do::PivotSide: return setPivot(s, showoptions2::kPivotSide);
    case Do::Open: {
        Vector3 at{0, 0, 0};
        if (st.arg) {
            SceneObject* anchor = s.findAny(st.arg);
            if (!anchor) return false;
            at = anchor->transform().localPosition();
        }
        return moveLocal(s, st.name, at);
    }
    case Do::Close: return moveLocal(s, st.name, st.at);
    case Do::Park: moveLocal(s, st.name, st.at); return true;
    case Do::StoreRideBike: storeRideBike(s, p); return true;
    case Do::StoreInt: p.setInt(st.name, st.value); return true;
    case Do::TimeScale1: self.time().timeScale = 1; return true;
    case Do::Loading: {
        SceneObject* b = s.find("bikespawn");
        if (!b) return false;
        b->sendMessage("makeloading");
        return true;
    }
    case Do::LoadScene: self.scenes().loadScene(st.value); return true;
    case Do::LoadByLevel: {
        // The further ride scenes belong to levels 1 to 4; everything else rides in scene 1.
        const int maa = p.getInt("maa");
        const int target = maa == 1 ? 3 : maa == 2 ? 2 : maa == 3 ? 4 : maa == 4 ? 5 : 1;
        self.scenes().loadScene(target);
        return true;
    }
    case Do::FirstPress: {
        if (p.hasKey("firstpress")) return true;
        p.setInt("firstpress", 1);
        for (const char* b : {"seriesbutton2", "seriesbutton3", "seriesbutton4", "seriesbutton5"})
            if (!setClickable(s, b, false)) return false;
        SceneObject* canvas = s.find("Canvas");
        if (!canvas) return false;
        if (SceneObject* hint =
                s.instantiate(self.playerhelper1a, canvas->transform().position(), canvas->transform().rotation())) {
            hint->transform().setParent(&canvas->transform(), false);
            hint->transform().setLocalPosition({0, 0, 0});
        }
        return true;
    }
    case Do::Records:
        for (const auto& line : showoptions2::recordTexts(p))
            if (!setText(s, line.object, line.text)) return false;
        return true;
    case Do::Send:
    case Do::Broadcast: {
        SceneObject* o = s.findAny(st.name);
        if (!o) return false;
        if (st.what == Do::Send) o->sendMessage(st.arg);
        else o->broadcastMessage(st.arg);
        return true;
    }
    case Do::CoinShop: openCoinShop(s, ShopReason::Visit); return true;
    case Do::ChildOn: return setChild0(s, st.name, true);
    case Do::ChildOff: return setChild0(s, st.name, false);
    case Do::LevelSeries: {
        SceneObject* list = self.contentlevels.get();
        if (!list) return false;
        for (int k = 1; k <= 99 && k < list->transform().childCount(); ++k)
            if (auto* b = list->transform().getChild(k)->object().getComponent<selecttrack>()) {
                b->maanumero = k + 1;
                b->check();
            }
        return true;
    }
    case Do::SaveName: {
        SceneObject* field = s.findAny("InputFieldname");
        auto* f = field ? field->getComponent<InputField>() : nullptr;
        if (!f) return false;
        p.setString("myname", f->text());
        return setText(s, "nametext", f->text());
    }
    case Do::MoveParent:
        if (Transform* parent = self.transform().parent()) parent->setLocalPosition(st.at);
        return true;
    case Do::DestroyParent:
        if (Transform* parent = self.transform().parent()) s.destroy(&parent->object());
        return true;
    case Do::Achievements: {
        // Every entry the list has: all 54 achievements, not only the first 50.
        SceneObject* list = self.contentachi.get();
        if (!list) return false;
        for (Transform* entry : list->transform().children()) entry->object().sendMessage("check");
        return true;
    }
    case Do::ContentLevelsHome:
        if (SceneObject* list = self.contentlevels.get()) list->transform().setLocalPosition({0, 0, 0});
        return true;
    }
    return true;
}

void runState(showoptions2& self, const Table& table, int state) {
    // A number without a row does nothing at all, not even the button sound.
    auto it = table.find(state);
    if (it == table.end()) return;
    for (const Step& st : it->second)
        if (!runStep(self, st)) return;
}

} // namespace

void showoptions2::showopti() {
    // Pausing has to carry values from opening to closing, which the fixed steps of a table cannot
    // hold.
    if (shownumber == 11) pauseRide();
    else runState(*this, showTable(), shownumber);
}

void showoptions2::hideoptions() {
    if (shownumber == 11) resumeRide();
    else runState(*this, hideTable(), shownumber);
}

void showoptions2::pauseRide() {
    SceneObject* menu = scene().find("gamemenu");
    if (!menu) return;
    // The Escape that skips a sponsor reel neither pauses nor leaves the ride.
    if (scene().findObjectOfType<SponsorReel>()) return;
    // The pause key again resumes, as the menu's own Resume does.
    if (paused_) {
        resumeRide();
        return;
    }
    // The ride is over and its end window up: the back key does what the window's Garage button
    // does, and nothing else freezes the scene under a window that has no way out of a pause.
    if (!endScreenTitle(scene()).empty()) {
        // The pause button answers on the key's release, when the back key is no longer news.
        const Input& in = input();
        if (in.backPressed() || in.getKeyDown(Key::Escape) || in.getKeyUp(Key::Escape))
            if (SceneObject* r = scene().find("restart")) r->sendMessage("togaragee");
        return;
    }
    menu->transform().setLocalPosition({0, 0, 0});
    showTutorial(scene(), false);
    setVolume(scene(), "sound4", 0);
    setTurboReady(scene(), 0);
    paused_ = true;
    SceneObject* mopo = scene().find("mopo");
    if (!mopo) return;
    auto* bike = mopo->getComponent<BikeControl>();
    if (!bike) return;
    bike->live.wheelieoli = bike->drive().Wheelie;
    bike->live.ready = 0;
    bike->live.olipaussil = 1;
    bike->input.accelFwd = 0;
    // The bike and its rider stay drawn as they were: a paused ride shows the frozen scene.
    bike->setEnabled(false);
    if (auto* rb = mopo->getComponent<RigidBody>()) {
        // A kinematic body forgets its motion; the ride goes on from the same speed and spin.
        pausedVelocity_ = rb->velocity();
        pausedSpin_ = rb->angularVelocity();
        rb->setKinematic(true);
    }
    setVolume(scene(), "sound1", 0);
    time().timeScale = 0;
}

void showoptions2::resumeRide() {
    SceneObject* menu = scene().find("gamemenu");
    if (!menu || !paused_) return;
    paused_ = false;
    menu->transform().setLocalPosition({9990, 0, 0});
    showTutorial(scene(), true);
    setVolume(scene(), "sound4", 0.2f);
    setTurboReady(scene(), 1);
    time().timeScale = 1;
    SceneObject* mopo = scene().find("mopo");
    if (!mopo) return;
    auto* bike = mopo->getComponent<BikeControl>();
    if (!bike) return;
    bike->setEnabled(true);
    if (auto* rb = mopo->getComponent<RigidBody>()) {
        rb->setKinematic(false);
        rb->setVelocity(pausedVelocity_);
        rb->setAngularVelocity(pausedSpin_);
    }
    bike->live.ready = 1;
    bike->resumeWheelie();
    setVolume(scene(), "sound1", 1);
}

// Senders use these two names as text, so renaming one here breaks them without a build error. The
// table is a local static: built at the first call, shared by all buttons and still valid after
// the return.
const MessageTable* showoptions2::messages() const {
    static const MessageTable t = Messages<showoptions2>()
                                      .on("showopti", &showoptions2::showopti)
                                      .on("hideoptions", &showoptions2::hideoptions)
                                      .table;
    return &t;
}

} // namespace game
