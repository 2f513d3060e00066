#include "game/progress/EndScreen.hpp"

#include <cmath>
#include <string_view>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

namespace {

// Panels are hidden by moving them thousands of units off; anything near the origin is in view.
bool inView(const Transform* t) { return t && std::fabs(t->localPosition().x) < 1000; }

constexpr float kOffScreen = 9990;

Text* textOf(Scene& s, const char* name) {
    SceneObject* o = s.find(name);
    return o && !o->destroyed() ? o->getComponent<Text>() : nullptr;
}

} // namespace

void showEndScreen(Scene& s, const std::string& title, const std::string& figures) {
    SceneObject* menu = s.find("gamemenu");
    if (!menu) return;
    Transform& m = menu->transform();
    if (Transform* bar = m.getChild(0)) bar->setLocalPosition({9990, 0, 0});
    if (Transform* card = m.getChild(1)) card->setLocalPosition({0, 0, 0});
    if (Text* t = textOf(s, "endtitle")) t->text = title;
    if (Text* t = textOf(s, "menuinfoa")) t->text = figures;
    m.setLocalPosition({0, 0, 0});
    showTutorial(s, false);
}

void showTutorial(Scene& s, bool shown) {
    SceneObject* place = s.find("tutopaikka");
    if (!place) return;
    Transform& t = place->transform();
    Vector3 p = t.localPosition();
    if (inView(&t) == shown) return;
    p.x += shown ? -kOffScreen : kOffScreen;
    t.setLocalPosition(p);
}

// A view into the text that shows the title: reading it every frame (buttons that show only
// with the end window ask each frame) copies nothing.
static std::string_view titleInView(Scene& s) {
    SceneObject* menu = s.find("gamemenu");
    if (!menu || menu->destroyed() || !inView(&menu->transform())) return {};
    Transform& m = menu->transform();
    if (inView(m.getChild(0))) return {}; // the pause bar: a ride under way
    if (inView(m.getChild(1))) {
        if (Text* t = textOf(s, "endtitle"); t && !t->text.empty()) return t->text;
        Text* figures = textOf(s, "menuinfoa");
        if (!figures) return {};
        const std::string_view all = figures->text;
        return all.substr(0, all.find('\n'));
    }
    Text* own = menu->getComponent<Text>();
    return own ? std::string_view(own->text) : std::string_view();
}

std::string endScreenTitle(Scene& s) { return std::string(titleInView(s)); }

bool endScreenShown(Scene& s) { return !titleInView(s).empty(); }

} // namespace game
