// Every garage window a player opens, at the window sizes players use and at 200 % text: each
// text lies inside its box and covers no other text that is drawn at the same level, and the
// top window is opaque so that nothing below it reads through.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/LevelInfo.hpp"
#include "game/garage/WindowDimmer.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;
using namespace engine;

namespace {

struct Ink {
    std::string name;
    Rect box, ink;
};

// Where the glyphs of a text land, from its box, its alignment and its measured size.
Rect inkOf(const Text& t, const Rect& box, Vector2 scale) {
    Vector2 m = t.preferredSize(t.wrap ? box.width / scale.x : 0.0f);
    float w = m.x * scale.x, h = m.y * scale.y;
    int a = static_cast<int>(t.alignment);
    float x = a % 3 == 0 ? box.x : a % 3 == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
    float y = a / 3 == 0 ? box.y : a / 3 == 1 ? box.y + (box.height - h) / 2 : box.y + box.height - h;
    return {x, y, w, h};
}

std::string str(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height)) + ")";
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool inside(const Rect& in, const Rect& out) {
    return in.x >= out.x - 1 && in.y >= out.y - 1 && in.x + in.width <= out.x + out.width + 1 &&
           in.y + in.height <= out.y + out.height + 1;
}

// The canvas child a text belongs to.
Transform* panelOf(Transform* t, Transform* canvas) {
    while (t && t->parent() != canvas) t = t->parent();
    return t;
}

// The texts a player reads: on screen, not under the shade, not scrolled out of their list.
std::vector<Ink> readable(Garage& g, int w, int h) {
    Transform* canvas = &g.find("Canvas")->transform();
    SceneObject* top = g.find("windowshade")->getComponent<game::WindowDimmer>()->topWindow();
    const int topIndex = top ? top->transform().siblingIndex() : -1;
    std::vector<Ink> out;
    for (Text* t : g.scene().findAll<Text>()) {
        if (t->text.find_first_not_of(" \n") == std::string::npos || !t->object().activeInHierarchy() || !t->enabled())
            continue;
        auto* r = t->object().getComponent<UiRect>();
        if (!r || !r->laidOut()) continue;
        const Rect& box = r->screenRect();
        if (box.x > w || box.x + box.width < 0 || box.y > h || box.y + box.height < 0) continue;
        Transform* panel = panelOf(&t->object().transform(), canvas);
        if (!panel || panel->siblingIndex() < topIndex) continue; // dimmed below the top window
        bool scrolledOut = false;
        for (Transform* a = t->object().transform().parent(); a && a != canvas; a = a->parent())
            if (a->object().getComponent<ScrollRect>()) {
                const Rect& view = a->object().getComponent<UiRect>()->screenRect();
                scrolledOut = scrolledOut || !inside(box, view);
            }
        if (scrolledOut) continue;
        const Rect ink = inkOf(*t, box, r->screenScale());
        // Under an opaque panel drawn after its own it cannot be seen, so it cannot be crowded.
        bool covered = false;
        for (Transform* p : canvas->children()) {
            if (p->siblingIndex() <= panel->siblingIndex() || !p->object().activeSelf()) continue;
            auto* img = p->object().getComponent<UiImage>();
            auto* pr = p->object().getComponent<UiRect>();
            if (img && img->enabled() && img->color.a >= 0.99f && pr && pr->laidOut() && inside(ink, pr->screenRect()))
                covered = true;
        }
        if (covered) continue;
        // A button's label is named after its button.
        std::string name = t->object().name;
        if (Transform* p = t->object().transform().parent(); p && name == "Text") name = p->object().name + "/Text";
        out.push_back({name, box, ink});
    }
    return out;
}

struct Opened {
    const char* name;              // the window checked
    std::vector<const char*> path; // the buttons that open it, pressed in order
};

} // namespace

TEST(GarageLayout, EveryWindowsTextsFitTheirBoxesAndCoverNoneAndTheTopWindowIsOpaque) {
    const Opened windows[] = {
        {"mainmenu", {}},
        {"levelwindow", {"playbutton"}},
        {"levelwindow2", {"playbutton", "seriesbutton1"}},
        {"bikeselection", {"playbutton", "seriesbutton1", "level74"}}, // the longest bike check
        {"bikeselection", {"bikesbutton", "bike2"}},
        {"levelmenu", {"modesbutton"}},
        {"kustompohja", {"customisebutton"}},
        {"partsmenu2", {"customisebutton", "openpartsmenu", "partcategory7", "buyparts3"}},
        {"paintmenu", {"customisebutton", "openpaintmenu"}},
        {"colorshop", {"customisebutton", "opencolorshop"}},
        {"drivermenu", {"customisebutton", "openhelmetmenu"}},
        {"upgradeskehys", {"customisebutton", "openupgradesmenu"}},
        {"sellmenu", {"customisebutton", "opensellmenu"}},
        {"statspohja", {"statsbutton"}},
        {"mystatswindow", {"recordsbutton"}},
        {"myachwindow", {"achievementsbutton"}},
        {"rankingwindow", {"leaderboardsbutton"}},
        {"settingsmenu", {"settingsbutton"}},
        {"deletedialog", {"settingsbutton", "deletebutton"}},
        {"controlsmenu", {"settingsbutton", "controlsbutton"}},
        {"shopmenu", {"shopbutton"}},
        {"namemenu", {"namebutton"}},
        {"quitmenu", {"quitbutton"}},
        {"coinoffers", {"gasbutton"}},
    };
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1024, 768}, Size{1280, 720}, Size{1920, 1080}})
        for (float scale : {1.0f, 2.0f})
            for (const Opened& win : windows) {
                SCOPED_TRACE(testing::Message() << win.name << (win.path.empty() ? "" : " via ")
                                                << (win.path.empty() ? "" : win.path.back()) << " at " << size.w << "x"
                                                << size.h << " text " << scale * 100 << " %");
                Garage g;
                // A player some way in: long balances, a long name, a bike to sell and to buy.
                g.prefs().setInt("firstpress", 1);
                g.prefs().setInt("maxlevel", 99);
                g.prefs().setInt("coins", 2147483000);
                g.prefs().setString("myname", "Maximilian Wheelieki");
                g.prefs().setInt("unlocked1", 1);
                g.reload();
                g.showBike(1);
                g.runtime->input().setScreenSize(size.w, size.h);
                g.runtime->gui().setTextScale(scale);
                g.frames(1);
                for (const char* b : win.path) g.press(b);
                // The longest answer a click on a locked level gets.
                if (std::string(win.name) == "levelwindow2")
                    game::garageui::setText(g.scene(), "levelgridinfo", game::LevelGrid::lockedText(100, 99));
                g.frames(2);
                ASSERT_TRUE(g.open(win.name));

                if (SceneObject* top = g.find("windowshade")->getComponent<game::WindowDimmer>()->topWindow()) {
                    EXPECT_EQ(top->name, std::string(win.name == std::string("partsmenu2") ? "" : win.name));
                    if (auto* img = top->getComponent<UiImage>()) { EXPECT_GE(img->color.a, 1.0f) << "see-through"; }
                } else if (auto* img = g.find(win.name)->getComponent<UiImage>()) {
                    EXPECT_GE(img->color.a, 1.0f) << win.name << " is see-through";
                }

                const std::vector<Ink> texts = readable(g, size.w, size.h);
                ASSERT_GT(texts.size(), 3u);
                for (const Ink& t : texts) {
                    EXPECT_LE(t.ink.width, t.box.width + 1) << t.name << " is wider than its box";
                    EXPECT_LE(t.ink.height, t.box.height + 1) << t.name << " is taller than its box";
                    EXPECT_TRUE(t.ink.x >= -1 && t.ink.x + t.ink.width <= size.w + 1) << t.name << " runs off the side";
                    EXPECT_TRUE(t.ink.y >= -1 && t.ink.y + t.ink.height <= size.h + 1) << t.name << " runs off";
                }
                for (size_t i = 0; i < texts.size(); ++i)
                    for (size_t j = i + 1; j < texts.size(); ++j)
                        EXPECT_FALSE(overlap(texts[i].ink, texts[j].ink))
                            << texts[i].name << " covers " << texts[j].name << " " << str(texts[i].ink) << " "
                            << str(texts[j].ink);
            }
}
