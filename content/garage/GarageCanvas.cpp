// The garage's canvas: the top bar, the home screen around the turntable, and every panel the
// menu states open and close. Positions come from GarageLayout.hpp; panels start parked off
// screen, as the menu states leave them when closed.
#include <string>

#include "content/bikemodels/Bikes.hpp"
#include "content/common/ModeTable.hpp"
#include "content/garage/CanvasParts.hpp"
#include "content/garage/ControlBindingsPanel.hpp"
#include "content/garage/Garage.hpp"
#include "content/garage/GarageParts.hpp"
#include "content/garage/SceneSettings.hpp"
#include "engine/core/Format.hpp"
#include "engine/ui/Build.hpp"
#include "game/garage/GarageRules.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/LevelInfo.hpp"
#include "game/garage/MenuNavigator.hpp"
#include "game/garage/StartMode.hpp"
#include "game/garage/WindowDimmer.hpp"
#include "game/garage/buyupgrade.hpp"
#include "game/garage/garagee.hpp"
#include "game/garage/rendercamera.hpp"
#include "game/garage/saveparts.hpp"
#include "game/garage/selectglobalmopo.hpp"
#include "game/garage/selecttrack.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/garage/tuneslider.hpp"

namespace content::garage {

using namespace engine;
using game::garageui::kH;
using game::garageui::kH0;

namespace {

// A reference to the shared table, not a copy: a size or colour changed there changes here and in
// the other garage panels that read it.
const CanvasLayout& L = kCanvas;

// The back button of a panel: Escape presses the one on top.
Button* backButton(Scene& s, SceneObject* panel, Vector2 pos, int number, bool close = true,
                   std::string text = "Back") {
    // The name is built from the panel's: "sellmenu" gives "sellmenuback", which the navigator's
    // preferred list in buildGarageCanvas spells out. With `close` true the click leaves state
    // `number`; with false it opens that state, as the customise and tuning panels do to reach 77.
    Button* b = stateButton(s, std::string(panel->name) + "back", panel, pos, {150, 50}, std::move(text), number, close,
                            L.back);
    b->object().tag = "back";
    return b;
}

// Makes a panel's background and title, then parks it. The title's middle is 34 below the top
// edge, so a panel 640 high has it at y 286. A null title adds no child at all, which matters to a
// panel whose children are found by their index. Whatever the caller builds on the returned object
// moves with it when it opens.
SceneObject* panel(Scene& s, const char* name, SceneObject* parent, const Place& p, const char* title,
                   Vector3 parkedAt = kH) {
    UiImage* img = ui::image(s, name, parent, p.pos, p.size, L.panel);
    SceneObject* o = &img->object();
    // Has to come before the parking below: setLocalPosition replaces the position that p.pos
    // gave, and from then on only the shifted rect carries the offset.
    keepOffsetWhenOpened(*o, p);
    if (title)
        label(s, std::string(name) + "title", o, {0, p.size.y / 2 - 34}, {p.size.x - 20, 48}, title, 32,
              TextAnchor::MiddleCenter)
            ->bold = true;
    o->transform().setLocalPosition(parkedAt);
    return o;
}

// An element without an image: it draws nothing and only marks a place, to be found by name or
// used as a parent.
SceneObject* anchor(Scene& s, const char* name, SceneObject* parent, const Place& p) {
    return &ui::element(s, name, parent, p.pos, p.size)->object();
}

// -- top bar and home screen -------------------------------------------------------------------

void topBar(Scene& s, SceneObject* c) {
    // With its middle at 330 and a height of 60 the bar covers y 300 to 360, the top edge of the
    // 720 high reference screen.
    ui::image(s, "topbar", c, {0, 330}, {1280, 60}, Color(0, 0, 0, 0.55f));
    label(s, "coinslabel", c, L.coinsLabel.pos, L.coinsLabel.size, "Coins", 20, TextAnchor::MiddleLeft, L.coin);
    label(s, "coins", c, L.coins.pos, L.coins.size, "0", 24, TextAnchor::MiddleLeft, L.coin)->bold = true;
    // The state numbers pair up with the back buttons further down: 7 is closed by the coin shop's
    // OK, 8 by the name dialog's back and 10111 by the settings' back. Change a number in both
    // places or the panel's own button no longer closes what this one opened.
    stateButton(s, "shopbutton", c, L.shopbutton.pos, L.shopbutton.size, "+", 7, false, L.accent);
    label(s, "nametext", c, L.nametext.pos, L.nametext.size, "", 20, TextAnchor::MiddleRight);
    stateButton(s, "namebutton", c, L.namebutton.pos, L.namebutton.size, "Name", 8);
    stateButton(s, "settingsbutton", c, L.settingsbutton.pos, L.settingsbutton.size, "Settings", 10111);
    // The two back buttons only come up while a menu is open; both go home.
    for (auto [name, place, text] : {std::tuple{"primarybackbutton", L.primarybackbutton, "Home"},
                                     std::tuple{"primarybackbutton2", L.primarybackbutton2, "<"}}) {
        // These open state 77 instead of closing one, so the same button serves whichever menu is
        // up.
        Button* b = stateButton(s, name, c, place.pos, place.size, text, 77, false, L.accent);
        b->object().setActive(false);
    }
}

void homeScreen(Scene& s, SceneObject* c, SceneObject* renderplace) {
    SceneObject* menu = &ui::image(s, "mainmenu", c, L.mainmenu.pos, L.mainmenu.size, L.panel)->object();
    struct Entry {
        const char* name;
        const char* text;
        int state;
        Color color;
    };
    // The array order is the order on screen, menuStep apart from menuTop down, so a new entry
    // pushes the ones after it lower. Some names are used again in buildGarageCanvas: "playbutton"
    // and "quitbutton" by the navigator, "leaderboardsbutton" by the usage events. Rename them
    // there too.
    const Entry entries[] = {
        {"playbutton", "PLAY", 1, L.accent},
        {"modesbutton", "Modes", 10, L.button},
        {"freeridebutton", "Free ride", 12, L.button},
        {"dailyeventbutton", "Daily event", 13, L.button},
        {"bikesbutton", "Bikes", 2000, L.button},
        {"customisebutton", "Customise", 1122, L.button},
        {"statsbutton", "Stats and tuning", 1011, L.button},
        {"recordsbutton", "Records", 5, L.button},
        {"achievementsbutton", "Achievements", 55, L.button},
        {"leaderboardsbutton", "Leaderboards", 6, L.button},
        {"quitbutton", "Quit", 2020, L.back},
    };
    float y = L.menuTop;
    for (const Entry& e : entries) {
        stateButton(s, e.name, menu, {0, y}, L.menuButton, e.text, e.state, false, e.color);
        y -= L.menuStep;
    }

    label(s, "globalname", c, L.globalname.pos, L.globalname.size, "", 36)->bold = true;
    Button* prev = button(s, "previousbike", c, L.previousbike.pos, L.previousbike.size, "<", L.button, 40);
    // The arrows call the object passed in as `renderplace`, not a component of their own, so that
    // object must carry a component that answers "previousbike" and "nextbike".
    prev->onClick.addCall(renderplace, "previousbike");
    Button* next = button(s, "nextbike", c, L.nextbike.pos, L.nextbike.size, ">", L.button, 40);
    next->onClick.addCall(renderplace, "nextbike");

    // The unlock panel of a bike the player does not own, opened at its anchor's (0, 0, 0).
    SceneObject* place = anchor(s, "unlockplace", c, L.unlockplace);
    // Put together from an image and a Button instead of button(), because two labels share its
    // face: "Unlock" on the left and the price on the right. The image is given as targetGraphic
    // so that the Button has a graphic of its own to work with.
    UiImage* unlock = ui::image(s, "selectglobalmopo", place, L.selectglobalmopo.pos, L.selectglobalmopo.size, L.go);
    Button* ub = unlock->object().addComponent<Button>();
    ub->targetGraphic = unlock;
    unlock->object().addComponent<game::selectglobalmopo>();
    ub->onClick.addCall(&unlock->object(), "click");
    label(s, "selectglobalmopotext", &unlock->object(), {-110, 0}, {180, 60}, "Unlock", 30)->bold = true;
    label(s, "selectglobalprize", &unlock->object(), {90, 0}, {220, 60}, "", 30, TextAnchor::MiddleCenter, L.coin)
        ->bold = true;
    unlock->object().transform().setLocalPosition(kH0);

    // The bike information with the stat bars, always open at its anchor.
    SceneObject* infoPlace = anchor(s, "mopoinfopaikka", c, L.mopoinfopaikka);
    SceneObject* info = panel(s, "mopoinfomenu", c, L.mopoinfomenu, "Performance");
    // panel() has just parked it like a closed menu; this brings it back at once. Both objects are
    // children of the canvas, so the anchor's local position can be used as it is, and the offset
    // in L.mopoinfomenu then counts from the anchor.
    info->transform().setLocalPosition(infoPlace->transform().localPosition());
    struct Bar {
        const char* name;
        const char* text;
    };
    const Bar bars[] = {{"scalespeed", "Top speed"},     {"scaleacc", "Acceleration"}, {"scalewheelie", "Wheelie"},
                        {"scaleendo", "Endo"},           {"scalegrip", "Grip"},        {"scaleturning", "Turning"},
                        {"scalestability", "Stability"}, {"scalebraking", "Braking"}};
    float y2 = L.barTop;
    for (const Bar& b : bars) {
        label(s, std::string(b.name) + "label", info, {-10, y2 + 12}, {240, 24}, b.text, 19, TextAnchor::MiddleLeft);
        // A slider used as a gauge from 0 to 250: it takes no input and its handle is hidden, so a
        // value of 125 simply shows as a bar filled half way. The handle and the fill are optional
        // parts of a slider, hence the checks.
        Slider* sl = ui::slider(s, b.name, info, {-25, y2 - 10}, {200, 14}, 0, 250, 0);
        sl->interactable = false;
        if (sl->handleRect)
            if (auto* h = sl->handleRect->object().getComponent<UiImage>()) h->setEnabled(false);
        if (sl->fillRect)
            if (auto* f = sl->fillRect->object().getComponent<UiImage>()) f->color = L.bar;
        // All eight bars have a child called "value", so look it up under its own slider; a search
        // of the whole scene by that name could not tell them apart.
        label(s, "value", &sl->object(), {122, 0}, {48, 26}, "0", 19, TextAnchor::MiddleRight)->bold = true;
        y2 -= L.barStep;
    }

    Text* daily = label(s, "dailystats", c, L.dailystats.pos, L.dailystats.size, "", 18);
    label(s, "dailystatstext", &daily->object(), {0, 0}, L.dailystats.size,
          "Arrows or Tab: move   Enter: press   Escape: back   < >: other bikes", 18)
        ->color = Color(1, 1, 1, 0.7f);
}

// -- customise, stats and tuning ---------------------------------------------------------------

void customise(Scene& s, SceneObject* c) {
    SceneObject* k = panel(s, "kustompohja", c, L.kustompohja, "Customise");
    struct Entry {
        const char* name;
        const char* text;
        int state;
    };
    // Apart from the colour shop's constant these are bare state numbers, and the panels' back
    // buttons repeat them: 2 for the parts, 4 for the upgrades, 222 for the sale.
    const Entry entries[] = {
        {"openpartsmenu", "Parts", 2},   {"openupgradesmenu", "Upgrades", 4},
        {"openpaintmenu", "Paint", 3},   {"opencolorshop", "Colour sets", game::showoptions2::kColourShop},
        {"openhelmetmenu", "Rider", 33}, {"opensellmenu", "Sell bike", 222}};
    float y = 175;
    // Six rows 62 apart run from 175 down to -135 and leave the back button at -235 clear. A
    // seventh would be at -197, only 38 above the middle of that button.
    for (const Entry& e : entries) {
        stateButton(s, e.name, k, {0, y}, L.menuButton, e.text, e.state);
        y -= 62;
    }
    backButton(s, k, {0, -235}, 77, false);

    SceneObject* st = panel(s, "statspohja", c, L.statspohja, "Tuning");
    label(s, "tuninghelp", st, {0, 180}, {230, 60}, "Moves the bars on the right.\nKept for this bike.", 17);
    struct Tune {
        const char* name;
        const char* text;
        float y;
    };
    for (const Tune& t : {Tune{"wheelslider", "Gearing", 110}, Tune{"airslider", "Tyre pressure", 20}}) {
        label(s, std::string(t.name) + "label", st, {0, t.y + 22}, {220, 26}, t.text, 20);
        // The value is a factor around 1.0, the middle of the range and the starting point, and
        // reaches 20 percent to either side.
        Slider* sl = ui::slider(s, t.name, st, {0, t.y - 8}, {200, 22}, 0.8f, 1.2f, 1.0f);
        sl->object().addComponent<game::tuneslider>();
        sl->onValueChanged.addCall(&sl->object(), "valuechangee");
        if (sl->fillRect)
            if (auto* f = sl->fillRect->object().getComponent<UiImage>()) f->color = L.accent;
    }
    Button* save = button(s, "savetunesbutton", st, {0, -80}, {200, 52}, "Save", L.go);
    // The same component is on both sliders and on both buttons. The method each event names
    // decides its part: valuechangee for a slider, savetunes or resettunes for a button.
    save->object().addComponent<game::tuneslider>();
    save->onClick.addCall(&save->object(), "savetunes");
    Button* reset = button(s, "resettunesbutton", st, {0, -145}, {200, 52}, "Reset", L.button);
    reset->object().addComponent<game::tuneslider>();
    reset->onClick.addCall(&reset->object(), "resettunes");
    backButton(s, st, {0, -235}, 77, false);
}

// -- parts -------------------------------------------------------------------------------------

void parts(Scene& s, SceneObject* c) {
    SceneObject* list = panel(s, "partsmenu", c, L.partsmenu, "Parts");
    for (int k = 0; k < game::garagerules::kCategories; ++k) {
        // Ten categories to a column. The index k starts at 0 and is what parttypeis keeps, while
        // the object name and partName count from 1. With k = 12 the button is in column 1, row 2,
        // at (78, 128), is called "partcategory13" and has parttypeis 12.
        const int col = k / 10, row = k % 10;
        Button* b = button(s, "partcategory" + std::to_string(k + 1), list, {-78.0f + 156 * col, 220.0f - 46 * row},
                           {148, 40}, game::garagerules::partName(k + 1), L.button, 17);
        auto* sel = b->object().addComponent<game::showpartsselect>();
        sel->parttypeis = k;
        b->onClick.addCall(&b->object(), "selectpartss");
    }
    backButton(s, list, {0, -265}, 2);

    // Built without a title on purpose of the child order: panel() would make the title child 0
    // and push every option button one place on. The info text and the Buy button are made after
    // the loop for the same reason.
    SceneObject* row = panel(s, "partsmenu2", c, L.partsmenu2, nullptr);
    // The five option buttons are the row's first five children, options 1 to 5 in order.
    static const char* kOptionNames[] = {"Stock", "Street", "Sport", "Race", "Pro"};
    for (int o = 1; o <= 5; ++o) {
        Button* b = button(s, "buyparts" + std::to_string(o), row, {-255.0f + 100 * (o - 1), -15}, {94, 60},
                           kOptionNames[o - 1], Color::rgb8(250, 205, 60), 20);
        // button() writes its captions in white; on this yellow the caption is turned black.
        if (Transform* t = b->object().transform().find("Text"))
            if (auto* tx = t->object().getComponent<Text>()) tx->color = Color::black();
        auto* sel = b->object().addComponent<game::selectparts>();
        sel->number = o;
        // The click goes to selectparts on the button itself, which knows its option by `number`,
        // counted from 1 like the button's name.
        b->onClick.addCall(&b->object(), "showparts2");
        // Options 3 to 5 open as the ones below them are bought.
        b->interactable = o <= 2;
    }
    label(s, "partinfotext", row, {-55, 48}, {500, 36}, "", 26)->bold = true;
    Button* buy = button(s, "savepartsbutton", row, {250, -5}, {120, 110}, "Buy", L.go, 24);
    // "Buy" in the upper half, its price (child 1) in the lower: apart at any text size.
    if (Transform* t = buy->object().transform().find("Text")) {
        UiRect* r = t->object().getComponent<UiRect>();
        // With the two anchors apart, the size is added to the span between them, which is why it
        // may be zero or negative. On this button, 110 high, the upper half is 55 and the caption
        // gets 55 - 4 = 51.
        r->anchorMin = {0, 0.5f};
        r->anchorMax = {1, 1};
        r->size = {0, -4};
    }
    label(s, "price", &buy->object(), {0, -28}, {120, 36}, "", 21, TextAnchor::MiddleCenter, L.coin)->bold = true;
    buy->object().addComponent<game::saveparts>();
    buy->onClick.addCall(&buy->object(), "saveparts2");
    SceneObject* anchor2 = anchor(s, "menuparent2", c, L.menuparent2);
    (void)anchor2;
}

// -- upgrades ----------------------------------------------------------------------------------

void upgrades(Scene& s, SceneObject* c) {
    SceneObject* f = panel(s, "upgradeskehys", c, L.upgradeskehys, "Upgrades");
    static const char* kRows[] = {"Motor", "Revs", "Suspension", "Turbo"};
    // The rows are 80 high and 90 apart, at y 150, 60, -30 and -120, which leaves a gap of 10
    // between them and keeps the last one above the back button at -235.
    for (int i = 0; i < 4; ++i) {
        const float y = 150.0f - 90 * i;
        UiImage* r = ui::image(s, std::string("upgrade") + kRows[i], f, {0, y}, {390, 80}, L.card);
        SceneObject* row = &r->object();
        // Children 0 to 3 are what the row drives: price, plus, level, minus.
        label(s, "price", row, {55, -18}, {150, 30}, "", 22, TextAnchor::MiddleCenter, L.coin)->bold = true;
        Button* plus = button(s, "plus", row, {160, 0}, {60, 60}, "+", L.go, 34);
        // Plus calls the row, where buyupgrade is added further down, but minus calls minuslevel
        // on its own button. Both methods are called "click", so the object given to addCall is
        // what tells them apart.
        plus->onClick.addCall(row, "click");
        label(s, "level", row, {55, 16}, {150, 30}, "1 / 10", 22)->bold = true;
        Button* minus = button(s, "minus", row, {-50, 0}, {54, 54}, "-", L.button, 34);
        minus->object().addComponent<game::minuslevel>();
        minus->onClick.addCall(&minus->object(), "click");
        // Made after the four children that the row finds by index, so that it becomes child 4 and
        // does not shift them.
        label(s, "name", row, {-130, 0}, {125, 40}, kRows[i], 19, TextAnchor::MiddleLeft);
        auto* u = row->addComponent<game::buyupgrade>();
        // Despite its name this is the row's index, not a yes or no: Motor 0, Revs 1, Suspension
        // 2, Turbo 3. Changing the order of kRows therefore changes which upgrade a row stands
        // for.
        u->isrpm = i;
    }
    backButton(s, f, {0, -235}, 4);
}

// -- records, name, shop, settings -------------------------------------------------------------

void records(Scene& s, SceneObject* c) {
    SceneObject* w = panel(s, "mystatswindow", c, L.window, "My records", game::garageui::kF0);
    static const char* kLines[] = {"driftingrecord",   "wheelie record", "endo record",
                                   "max wheeliespeed", "total wheelie",  "time record4",
                                   "time record5",     "time record3",   "time record6"};
    float y = 180;
    for (const char* n : kLines) {
        label(s, n, w, {0, y}, {620, 36}, "", 26, TextAnchor::MiddleLeft);
        y -= 42;
    }
    backButton(s, w, {0, -220}, 5);
}

void nameMenu(Scene& s, SceneObject* c) {
    SceneObject* m = panel(s, "namemenu", c, L.dialog, "Your name", kH0);
    InputField* f = ui::inputField(s, "InputFieldname", m, {0, 30}, {460, 60}, "Type a name");
    f->characterLimit = 20;
    if (f->textComponent) f->textComponent->fontSize = 28;
    // Saving is a menu state of its own: Save opens 88, while the back button closes 8, the state
    // that the top bar's "Name" opened.
    stateButton(s, "savenamebutton", m, {-90, -100}, {160, 54}, "Save", 88, false, L.go);
    backButton(s, m, {90, -100}, 8);
}

void shop(Scene& s, SceneObject* c) {
    SceneObject* m = panel(s, "shopmenu", c, L.dialog, "Coin shop", kH0);
    // Its text is set as it opens: why it opened, and the balance.
    label(s, "shoptext", m, {0, 20}, {560, 150}, game::garageui::shopText(game::garageui::ShopReason::Visit, 0), 24);
    backButton(s, m, {0, -110}, 7, true, "OK");
}

void settings(Scene& s, SceneObject* c, SceneObject* garage) {
    SceneObject* m = panel(s, "settingsmenu", c, kSettings.panel, "Settings", game::garageui::kF0);
    buildSettingsButtons(s, m);
    Button* del = button(s, "deletebutton", m, {kSettings.rightX, kSettings.top - 3 * kSettings.step}, kSettings.button,
                         "Delete all progress", L.danger, 20);
    // Deleting is spread over separate calls on the garage object: this button makes "deletee",
    // and the answers in the dialog below make "deleteconfirmed" or "deletecancelled". The dialog
    // has no state number of its own here, unlike the quit question.
    del->onClick.addCall(garage, "deletee");
    backButton(s, m, kSettings.back.pos, 10111);

    SceneObject* d = panel(s, "deletedialog", c, L.dialog, nullptr, kH0);
    label(s, "deletequestion", d, {0, 60}, {560, 80}, "Delete all progress?", 34)->bold = true;
    label(s, "deletewarning", d, {0, 5}, {560, 40}, "Coins, bikes, parts and records are all lost.", 20);
    Button* yes = button(s, "deleteyes", d, {-110, -90}, {180, 60}, "Delete", L.danger);
    yes->onClick.addCall(garage, "deleteconfirmed");
    Button* no = button(s, "deleteno", d, {110, -90}, {180, 60}, "Cancel", L.back);
    no->onClick.addCall(garage, "deletecancelled");
    // Tagged by hand because this button does not come from backButton(); with the tag, Escape
    // answers the question with Cancel.
    no->object().tag = "back";
}

void sell(Scene& s, SceneObject* c) {
    SceneObject* m = panel(s, "sellmenu", c, L.sellmenu, "Sell", kH0);
    m->addComponent<game::sellmenu>();
    label(s, "sellprizeinfo", m, {0, 30}, {500, 130}, "", 28);
    Button* now = button(s, "sellnowbutton", m, {-90, -110}, {160, 56}, "Sell", L.danger);
    // The sale is handled by the component on the panel, so the click goes to `m` and not to the
    // button.
    now->onClick.addCall(m, "sellbike");
    backButton(s, m, {90, -110}, 222, true, "Cancel");
}

// Escape on the home screen and the home menu's Quit ask first.
void quitMenu(Scene& s, SceneObject* c, SceneObject* garage) {
    SceneObject* d = panel(s, "quitmenu", c, L.dialog, nullptr, kH0);
    label(s, "quitquestion", d, {0, 50}, {560, 80}, "Quit?", 40)->bold = true;
    Button* yes = button(s, "quityes", d, {-110, -80}, {180, 60}, "Quit", L.danger);
    yes->onClick.addCall(garage, "quitgame");
    // Closes the state 2020 that the home menu's Quit opens, so cancelling needs no method on the
    // garage object. Only "quityes" calls it.
    Button* no = stateButton(s, "quitno", d, {110, -80}, {180, 60}, "Cancel", 2020, true, L.back);
    no->object().tag = "back";
}

// The coin shop's camera view, which the shop states switch.
void shopView(Scene& s, SceneObject* c) {
    // At x 9990 it is far outside the 1280 wide reference screen. The view is made its child by
    // looking the name up again, so this line has to come first.
    ui::element(s, "iapcamera", c, {9990, 0}, {10, 10});
    ui::element(s, "iapview", s.findAny("iapcamera"), {0, 0}, {10, 10})->object().setActive(false);
}

// -- levels and modes --------------------------------------------------------------------------

SceneObject* levelWindow(Scene& s, SceneObject* c) {
    // Builds two windows, the choice of a ride and the level grid, and returns the grid's holder,
    // not a window: buildGarageCanvas gives it to the menu buttons as contentlevels.
    SceneObject* w = panel(s, "levelwindow", c, L.full, "Choose a ride", kH0);
    struct Series {
        const char* name;
        const char* text;
        int state;
        Color color;
    };
    const Series series[] = {{"seriesbutton1", "Levels", 11234, L.accent},
                             {"seriesbutton2", "Modes", 10, L.button},
                             {"seriesbutton3", "Free ride", 12, L.button},
                             {"seriesbutton4", "Daily event", 13, L.button},
                             {"seriesbutton5", "Bikes", 2000, L.button}};
    // Five buttons 220 apart from -440 to 440, evenly about the centre. Another entry needs a new
    // start or a smaller step to stay centred.
    float x = -440;
    for (const Series& e : series) {
        stateButton(s, e.name, w, {x, 150}, {200, 110}, e.text, e.state, false, e.color);
        x += 220;
    }
    label(s, "levelwindowhelp", w, {0, 30}, {1000, 40}, "Ride the levels in order: each one you finish opens the next.",
          22);
    SceneObject* levels = &ui::element(s, "levelsummary", w, {0, -60}, {600, 60})->object();
    (void)levels;
    backButton(s, w, {0, -250}, 77, true);

    // The level series: 100 buttons, numbered by the window each time it opens.
    SceneObject* w2 = panel(s, "levelwindow2", c, L.full, "Levels", kH0);
    SceneObject* grid = &ui::element(s, "contentlevels", w2, {0, 10}, {1040, 520})->object();
    for (int k = 0; k < 100; ++k) {
        // Ten to a row, filled from the left and the top. For k = 37 that is column 7, row 3, at
        // (260, 75), and the button is "level38" with maanumero 38: the index starts at 0, the
        // level at 1.
        const int col = k % 10, row = k / 10;
        Button* b = button(s, "level" + std::to_string(k + 1), grid, {-468.0f + 104 * col, 225.0f - 50 * row}, {96, 44},
                           "", L.button);
        label(s, "number", &b->object(), {0, 0}, {96, 44}, plainDecimal(k + 1), 22)->bold = true;
        auto* t = b->object().addComponent<game::selecttrack>();
        t->maanumero = k + 1;
        b->onClick.addCall(&b->object(), "click");
        // Level 1 is always open; the others open as "maxlevel" reaches them.
        b->interactable = k == 0;
    }
    backButton(s, w2, {0, -275}, 777);
    label(s, "levelgridinfo", w2, {-370, -275}, {520, 50}, "", 17)->wrap = true;
    // Added to the window and not to the grid, so it sits on the object that the menu state moves.
    w2->addComponent<game::LevelGrid>();
    return grid;
}

// One box for both level choosers. The arrows and Ride call the box itself, so whichever component
// `lava` selects has to answer "minuslevel", "pluslevel" and "click". `name` is the start of the
// part names, `title` is the heading to read, and `caption` is the object name of the empty label
// between the arrows, not a text.
void chooser(Scene& s, SceneObject* parent, const char* name, const char* caption, const char* title, Vector2 at,
             bool lava) {
    UiImage* box = ui::image(s, name, parent, at, {340, 150}, L.card);
    SceneObject* o = &box->object();
    // Child 0 the minus arrow, child 1 the plus arrow.
    Button* minus = button(s, std::string(name) + "minus", o, {-130, -10}, {56, 56}, "<", L.button, 30);
    minus->onClick.addCall(o, "minuslevel");
    Button* plus = button(s, std::string(name) + "plus", o, {130, -10}, {56, 56}, ">", L.button, 30);
    plus->onClick.addCall(o, "pluslevel");
    label(s, std::string(name) + "title", o, {0, 50}, {320, 34}, title, 24)->bold = true;
    label(s, caption, o, {0, -10}, {190, 40}, "", 24);
    Button* go = button(s, std::string(name) + "ride", o, {0, -55}, {150, 40}, "Ride", L.go, 22);
    go->onClick.addCall(o, "click");
    // The table's "lava" row is used without a null check, so it has to stay in the table under
    // that name. The drift chooser is given no scene here.
    if (lava) o->addComponent<game::selectlavalevel>()->ridescene = modes::findModeStart("lava")->scene;
    else o->addComponent<game::selectdriftlevel>();
}

// The button starts its mode's ride as the mode table has it.
void modeStarter(Button* b, const modes::ModeStart& e) {
    // Shared by the mode grid, the Wheelie challenge and the Online button, so a change to a table
    // row reaches them all. The values are copied onto the button's own component, and the click
    // goes there.
    auto* go = b->object().addComponent<game::StartMode>();
    go->ridescene = e.scene;
    go->maa = e.maa;
    go->mopo = e.mopo;
    go->dailyevent = e.dailyevent;
    go->bicycle = e.bicycle;
    b->onClick.addCall(&b->object(), "click");
}

Button* modeButton(Scene& s, SceneObject* parent, const modes::ModeStart& e, Vector2 pos, Vector2 size) {
    Button* b = button(s, std::string("mode") + e.name, parent, pos, size, e.label, L.button, 22);
    modeStarter(b, e);
    return b;
}

void levelMenu(Scene& s, SceneObject* c) {
    SceneObject* m = panel(s, "levelmenu", c, L.full, "Modes", kH0);
    // The two choosers and the challenges box are each 340 wide with their middles 370 apart, so
    // gaps of 30 are left between them.
    chooser(s, m, "driftchooser", "trackdriftleveltext", "Drift levels", {-370, 150}, false);
    chooser(s, m, "lavachooser", "tracklavaleveltext", "Lava levels", {0, 150}, true);

    // Challenges: they start their ride directly, with the bike on show.
    UiImage* ch = ui::image(s, "challenges", m, {370, 150}, {340, 150}, L.card);
    label(s, "challengestitle", &ch->object(), {0, 50}, {320, 34}, "Challenges", 24)->bold = true;
    struct Challenge {
        const char* name;
        const char* text;
        int number;
        int locked;
    };
    float x = -105;
    // Challenge 0 starts the lava course from its first level ("maa" 101, the lava chooser's
    // start reset); the wheelie challenge is its mode's ride.
    for (const Challenge& e : {Challenge{"challenge0", "Lava", 0, 0}, Challenge{"challenge1", "Wheelie", 1, 0},
                               Challenge{"challenge2", "Locked", 2, 1}}) {
        Button* b = button(s, e.name, &ch->object(), {x, -20}, {100, 64}, e.text, e.locked ? L.back : L.button, 20);
        b->interactable = e.locked == 0;
        // Stepped before the wheelie entry leaves the loop early; otherwise the third button would
        // be put on top of the second.
        x += 105;
        if (e.number == 1) {
            modeStarter(b, *modes::findModeStart("wheeliechallenge"));
            // Leaves before startchallenge is added: StartMode is already on this button, and both
            // components are called through "click".
            continue;
        }
        auto* sc = b->object().addComponent<game::startchallenge>();
        sc->challengenumber = e.number;
        sc->islocked = e.locked;
        sc->ridescene = modes::findModeStart("lava")->scene;
        b->onClick.addCall(&b->object(), "click");
        if (e.locked) {
            // The third lava course, for players who have come some way through the levels.
            sc->unlocklevel = 10;
            sc->opentext = "Lava 3";
            // The component gets the label's name, "challenge2note", and not a pointer, so this
            // text and the name of the label built next have to stay the same.
            sc->note = std::string(e.name) + "note";
            label(s, sc->note, &ch->object(), {0, -62}, {330, 22}, "", 15)->color = L.coin;
        }
    }

    // The modes, two rows of six buttons from the mode table; each starts what `--mode NAME` starts.
    // The lava course is the lava chooser's; the online race has its box below.
    int k = 0;
    for (const modes::ModeStart& e : modes::kModeStarts) {
        const std::string name = e.name;
        // Skipped before k is counted, so these two rows of the table leave no hole in the grid.
        if (name == "lava" || name == "online") continue;
        // k = 7 gives column 1 of the second row, at (-285, -44). There are only two heights, so
        // the grid holds twelve: a thirteenth button, k = 12, would land exactly on the seventh.
        const float x = -475.0f + 190 * (k % 6), y = k < 6 ? 20.0f : -44.0f;
        modeButton(s, m, e, {x, y}, {178, 56});
        ++k;
    }
    // The online race: its track toggles write "levua"; the button is locked on a first visit.
    UiImage* online = ui::image(s, "online", m, {0, -150}, {760, 90}, L.card);
    // Built with an empty caption; the words are in a label of their own, "onlinetext", which can
    // be found by name.
    Button* ob = button(s, "seriesbuttononline", &online->object(), {-270, 0}, {180, 70}, "", L.button);
    label(s, "onlinetext", &ob->object(), {0, 0}, {180, 70}, "Online", 22)->bold = true;
    modeStarter(ob, *modes::findModeStart("online"));
    SceneObject* tracks = &ui::element(s, "leveltoggles", &online->object(), {110, 0}, {480, 70})->object();
    auto* lt = tracks->addComponent<game::leveltoggle>();
    auto* group = tracks->addComponent<ToggleGroup>();
    for (int k = 0; k < 3; ++k) {
        Toggle* t = ui::toggle(s, "levuatoggle" + std::to_string(k), tracks, {-160.0f + 160 * k, 0}, {150, 40},
                               "Track " + std::to_string(k + 1), k == 0);
        // The link is made from both sides: the toggle is told its group and the group is given
        // the toggle. The group is what ties the three tracks together as one choice.
        t->group = group;
        group->add(t);
        // Child 1 of a toggle is its caption, restyled here in white to be read on the dark card.
        if (Transform* l = t->object().transform().getChild(1))
            if (auto* tx = l->object().getComponent<Text>()) {
                tx->color = Color::white();
                tx->fontSize = 20;
            }
        // A toggle also reports going off, and that is ignored, so moving from Track 1 to Track 3
        // ends with setlevel(2). k is captured by value because the loop variable is gone when the
        // toggle is used. Since the listener is added last, building Track 1 as the one that is on
        // does not call setlevel.
        t->onValueChanged.addListener([lt, k](bool on) {
            if (on) lt->setlevel(k);
        });
    }
    label(s, "onlinenote", m, {0, -212}, {760, 30}, "", 18)->color = L.coin;
    backButton(s, m, {0, -255}, 16);
}

// -- the bike list -----------------------------------------------------------------------------

void bikeList(Scene& s, SceneObject* c) {
    SceneObject* w = panel(s, "bikeselection", c, L.full, "Choose your bike", kH0);
    for (int n = 0; n < kBikeCount; ++n) {
        // Seven cards to a row: bike 9 is in column 2, row 1, at (-172, -10). Two rows, 14 bikes,
        // are all there is room for, as a third would be at y -160, over the "Bike chosen" line at
        // -132.
        const int col = n % 7, row = n / 7;
        const BikeStats& st = bikeStats(n);
        SceneObject* entry = &ui::image(s, "bikeentry" + std::to_string(n), w,
                                        {-516.0f + 172 * col, 140.0f - 150 * row}, {166, 140}, L.card)
                                  ->object();
        // Child 0 the button, child 1 the values, child 2 the price label, child 3 the mark that
        // says owned or chosen, in the price's place.
        Button* b = button(s, "bike" + std::to_string(n), entry, {0, 34}, {156, 62}, st.name, L.button, 19);
        auto* sb = b->object().addComponent<game::selectbikee>();
        // The bike's index in bikeStats is also its number here and in the object names, so the
        // order of that table decides the order of the cards.
        sb->bikenumber = n;
        sb->pricee = st.prize;
        sb->speed = st.speed;
        sb->wheelie = st.wheelie;
        b->onClick.addCall(&b->object(), "ostaa");
        // The entry writes its bike's figures as built when the garage starts (selectbikee).
        label(s, "values", entry, {0, -18}, {162, 34}, "", 13);
        // Bike 0 gets an empty price, and the others the one that bikeStats lists, the same figure
        // that selectbikee is given in pricee.
        label(s, "price", entry, {0, -52}, {162, 26}, n == 0 ? "" : coinText(st.prize), 19, TextAnchor::MiddleCenter,
              L.coin)
            ->bold = true;
        label(s, "mark", entry, {0, -52}, {162, 26}, "", 17)->bold = true;
    }
    // Opened at (0, 0) by the bike list, it keeps its place under the cards.
    const Place chosenPlace{{0, -132}, {620, 36}};
    UiImage* chosen = ui::image(s, "upgradewindow", w, chosenPlace.pos, chosenPlace.size, Color(0, 0, 0, 0));
    keepOffsetWhenOpened(chosen->object(), chosenPlace);
    label(s, "upgradewindowtext", &chosen->object(), {0, 0}, chosenPlace.size, "Bike chosen: it is on the turntable.",
          20)
        ->color = L.coin;
    // The image is fully transparent, but that alone would not stop it from catching clicks; this
    // lets them through to what lies under it.
    chosen->raycastTarget = false;
    chosen->object().transform().setLocalPosition(kH0);
    // What RIDE rides next and whether the chosen bike is up to it.
    label(s, "levelneed", w, {0, 243}, {1100, 32}, "", 22)->bold = true;
    label(s, "levelbikecheck", w, {0, -180}, {1100, 30}, "", 20);
    w->addComponent<game::LevelInfo>();
    stateButton(s, "ridebutton", w, {120, -240}, {220, 64}, "RIDE", 1123, false, L.accent);
    backButton(s, w, {-120, -240}, 2000);
}

} // namespace

// Builds everything on one canvas and returns its object. The bike arrows call `renderplace`, and
// the delete and quit buttons call `garage`. The order matters in places: settings() comes before
// buildControlsPanel and buildOffers, which both need "settingsmenu", and the top bar comes after
// the panels, which keeps it drawn over the upper edge of a full-screen one. The pass over the
// showoptions2 components is last because it reaches only the buttons that exist by then.
SceneObject* buildGarageCanvas(Scene& s, SceneObject* renderplace, SceneObject* garage) {
    Canvas* canvas = ui::canvas(s);
    SceneObject* c = &canvas->object();
    for (auto [name, place] : {std::pair{"menuparent", L.menuparent}, std::pair{"menuparent3", L.menuparent3},
                               std::pair{"menuparent5", L.menuparent5}, std::pair{"menuparent5b", L.menuparent5b}})
        anchor(s, name, c, place);
    ui::element(s, "restoremenuopen", c, {0, 0}, {10, 10});
    homeScreen(s, c, renderplace);
    buildHomeOffers(s, c);
    customise(s, c);
    parts(s, c);
    upgrades(s, c);
    records(s, c);
    shopView(s, c);
    SceneObject* achievements = buildAchievementsWindow(s, c);
    buildRankingWindow(s, c);
    buildPaintMenu(s, c);
    buildColourShop(s, c);
    buildRiderMenu(s, c);
    sell(s, c);
    SceneObject* levels = levelWindow(s, c);
    levelMenu(s, c);
    bikeList(s, c);
    shop(s, c);
    nameMenu(s, c);
    settings(s, c, garage);
    buildControlsPanel(s, c);
    quitMenu(s, c, garage);
    // Reaches 3000 to each side of the centre, far past the 1280x720 reference screen, so a window
    // of another shape shows no edge of it.
    UiImage* shade = ui::image(s, "windowshade", c, {0, 0}, {6000, 6000}, L.shade);
    shade->object().transform().setLocalPosition(kH0);
    // The windows are listed by object name, the names given to panel() and the other builders. A
    // window that is added or renamed has to be entered here as well, since nothing checks the
    // strings.
    shade->object().addComponent<game::WindowDimmer>()->windows = {
        "levelwindow", "levelwindow2",  "levelmenu",    "bikeselection", "mystatswindow",
        "myachwindow", "rankingwindow", "settingsmenu", "controlsmenu",  "shopmenu",
        "namemenu",    "sellmenu",      "deletedialog", "quitmenu",      "coinoffers"};
    topBar(s, c);
    buildOffers(s, c, s.findAny("settingsmenu"));
    buildVideoOffers(s, c);
    auto* nav = c->addComponent<game::MenuNavigator>();
    // A question that destroys something opens on its safe answer: one Enter never wipes. The quit
    // question loses nothing, so Enter answers it.
    nav->preferred = {"playbutton", "ridebutton", "seriesbutton1", "deleteno", "sellmenuback", "quityes"};
    // The home menu's own Quit entry, whose click opens the quit question, state 2020; going back
    // from the home screen therefore asks before it leaves.
    nav->homeback = "quitbutton";

    // What the usage events count: the ranking lists, the parts and paint menus, expert mode.
    if (SceneObject* tracker = s.findAny("eventtracker")) {
        // These calls are added beside the ones that open the menus, so the buttons work the same
        // when the scene has no tracker. A button that is not found is passed over. Inside the
        // loop `button` is a name from the list and hides the helper function called button().
        for (auto [button, event] :
             {std::pair{"leaderboardsbutton", "rankinglistaan"}, std::pair{"openpartsmenu", "avaapartsmenun"},
              std::pair{"openpaintmenu", "avaapaintmenun"}})
            if (SceneObject* o = s.findAny(button))
                if (auto* b = o->getComponent<Button>()) b->onClick.addCall(tracker, event);
        if (SceneObject* o = s.findAny("Toggle"))
            if (auto* t = o->getComponent<Toggle>()) t->onValueChanged.addCall(tracker, "experttiin");
    }

    // Every menu button knows the level series and the hint for the first opening.
    for (auto* m : c->getComponentsInChildren<game::showoptions2>(true)) {
        // `levels` is the grid's holder from levelWindow and `achievements` is what
        // buildAchievementsWindow returned. Buttons outside this canvas are not reached by the
        // loop.
        m->contentlevels.reset(levels);
        m->contentachi.reset(achievements);
        m->playerhelper1a = garagepaths::playerhelper1a;
    }
    return c;
}

} // namespace content::garage
