#pragma once
// The canvas widgets a player operates: buttons, sliders, toggles, text fields and scroll lists.
// The Gui delivers pointer and key events to them; content binds their events.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiEvent.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    Vector2 position; // window pixels
};

class Selectable : public Behaviour {
public:
    bool interactable = true;
    // Tinted by state; found on the same object when left empty.
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isInteractable() const { return interactable && isLive(); }

    // -- delivered by the Gui -------------------------------------------------------------------
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    // `inside`: the pointer came up over this widget.
    virtual void pointerUp(const PointerEvent&, bool inside) {}
    // Another widget (a scroll list being dragged) took the pointer.
    virtual void pointerCancel(const PointerEvent& e) { pointerUp(e, false); }
    virtual bool held() const { return false; }
    void applyTint();
};

class Button : public Selectable {
public:
    UiEvent<> onPress;   // the first finger, mouse button or bound key goes down
    UiEvent<> onRelease; // the last one lets go
    UiEvent<> onClick;   // let go over the button (or a bound key released)
    // Holding one of these acts as holding the button, alongside any touches on it.
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepadButtons;
    // Held by the keys and button the player bound to this action, read each frame (so a
    // rebinding applies at once); `keys` and `gamepadButtons` still count alongside.
    std::optional<Action> action;

    bool held() const override { return !pointers_.empty() || keyHeld_; }
    // Clicks it as a player would: press then release over it.
    void click();

    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool inside) override;
    void pointerCancel(const PointerEvent& e) override;
    void setKeyHeld(bool on);
    void onDisable() override;

private:
    void begin();
    void end(bool click);
    std::set<int> pointers_;
    bool keyHeld_ = false;
};

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    float minValue = 0.0f, maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    // Resized to the value each layout; its parent's rect is the track the pointer moves along.
    UiRect* fillRect = nullptr;
    UiRect* handleRect = nullptr;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    // Clamped (and rounded with wholeNumbers); fires onValueChanged when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);

    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent&, bool) override { dragging_ = false; }
    bool held() const override { return dragging_; }
    // Moves the fill and handle anchors to the value; the Gui calls it before laying them out.
    void updateVisuals();

private:
    float clampValue(float v) const;
    void setFromPointer(Vector2 p);
    float value_ = 0.0f;
    bool dragging_ = false;
};

class ToggleGroup;

class Toggle : public Selectable {
public:
    // Shown while on (its behaviour is enabled and disabled).
    Graphic* graphic = nullptr;
    ToggleGroup* group = nullptr;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void pointerUp(const PointerEvent&, bool inside) override;
    void start() override;

private:
    bool on_ = false;
};

// At most one of its toggles is on; with allowSwitchOff false, clicking the one that is on keeps it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void notifyOn(Toggle* t);
    void add(Toggle* t);
    Toggle* active() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

// A line of keyboard entry. Clicking it focuses it; typing appends, Backspace deletes, Return
// (or a click elsewhere) ends the edit.
class InputField : public Selectable {
public:
    Text* textComponent = nullptr;  // shows `text`
    Graphic* placeholder = nullptr; // shown while empty
    int characterLimit = 0;         // code points; 0 = none
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string t);
    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();

    void pointerUp(const PointerEvent&, bool inside) override;
    // Takes this frame's typing; the Gui calls it while focused.
    void takeTyping(const Input& input);
    void updateVisuals();
    void onDisable() override;

private:
    std::string text_;
    bool focused_ = false;
};

// A clipped window onto a taller (or wider) content element, dragged or scrolled with the wheel.
class ScrollRect : public Behaviour {
public:
    UiRect* content = nullptr;
    bool vertical = true, horizontal = false;
    float scrollSensitivity = 40.0f; // reference pixels per wheel notch
    float dragThreshold = 10.0f;     // window pixels before a press becomes a drag

    // Moves the content by `delta` reference pixels (y up), kept within its bounds.
    void scrollBy(Vector2 delta);
    // 1 at the top, 0 at the bottom (as the last layout saw it).
    float verticalNormalizedPosition() const;
    void clampContent();
};

} // namespace engine
