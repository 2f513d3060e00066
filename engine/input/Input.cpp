#include "engine/input/Input.hpp"

#include <algorithm>

namespace engine {

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    padPressed_.fill(false);
    padReleased_.fill(false);
    text_.clear();
    backPressed_ = false;
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
    for (auto& p : pointers_) {
        p.pressedThisFrame = p.releasedThisFrame = false;
        p.delta = {};
    }
}

void Input::setKey(Key key, bool down) {
    int i = idx(key);
    if (key == Key::None || key == Key::Count) return;
    if (down && !keys_[i]) pressed_[i] = true;
    if (!down && keys_[i]) released_[i] = true;
    keys_[i] = down;
    if (down && key == Key::Escape) backPressed_ = true;
}

void Input::addText(std::string_view utf8) { text_ += utf8; }

bool Input::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](bool b) { return b; });
}

const Pointer* Input::pointer(int id) const {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool Input::mouseButton() const {
    const Pointer* p = pointer(0);
    return p && p->down;
}

void Input::pointerDown(int id, Vector2 pos) {
    if (id == 0) mouse_ = pos;
    for (auto& p : pointers_)
        if (p.id == id) {
            p.down = p.pressedThisFrame = true;
            p.position = pos;
            return;
        }
    pointers_.push_back(Pointer{id, pos, {}, true, true, false});
}

void Input::pointerMove(int id, Vector2 pos) {
    if (id == 0) mouse_ = pos;
    for (auto& p : pointers_)
        if (p.id == id) {
            p.delta += pos - p.position;
            p.position = pos;
        }
}

void Input::pointerUp(int id, Vector2 pos) {
    if (id == 0) mouse_ = pos;
    for (auto& p : pointers_)
        if (p.id == id) {
            p.down = false;
            p.releasedThisFrame = true;
            p.position = pos;
        }
}

void Input::setGamepadButton(GamepadButton b, bool down) {
    int i = static_cast<int>(b);
    if (down && !padDown_[i]) padPressed_[i] = true;
    if (!down && padDown_[i]) padReleased_[i] = true;
    padDown_[i] = down;
    if (down && b == GamepadButton::Back) backPressed_ = true;
}

void Input::setGamepadAxis(GamepadAxis a, float value) { axes_[static_cast<int>(a)] = value; }

} // namespace engine
