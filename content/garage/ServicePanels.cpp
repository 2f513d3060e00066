// The garage's achievements window and leaderboards: every achievement with its progress and
// claim button in one screenful (so keys and a pad reach each one without scrolling), and the
// four boards with the player's own line and the top 50 in two columns.
#include <string>

#include "content/common/ModeTable.hpp"
#include "content/garage/CanvasParts.hpp"
#include "content/garage/Garage.hpp"
#include "content/garage/GarageParts.hpp"
#include "engine/core/Format.hpp"
#include "engine/ui/Build.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/StartMode.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/services/achi.hpp"
#include "game/services/eventtracker.hpp"
#include "game/services/rankingoma.hpp"

namespace content::garage {

using namespace engine;

namespace {

const CanvasLayout& L = kCanvas;

SceneObject* window(Scene& s, const char* name, SceneObject* parent, const char* title) {
    UiImage* img = ui::image(s, name, parent, L.full.pos, L.full.size, L.panel);
    SceneObject* o = &img->object();
    keepOffsetWhenOpened(*o, L.full);
    Text* t = label(s, std::string(name) + "title", o, {0, L.full.size.y / 2 - 30}, {900, 44}, title, 32);
    t->bold = true;
    o->transform().setLocalPosition(game::garageui::kH0);
    return o;
}

// The claim button's two pictures: a coin waiting to be taken, and a tick once it has been.
std::shared_ptr<Image> coinSprite() {
    auto img = std::make_shared<Image>(48, 24, L.go);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) {
            const float dx = x - 10.5f, dy = y - 11.5f;
            const float r = dx * dx + dy * dy;
            if (r < 64) img->set(x, y, r < 30 ? L.coin : Color::rgb8(200, 150, 20));
        }
    return img;
}

std::shared_ptr<Image> tickSprite() {
    auto img = std::make_shared<Image>(48, 24, Color::rgb8(45, 50, 60));
    auto dot = [&](int x, int y) {
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                if (x + i >= 0 && x + i < 48 && y + j >= 0 && y + j < 24) img->set(x + i, y + j, L.go);
    };
    for (int k = 0; k <= 4; ++k) dot(4 + k, 12 + k); // the short stroke, down to the right
    for (int k = 0; k <= 9; ++k) dot(8 + k, 16 - k); // the long one, up to the right
    return img;
}

// What an achievement asks for, in a few words.
std::string achievementTitle(const game::Achievement& a) {
    const std::string key = a.key, n = a.total;
    if (key == "myrecord") return "Wheelie of " + n + " m";
    if (key == "myrecord2") return "Endo of " + n + " m";
    if (key == "totalwheelies") return n + " km of wheelies";
    if (key == "stuntsrecord") return n + " stunts";
    if (key == "fliprecord") return n + " flips";
    if (key == "donutsrecord") return n + " donuts";
    if (key == "looprecord") return n + " loops";
    if (key == "challengeopened") return n + " challenges";
    if (key == "paidpart") return n + " parts bought";
    if (key == "paidmoped") return n + " bikes bought";
    if (key == "videorecord") return n + " sponsor videos";
    if (key == "laprecord") return n + " laps";
    if (key == "fastest") return "Wheelie at " + n + " km/h";
    if (key == "bowlings") return n + " strikes";
    return n;
}

} // namespace

SceneObject* buildAchievementsWindow(Scene& s, SceneObject* canvas) {
    SceneObject* w = window(s, "myachwindow", canvas, "Achievements");
    constexpr float kHelpY = 262, kHelpHeight = 26;
    label(s, "myachhelp", w, {0, kHelpY}, {900, kHelpHeight}, "Reach a target, then claim its 50 000 coins.", 18)
        ->color = Color(1, 1, 1, 0.75f);
    // Three columns of 18 rows between the help line and the Back button, with a gap above
    // each so no entry runs under either.
    constexpr int kRows = 18;
    constexpr float kRowPitch = 28, kRowHeight = 26, kGap = 5;
    constexpr Vector2 kBackPos{0, -300}, kBackSize{150, 44};
    constexpr float kListTop = kHelpY - kHelpHeight / 2 - kGap;
    constexpr float kListHeight = kRowPitch * (kRows - 1) + kRowHeight;
    static_assert(kListTop - kListHeight >= kBackPos.y + kBackSize.y / 2 + 2 * kGap, "the last row clears Back");
    constexpr float kListY = kListTop - kListHeight / 2;
    // Child 0 of the view is the list; the achievements state switches it on as it opens.
    SceneObject* view = &ui::element(s, "Viewportachi", w, {0, kListY}, {1240, kListHeight})->object();
    SceneObject* list = &ui::element(s, "achilist", view, {0, 0}, {1240, kListHeight})->object();
    list->setActive(false);
    const auto cash = coinSprite(), done = tickSprite();
    for (int n = 1; n <= 54; ++n) {
        const game::Achievement* a = game::achievement(n);
        const int col = (n - 1) / kRows, row = (n - 1) % kRows;
        const float y = kListHeight / 2 - kRowHeight / 2 - kRowPitch * row;
        UiImage* entry = ui::image(s, "achi" + std::to_string(n), list, {-413.0f + 413 * col, y}, {405, kRowHeight},
                                   row % 2 ? L.card : Color(0.16f, 0.18f, 0.24f, 1));
        SceneObject* e = &entry->object();
        // Child 0 the claim button, child 1 the title, child 2 the progress: the entry's layout.
        Button* claim = button(s, "claim", e, {160, 0}, {76, kRowHeight - 4}, " ", Color::rgb8(70, 74, 86), 14);
        claim->interactable = false;
        claim->onClick.addCall(e, "take");
        label(s, "title", e, {-95, 0}, {200, kRowHeight}, achievementTitle(*a), 15, TextAnchor::MiddleLeft);
        label(s, "progress", e, {72, 0}, {96, kRowHeight}, "", 15, TextAnchor::MiddleRight, L.coin)->bold = true;
        auto* behaviour = e->addComponent<game::achi>();
        behaviour->achinumber = n;
        behaviour->working = 1;
        behaviour->cash = cash;
        behaviour->done = done;
    }
    Button* back = stateButton(s, "myachwindowback", w, kBackPos, kBackSize, "Back", 77, false, L.back);
    back->object().tag = "back";
    return list;
}

SceneObject* buildRankingWindow(Scene& s, SceneObject* canvas) {
    SceneObject* w = window(s, "rankingwindow", canvas, "Leaderboards");
    auto* boards = w->addComponent<game::rankingoma>();
    boards->loading = garagepaths::rankingloading;
    const char* names[] = {"Longest wheelie", "Endless distance", "Rating", "Combo"};
    for (int k = 0; k < 4; ++k) {
        Button* b =
            button(s, "board" + std::to_string(k), w, {-411.0f + 274 * k, 240}, {260, 50}, names[k], L.button, 20);
        b->onClick.addCall(w, "gotoleadernow", Value(k));
    }
    Text* mine = label(s, "mydailyscore", w, {0, 192}, {1000, 32}, "Choose a board.", 22);
    mine->color = L.coin;
    mine->bold = true;
    // Child 0 of the view is the list of 50 rows, each a position (child 0) and a line (child 1).
    SceneObject* view = &ui::element(s, "Viewportranking", w, {0, -40}, {1200, 410})->object();
    SceneObject* list = &ui::element(s, "rankingcontent", view, {0, 0}, {1200, 410})->object();
    for (int r = 0; r < 50; ++r) {
        const int col = r / 25, row = r % 25;
        SceneObject* line =
            &ui::element(s, "rankrow" + std::to_string(r), list, {-300.0f + 600 * col, 192.0f - 16 * row}, {580, 16})
                 ->object();
        label(s, "position", line, {-250, 0}, {60, 16}, "", 14, TextAnchor::MiddleRight, L.coin);
        label(s, "line", line, {40, 0}, {500, 16}, "", 14, TextAnchor::MiddleLeft);
    }
    list->setActive(false);
    boards->rankingcontent = list;
    Button* back = stateButton(s, "rankingwindowback", w, {0, -300}, {150, 44}, "Back", 6, true, L.back);
    back->object().tag = "back";
    return w;
}

// The indicator a board shows while it is fetched; the board takes it away.
SceneObject* buildRankingLoading(Scene& s) {
    UiImage* box = ui::image(s, "rankingloading", nullptr, {0, 0}, {420, 70}, Color(0.05f, 0.06f, 0.09f, 0.95f));
    box->raycastTarget = false;
    label(s, "rankingloadingtext", &box->object(), {0, 0}, {400, 60}, "Loading the board...", 26)->bold = true;
    return &box->object();
}

// Shown over the garage until the player says not to: survival, where the cars give chase.
// "Ride it" starts it as its mode button does; "Later" hides it for this visit.
SceneObject* buildChaseBanner(Scene& s) {
    SceneObject* root = &ui::element(s, "chaseobj", nullptr, {0, 0}, {10, 10})->object();
    // One strip under the top bar, clear of the rider's head and of the panels at the sides
    // (the upgrades reach 210 px left of the middle, the performance panel starts 340 right).
    UiImage* box = ui::image(s, "chasebanner", root, {68, 277}, {548, 42}, Color(0.55f, 0.08f, 0.06f, 1.0f));
    SceneObject* b = &box->object();
    label(s, "chasetitle", b, {-142, 8}, {250, 22}, "Survival: the cars give chase", 15, TextAnchor::MiddleLeft)->bold =
        true;
    label(s, "chasetext", b, {-142, -11}, {250, 18}, "How long can you stay ahead?", 13, TextAnchor::MiddleLeft);
    const modes::ModeStart* survival = modes::findModeStart("survival");
    Button* ride = button(s, "chaseride", b, {36, 0}, {88, 34}, "Ride it", L.go, 16);
    auto* go = ride->object().addComponent<game::StartMode>();
    go->ridescene = survival->scene;
    go->maa = survival->maa;
    ride->onClick.addCall(&ride->object(), "click");
    Button* later = button(s, "chaselater", b, {130, 0}, {88, 34}, "Later", L.back, 16);
    later->object().addComponent<game::showoptions2>()->shownumber = 12;
    // Not a back button: the keys keep working in the home screen around it.
    later->onClick.addCall(&later->object(), "hideoptions");
    Button* never = button(s, "chasenever", b, {226, 0}, {92, 34}, "Don't show\nagain", L.button, 13);
    if (SceneObject* daily = s.findAny("dailybonus")) never->onClick.addCall(daily, "nochase");
    return root;
}

} // namespace content::garage
