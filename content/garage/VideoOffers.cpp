// The garage's sponsor-reel offers and the small service pieces round them: the 30k offer after
// a ride and the daily test drive under the performance panel, the gas reel in the gas panel,
// the bonus-bike card in the coin shop, the loading screen a test drive loads through, the rating
// prompt, the coin-reward note, "More games" and the sponsor-card switch in the settings.
#include <algorithm>
#include <string>

#include "content/bikemodels/Bikes.hpp"
#include "content/garage/CanvasParts.hpp"
#include "content/garage/GarageParts.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/coinoffer.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/services/LeaderboardManager.hpp"
#include "game/services/RewardedVideoButton.hpp"
#include "game/services/SponsorCards.hpp"
#include "game/services/levelloader.hpp"
#include "game/services/moregames.hpp"
#include "game/services/rate.hpp"

namespace content::garage {

using namespace engine;

namespace {

const CanvasLayout& L = kCanvas;
const VideoLayout& V = kVideos;

// An offer button whose caption is its own named text, so the offer can rewrite it.
Button* offer(Scene& s, const char* name, SceneObject* parent, const Place& p, const char* textName, std::string text,
              Color color, const char* operation) {
    Button* b = button(s, name, parent, p.pos, p.size, std::move(text), color, V.offerFont);
    if (Transform* t = b->object().transform().find("Text")) t->object().name = textName;
    auto* v = b->object().addComponent<game::RewardedVideoButton>();
    b->onClick.addCall(&b->object(), operation);
    (void)v;
    return b;
}

// The bonus card's line before any reel: what is left to watch.
std::string bonusText(const Store* p) {
    // Clamped: a damaged or imported count must not run the sum past an int.
    const int watched = p ? std::clamp(p->getInt("videoswatched"), 0, 10) : 0;
    if (p && p->getInt("bonusbike2") == 1) return "?";
    return "Watch\n" + std::to_string(std::max(1, 10 - watched)) + " videos\nto unlock";
}

} // namespace

void buildHomeOffers(Scene& s, SceneObject* c) {
    // After a ride: the reel pays 30 000; the offer hides itself until the next ride.
    Button* big = offer(s, "garagebutton", c, V.garagebutton, "garagebuttontext", "Hey!\nWatch video\nGet 30k", L.coin,
                        "playgaragevideo");
    if (Transform* t = big->object().transform().find("garagebuttontext"))
        if (auto* tx = t->object().getComponent<Text>()) tx->color = Color::black();
    auto* v = big->object().getComponent<game::RewardedVideoButton>();
    v->garagebutton = &big->object();
    v->garagebuttontext = &big->object().transform().find("garagebuttontext")->object();

    // Once a day: the test drive. The day turnover puts it back at its place.
    ui::element(s, "garageadsplace2", c, V.garageadsplace2.pos, V.garageadsplace2.size);
    offer(s, "testdriveads", c, V.garageadsplace2, "testdriveadstext", "Test drive\na top bike:\nwatch video", L.accent,
          "playgaragevideo2");

    // The coin-reward note: "Show me" opens the coin shop, where the reels' offers are told.
    SceneObject* n = &ui::image(s, "coinreward", c, V.coinreward.pos, V.coinreward.size, L.card)->object();
    n->addComponent<game::rewardd>();
    label(s, "coinrewardtext", n, V.coinrewardText.pos, V.coinrewardText.size, "Free coins", 17, TextAnchor::MiddleLeft,
          L.coin)
        ->bold = true;
    Button* show = button(s, "coinrewardshow", n, V.coinrewardShow.pos, V.coinrewardShow.size, "Show me", L.coin, 17);
    if (Transform* t = show->object().transform().find("Text"))
        if (auto* tx = t->object().getComponent<Text>()) tx->color = Color::black();
    show->object().addComponent<game::showoptions2>()->shownumber = 7;
    show->onClick.addCall(&show->object(), "showopti");
    show->onClick.addCall(n, "click");
    button(s, "coinrewardclose", n, V.coinrewardClose.pos, V.coinrewardClose.size, "x", L.back, 20)
        ->onClick.addCall(n, "killme");
}

namespace {

void gasOffer(Scene& s) {
    SceneObject* panel = s.findAny("coinoffers");
    if (!panel) return;
    // Child 0 the reel's button, child 1 what it gives, child 2 the notice when no reel is ready.
    SceneObject* w = &ui::element(s, "refillwindow", panel, V.refillwindow.pos, V.refillwindow.size)->object();
    offer(s, "refillvideobutton", w, V.refillvideo, "refilltext2", "Watch video", L.accent, "playrefillvideo");
    label(s, "refillvideogives", w, V.refillgives.pos, V.refillgives.size, "A full tank for one sponsor reel", 18,
          TextAnchor::MiddleLeft, L.coin);
    label(s, "refillvideonotice", w, V.refillnotice.pos, V.refillnotice.size, "No reel just now: try again in a while.",
          18)
        ->object()
        .setActive(false);
}

void shopOffers(Scene& s) {
    SceneObject* shop = s.findAny("shopmenu");
    if (!shop) return;
    // The coin shop opens on the leaderboard account, as the platform's shop would sign in.
    if (SceneObject* opener = s.findAny("shopbutton")) {
        opener->addComponent<game::LeaderboardManager>();
        if (auto* b = opener->getComponent<Button>()) b->onClick.addCall(opener, "kirjaaennenostoo");
    }
    label(s, "bonusbiketitle", shop, V.bonustitle.pos, V.bonustitle.size,
          std::string("Bonus bike: ") + bikeStats(game::RewardedVideoButton::bonusBike).name, 18,
          TextAnchor::MiddleCenter, L.coin);
    offer(s, "bonusbikebutton", shop, V.bonusbike, "videobikepreviewtext", bonusText(s.context().prefs), L.accent,
          "playbonusvideo");
    if (Transform* ok = shop->transform().find("shopmenuback")) ok->setLocalPosition({V.shopOk.x, V.shopOk.y, 0});
}

void loadingScreen(Scene& s, SceneObject* c) {
    SceneObject* holder = s.createObject("levelloader");
    auto* loader = holder->addComponent<game::levelloader>();
    UiImage* screen = ui::image(s, "loadingscreen", c, {0, 0}, {6000, 6000}, Color(0.05f, 0.06f, 0.08f, 1.0f));
    SceneObject* o = &screen->object();
    label(s, "loadingtitle", o, {0, 60}, {600, 60}, "Loading the test drive", 34)->bold = true;
    Slider* bar = ui::slider(s, "loadingslider", o, {0, 0}, {500, 22}, 0, 1, 0);
    bar->interactable = false;
    if (bar->fillRect)
        if (auto* f = bar->fillRect->object().getComponent<UiImage>()) f->color = L.accent;
    Text* pct = label(s, "loadingpercent", o, {0, -45}, {200, 40}, "0%", 26);
    loader->loadingScreen = o;
    loader->slider = &bar->object();
    loader->progressText = &pct->object();
    o->setActive(false);
}

void servicePanels(Scene& s, SceneObject* c) {
    // The rating prompt: built off screen, it comes in once to a long-time rider.
    SceneObject* r = &ui::image(s, "rate", c, V.rate.pos, V.rate.size, L.panel)->object();
    r->transform().setLocalPosition({9990, 0, 0});
    r->addComponent<game::rate>();
    label(s, "ratetext", r, {0, 40}, {V.rate.size.x - 30, 60}, "Enjoying wheelie? Tell others what you think.", 22);
    button(s, "ratebutton", r, {-100, -45}, {180, 52}, "Rate wheelie", L.go)->onClick.addCall(r, "openmylink");
    Button* later = button(s, "ratelater", r, {100, -45}, {180, 52}, "Not now", L.back);
    later->onClick.addCall(r, "killme");
    later->object().tag = "back";

    SceneObject* settings = s.findAny("settingsmenu");
    if (!settings) return;
    Button* more =
        button(s, "moregamesbutton", settings, V.moregames.pos, V.moregames.size, "More games", L.accent, 20);
    more->object().addComponent<game::moregames>();
    more->onClick.addCall(&more->object(), "showmore");

    // On the Back's row, across from "More games": every other row is full.
    Toggle* cards =
        ui::toggle(s, "sponsorcardstoggle", settings, V.sponsorCards.pos, V.sponsorCards.size, "Sponsor cards");
    if (Transform* t = cards->object().transform().find("Label"))
        if (auto* tx = t->object().getComponent<Text>()) {
            tx->color = Color::white();
            tx->fontSize = 18;
        }
    cards->object().addComponent<game::SponsorCards>();
    cards->onValueChanged.addCall(&cards->object(), "changed");
}

} // namespace

void buildVideoOffers(Scene& s, SceneObject* canvas) {
    gasOffer(s);
    shopOffers(s);
    servicePanels(s, canvas);
    // Last, so it covers everything while a scene loads.
    loadingScreen(s, canvas);
}

} // namespace content::garage
