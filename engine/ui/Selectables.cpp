/*
 * Turns pointer, key and text input into widget state, and tells listeners through events such as
 * onClick and onValueChanged. The setters for values, toggles and text return early when nothing
 * changes, so listeners hear of real changes and not of repeats. Visuals follow the state: the
 * slider moves anchors, the toggle enables its graphic, and the text field fills its text
 * component. Pointer positions and the rects they are compared with are window pixels with y down,
 * while anchors and local positions have y up, hence the flipped signs in the slider and scroll
 * code.
 */
#include "engine/ui/Selectables.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.hpp"

namespace engine {

// Disabled wins over held, so a control that becomes non-interactable while pressed shows
// disabledColor.
void Selectable::applyTint() {
    Graphic* g = targetGraphic ? targetGraphic : object().getComponent<Graphic>();
    if (!g) return;
    g->stateTint = !isInteractable() ? disabledColor : held() ? pressedColor : normalColor;
}

// -- Button ------------------------------------------------------------------------------------

void Button::begin() {
    // Runs before the new holder is recorded, so held() still answers for the others: a second
    // finger on the button does not fire onPress again.
    if (!held()) onPress.invoke();
}

// Callers remove their holder first, so onRelease fires when the last one lets go. With two
// fingers down, lifting one inside fires onClick but not yet onRelease.
void Button::end(bool clicked) {
    if (!held()) onRelease.invoke();
    if (clicked && isInteractable()) onClick.invoke();
}

void Button::pointerDown(const PointerEvent& e) {
    begin();
    pointers_.insert(e.pointerId);
}

void Button::pointerUp(const PointerEvent& e, bool inside) {
    // An id that is no longer recorded, for example after onDisable() cleared the set, ends
    // nothing, so onRelease is not sent twice.
    if (!pointers_.erase(e.pointerId)) return;
    end(inside);
}

void Button::pointerCancel(const PointerEvent& e) {
    if (!pointers_.erase(e.pointerId)) return;
    end(false);
}

// Repeated calls with the same state do nothing. Letting the key go counts as a click, as there is
// no position to be outside of.
void Button::setKeyHeld(bool on) {
    if (on == keyHeld_) return;
    if (on) {
        begin();
        keyHeld_ = true;
    } else {
        keyHeld_ = false;
        end(true);
    }
}

void Button::click() {
    if (!isInteractable()) return;
    // An id no real pointer uses, so a finger already on the button is not disturbed.
    PointerEvent e{-1000, {}};
    pointerDown(e);
    pointerUp(e, true);
}

void Button::onDisable() {
    // A held throttle must not stay held when its panel is switched off.
    if (!held()) return;
    // Cleared before the event, so listeners already see the button as up. No onClick follows.
    pointers_.clear();
    keyHeld_ = false;
    onRelease.invoke();
}

// -- Slider ------------------------------------------------------------------------------------

float Slider::clampValue(float v) const {
    // The limits may be given in reverse order, and NaN or infinity becomes the lower one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = math::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also works with reversed limits: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return math::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setValue(float v) {
    // Clamped before the comparison, so dragging on past the end of the track sends no further
    // events.
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Slider::pointerDown(const PointerEvent& e) {
    dragging_ = true;
    setFromPointer(e.position);
}

void Slider::pointerDrag(const PointerEvent& e) {
    if (dragging_) setFromPointer(e.position);
}

void Slider::setFromPointer(Vector2 p) {
    // The fill's parent is the track; without a fill the slider's own rect is.
    const UiRect* track = fillRect && fillRect->transform().parent()
                              ? fillRect->transform().parent()->object().getComponent<UiRect>()
                              : nullptr;
    if (!track) track = object().getComponent<UiRect>();
    if (!track) return;
    const Rect& r = track->screenRect();
    float t = 0.0f;
    // With y down, BottomToTop has to be flipped: on a track at y 100 with height 200, a pointer
    // at y 150 gives 1 - 50 / 200 = 0.75. A track without size gives 0.
    switch (direction) {
    case Direction::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
    case Direction::RightToLeft: t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0; break;
    case Direction::BottomToTop: t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0; break;
    case Direction::TopToBottom: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
    }
    setValue(math::lerpUnclamped(minValue, maxValue, math::clamp01(t)));
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // Anchors run upward, so TopToBottom is the reversed vertical case: at t = 0.25 the fill spans
    // 0.75 to 1 and the handle sits at 0.75.
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (fillRect) {
        if (horizontal) {
            fillRect->anchorMin = {reversed ? 1 - t : 0.0f, 0.0f};
            fillRect->anchorMax = {reversed ? 1.0f : t, 1.0f};
        } else {
            fillRect->anchorMin = {0.0f, reversed ? 1 - t : 0.0f};
            fillRect->anchorMax = {1.0f, reversed ? 1.0f : t};
        }
    }
    if (handleRect) {
        float h = reversed ? 1 - t : t;
        if (horizontal) {
            handleRect->anchorMin = {h, 0.0f};
            handleRect->anchorMax = {h, 1.0f};
        } else {
            handleRect->anchorMin = {0.0f, h};
            handleRect->anchorMax = {1.0f, h};
        }
    }
}

// -- Toggle ------------------------------------------------------------------------------------

void Toggle::start() {
    if (group) group->add(this);
    // Brings the graphic in line with the initial state without sending an event.
    setIsOnWithoutNotify(on_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    if (graphic) graphic->setEnabled(on);
}

void Toggle::setIsOn(bool on) {
    if (on == on_) return;
    setIsOnWithoutNotify(on);
    // on_ is already set here. The group switches the others off first, so their events come
    // before this toggle's own.
    if (on && group) group->notifyOn(this);
    onValueChanged.invoke(on);
}

void Toggle::pointerUp(const PointerEvent&, bool inside) {
    if (!inside || !isInteractable()) return;
    // In such a group a click cannot switch off the active toggle; setIsOn(false) still can.
    if (on_ && group && !group->allowSwitchOff) return;
    setIsOn(!on_);
}

void ToggleGroup::add(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::notifyOn(Toggle* t) {
    add(t);
    // Iterates over a copy, because setIsOn() runs listeners that may add toggles to the group.
    auto list = toggles_;
    for (auto& r : list)
        if (Toggle* o = r.get(); o && o != t && o->isOn()) o->setIsOn(false);
}

Toggle* ToggleGroup::active() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) return t;
    return nullptr;
}

// -- InputField --------------------------------------------------------------------------------

static std::string limited(std::string s, int limit) {
    if (limit <= 0) return s;
    auto cps = decodeUtf8(s);
    while (static_cast<int>(cps.size()) > limit) {
        popUtf8(s);
        cps.pop_back();
    }
    return s;
}

void InputField::setText(std::string t) {
    t = limited(std::move(t), characterLimit);
    if (t == text_) return;
    text_ = std::move(t);
    onValueChanged.invoke(text_);
}

void InputField::activate() {
    if (isInteractable()) focused_ = true;
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls deactivate() again does not trigger a
    // second onEndEdit.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::pointerUp(const PointerEvent&, bool inside) {
    if (inside) activate();
}

void InputField::takeTyping(const Input& input) {
    if (!focused_) return;
    // Edits gather in a copy, so a frame with several characters sends at most one onValueChanged.
    std::string t = text_;
    for (std::uint32_t cp : decodeUtf8(input.textThisFrame())) {
        // Control characters arrive as keys, not as text.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (characterLimit > 0 && static_cast<int>(decodeUtf8(t).size()) >= characterLimit) break;
        // Encodes the code point back to UTF-8: U+00E9 becomes 0xC3 0xA9.
        if (cp < 0x80) t += static_cast<char>(cp);
        else if (cp < 0x800) {
            t += static_cast<char>(0xC0 | (cp >> 6));
            t += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            t += static_cast<char>(0xE0 | (cp >> 12));
            t += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            t += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            t += static_cast<char>(0xF0 | (cp >> 18));
            t += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            t += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            t += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    if (input.getKeyDown(Key::Backspace)) popUtf8(t);
    // Stored before Return is handled, so onEndEdit receives the text typed in the same frame.
    setText(std::move(t));
    if (input.getKeyDown(Key::Return)) deactivate();
}

void InputField::updateVisuals() {
    if (textComponent) textComponent->text = text_;
    if (placeholder && placeholder->enabled() != text_.empty()) placeholder->setEnabled(text_.empty());
}

void InputField::onDisable() { deactivate(); }

// -- ScrollRect --------------------------------------------------------------------------------

// Window pixels per unit of the content's local position.
static Vector2 parentScale(const UiRect& r) {
    Vector3 ls = r.transform().localScale();
    Vector2 s = r.screenScale();
    // Dividing out the element's own scale leaves its parent's: screen scale 3 with local scale
    // 1.5 gives 2.
    return {ls.x != 0 ? s.x / ls.x : 1.0f, ls.y != 0 ? s.y / ls.y : 1.0f};
}

void ScrollRect::scrollBy(Vector2 delta) {
    if (!content) return;
    Vector3 p = content->transform().localPosition();
    Vector2 ps = parentScale(*content);
    if (horizontal) {
        p.x += delta.x;
        // The screen rect moves along with the local position, so clampContent() below works on
        // the new place without waiting for a layout.
        content->screen_.x += delta.x * ps.x;
    }
    if (vertical) {
        p.y += delta.y;
        content->screen_.y -= delta.y * ps.y;
    }
    content->transform().setLocalPosition(p);
    clampContent();
}

void ScrollRect::clampContent() {
    const UiRect* view = object().getComponent<UiRect>();
    // Before a layout the screen rects hold nothing to clamp against.
    if (!content || !view || !content->laidOut() || !view->laidOut()) return;
    Rect c = content->screenRect(), v = view->screenRect();
    Vector2 ps = parentScale(*content);
    if (ps.x == 0 || ps.y == 0) return;
    Vector3 p = content->transform().localPosition();
    if (vertical) {
        // With the view at y 100 and height 200, content at y -250 and height 500 ends at 250,
        // short of 300, so it moves down 50 pixels; at a parent scale of 2 that lowers p.y by 25.
        float dyPx = 0;                             // window pixels to move the content down
        if (c.height <= v.height) dyPx = v.y - c.y; // short content sits at the top
        else if (c.y > v.y) dyPx = v.y - c.y;
        else if (c.y + c.height < v.y + v.height) dyPx = (v.y + v.height) - (c.y + c.height);
        p.y -= dyPx / ps.y;
        content->screen_.y += dyPx;
    }
    if (horizontal) {
        float dxPx = 0;
        if (c.width <= v.width) dxPx = v.x - c.x;
        else if (c.x > v.x) dxPx = v.x - c.x;
        else if (c.x + c.width < v.x + v.width) dxPx = (v.x + v.width) - (c.x + c.width);
        p.x += dxPx / ps.x;
        content->screen_.x += dxPx;
    }
    content->transform().setLocalPosition(p);
}

// 1 is the top and 0 the bottom; content that fits the view reports 1. A view at y 100, height
// 200, over content at y 25, height 500, gives 1 - 75 / 300 = 0.75.
float ScrollRect::verticalNormalizedPosition() const {
    const UiRect* view = object().getComponent<UiRect>();
    if (!content || !view) return 1.0f;
    Rect c = content->screenRect(), v = view->screenRect();
    if (c.height <= v.height) return 1.0f;
    return math::clamp01(1.0f - (v.y - c.y) / (c.height - v.height));
}

} // namespace engine
