#include "game/garage/MenuNavigator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/SponsorReel.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/Selectables.hpp"

namespace game {

using namespace engine;

namespace {

Vector2 centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

const UiRect* rectOf(Selectable* s) { return s ? s->object().getComponent<UiRect>() : nullptr; }

} // namespace

std::vector<Selectable*> MenuNavigator::reachable() {
    std::vector<Selectable*> out;
    const float w = static_cast<float>(input().screenWidth()), h = static_cast<float>(input().screenHeight());
    for (Selectable* s : scene().componentsOfType<Selectable>()) {
        if (s->destroyed() || !s->isInteractable() || !s->object().activeInHierarchy()) continue;
        const UiRect* r = rectOf(s);
        if (!r || !r->laidOut()) continue;
        Vector2 c = centre(r->screenRect());
        if (c.x < 0 || c.y < 0 || c.x > w || c.y > h) continue;
        // Under another panel: what a click there would reach is something else.
        if (gui().widgetAt(c) != s) continue;
        out.push_back(s);
    }
    // An open panel with a back button is the one the keys work in: the widgets behind it are
    // out of reach, though a corner of them may show.
    Transform* panel = nullptr;
    for (Selectable* s : out)
        if (s->object().compareTag(backtag) && s->transform().parent()) panel = s->transform().parent();
    if (panel) std::erase_if(out, [panel](Selectable* s) { return !s->transform().isChildOf(*panel); });
    return out;
}

void MenuNavigator::tab(bool forward) {
    auto all = reachable();
    if (all.empty()) return;
    // Reading order: rows from the top, left to right within a row.
    std::stable_sort(all.begin(), all.end(), [](Selectable* a, Selectable* b) {
        Vector2 ca = centre(rectOf(a)->screenRect()), cb = centre(rectOf(b)->screenRect());
        if (std::fabs(ca.y - cb.y) > 12) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    auto it = std::find(all.begin(), all.end(), focused_.get());
    if (it == all.end()) {
        focus(forward ? all.front() : all.back());
        return;
    }
    const long n = static_cast<long>(all.size());
    long i = (it - all.begin() + (forward ? 1 : n - 1)) % n;
    focus(all[static_cast<size_t>(i)]);
}

void MenuNavigator::move(Vector2 dir) {
    auto all = reachable();
    Selectable* from = focused_.get();
    if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
        tab(true);
        return;
    }
    Vector2 c0 = centre(rectOf(from)->screenRect());
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : all) {
        if (s == from) continue;
        Vector2 d = centre(rectOf(s)->screenRect()) - c0;
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        float score = along + 2.5f * across;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    if (best) focus(best);
}

void MenuNavigator::press() {
    Selectable* s = focused_.get();
    if (!s || !s->isInteractable()) return;
    if (auto* b = dynamic_cast<Button*>(s)) b->click();
    else if (auto* t = dynamic_cast<Toggle*>(s)) t->setIsOn(!t->isOn());
    else if (auto* f = dynamic_cast<InputField*>(s)) f->activate();
}

bool MenuNavigator::back() {
    Button* last = nullptr;
    Button* home = nullptr;
    for (Selectable* s : reachable()) {
        auto* b = dynamic_cast<Button*>(s);
        if (!b) continue;
        if (b->object().compareTag(backtag)) last = b;
        else if (!homeback.empty() && b->object().name == homeback) home = b;
    }
    if (!last) last = home;
    if (!last) return false;
    last->click();
    return true;
}

void MenuNavigator::refocus(const std::vector<Selectable*>& all) {
    Selectable* was = focused_.get();
    std::erase_if(openers_, [](const Ref<Selectable>& r) { return r.get() == nullptr; });
    // The newest opener one can reach again is where the player left: the window it opened has
    // closed. Everything opened after it closed with it.
    for (size_t i = openers_.size(); i-- > 0;) {
        Selectable* o = openers_[i].get();
        if (std::find(all.begin(), all.end(), o) == all.end()) continue;
        openers_.resize(i);
        focused_.reset(o);
        return;
    }
    if (was && !was->destroyed()) {
        if (openers_.size() >= 16) openers_.erase(openers_.begin());
        openers_.emplace_back(was);
    }
    for (const std::string& name : preferred)
        for (Selectable* s : all)
            if (s->object().name == name) {
                focused_.reset(s);
                return;
            }
    Selectable* nearest = nullptr;
    float best = 0;
    for (Selectable* s : all) {
        Vector2 d = centre(rectOf(s)->screenRect()) - lastCentre_;
        float dd = d.x * d.x + d.y * d.y;
        if (!nearest || dd < best) {
            nearest = s;
            best = dd;
        }
    }
    // With nothing to reach the highlight waits on its widget for the window to close.
    if (nearest) focused_.reset(nearest);
}

void MenuNavigator::update() {
    // A sponsor reel over the garage has the keys: the Escape that skips it is no way back, the
    // Enter no press of what lies under it (the reel stays until the key is up).
    if (scene().findObjectOfType<SponsorReel>()) return;
    const Input& in = input();
    if (in.mouseButton()) shown_ = false;
    // The keys go on from what the mouse pressed, and a window it opened gives the highlight
    // back to that button when it closes.
    for (const Pointer& p : in.pointers())
        if (p.pressedThisFrame)
            if (Selectable* under = gui().widgetAt(p.position); under && under->isInteractable()) focused_.reset(under);
    // A text field being typed in keeps the keys for itself.
    if (InputField* f = gui().focusedField(); f && f->isFocused()) return;
    const bool shift = in.getKey(Key::LeftShift) || in.getKey(Key::RightShift);
    auto down = [&](Key k, GamepadButton g) { return in.getKeyDown(k) || in.getButtonDown(g); };
    if (in.getKeyDown(Key::Tab)) tab(!shift);
    Slider* slider = dynamic_cast<Slider*>(focused_.get());
    const bool left = down(Key::Left, GamepadButton::DpadLeft), right = down(Key::Right, GamepadButton::DpadRight);
    if (slider && shown_ && (left || right)) {
        float step = (slider->maxValue - slider->minValue) * 0.05f;
        slider->setValue(slider->value() + (right ? step : -step));
    } else {
        if (left) move({-1, 0});
        if (right) move({1, 0});
    }
    if (down(Key::Up, GamepadButton::DpadUp)) move({0, -1});
    if (down(Key::Down, GamepadButton::DpadDown)) move({0, 1});
    {
        auto all = reachable();
        Selectable* now = focused_.get();
        if (now && std::find(all.begin(), all.end(), now) != all.end()) {
            lastCentre_ = centre(rectOf(now)->screenRect());
        } else {
            refocus(all);
            // The first highlight of the screen shows from the start, so a first Enter presses it.
            if (!now && focused_.get()) shown_ = true;
        }
    }
    if (in.getKeyDown(Key::Return) || in.getButtonDown(GamepadButton::A)) {
        // After the mouse the first Enter only shows where the highlight is: it never presses
        // something the player has not seen highlighted.
        if (!focused_.get()) tab(true);
        else if (!shown_) shown_ = true;
        else press();
    }
    if (in.getKeyDown(Key::Escape) || in.getButtonDown(GamepadButton::B)) back();
}

void MenuNavigator::onDraw() {
    Selectable* s = focused_.get();
    if (!s || !shown_ || !s->isInteractable() || !s->object().activeInHierarchy()) return;
    const UiRect* r = rectOf(s);
    if (!r || !r->laidOut()) return;
    Rect b = r->screenRect();
    const float t = std::max(3.0f, 4.0f * gui().canvasScale());
    const Color c = Color::rgb8(255, 230, 40);
    gui().box({b.x - t, b.y - t, b.width + 2 * t, t}, c);
    gui().box({b.x - t, b.y + b.height, b.width + 2 * t, t}, c);
    gui().box({b.x - t, b.y, t, b.height}, c);
    gui().box({b.x + b.width, b.y, t, b.height}, c);
}

} // namespace game
