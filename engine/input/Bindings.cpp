/*
 * Maps game actions to up to two keys and two gamepad buttons each, and answers from an Input
 * whether an action is active. A table indexed by action starts from the defaults for a pad style,
 * takes saved choices over it in load, changes through bindKey and bindButton, and goes back to
 * the Store in save. The flag padTouched_ links these steps: while it is unset, the buttons follow
 * the pad style and are not saved. Clashes are reported to the caller and never resolved here.
 */
#include "engine/input/Bindings.hpp"

#include <algorithm>
#include <utility>

#include "engine/input/Input.hpp"
#include "engine/store/Store.hpp"

namespace engine {

namespace {

// The group defaults to Motorbike, so table rows that give only an id and a label belong there.
struct ActionInfo {
    std::string_view id, label;
    ActionGroup group = ActionGroup::Motorbike;
};
constexpr ActionGroup kCycle = ActionGroup::Bicycle;
// Looked up by the numeric value of Action, so the rows must stay in the enum's order. A row out
// of place would give an action another one's label, group and store key. The ids are part of the
// saved keys; changing one orphans what players have stored under it.
constexpr ActionInfo kActions[kActionCount] = {
    {"throttle", "throttle"},
    {"brake", "brake"},
    {"leanback", "lean back"},
    {"leanforward", "lean forward"},
    {"gearup", "gear up"},
    {"geardown", "gear down"},
    {"reset", "reset"},
    {"layout", "layout"},
    {"trick1", "trick 1"},
    {"trick2", "trick 2"},
    {"trick3", "trick 3"},
    {"trick4", "trick 4"},
    {"trick5", "trick 5"},
    {"backfire", "backfire"},
    {"pause", "pause"},
    {"screenshot", "screenshot", ActionGroup::Everywhere},
    // The bicycle's ids name the bicycle where the motorbike has an action of the same word, so
    // the store's keys and the panel's rows stay apart.
    {"pedal", "pedal", kCycle},
    {"sprint", "sprint", kCycle},
    {"steerleft", "steer left", kCycle},
    {"steerright", "steer right", kCycle},
    {"cyclebrake", "brake", kCycle},
    {"wheelie", "wheelie", kCycle},
    {"jump", "jump", kCycle},
    {"upright", "upright", kCycle},
    {"sideview", "side view", kCycle},
    {"cyclepause", "pause", kCycle},
    {"garage", "garage", kCycle},
    {"hop", "hop", kCycle},
    {"flip", "back flip", kCycle},
    {"turn180", "turn 180", kCycle},
    {"hopright", "hop right", kCycle},
    {"hold", "hold", kCycle},
    {"manual", "manual", kCycle},
};

// Two actions can clash only if they share a group or one of them applies everywhere. By default
// the Right key serves both Throttle and SteerRight, which is no conflict because their groups
// differ.
bool meet(Action a, Action b) {
    ActionGroup x = actionGroup(a), y = actionGroup(b);
    return x == y || x == ActionGroup::Everywhere || y == ActionGroup::Everywhere;
}

// The game's own names, apart from anything a store of another game may hold.
constexpr std::string_view kPrefix = "controls.";

// Joins prefix, id and slot name, for instance "controls.throttle.key". load, save and forget must
// all build their keys here to reach the same entries.
std::string storeKey(Action a, std::string_view part) {
    return std::string(kPrefix) + std::string(actionId(a)) + "." + std::string(part);
}

// Exchanges A with B and X with Y and leaves other buttons alone; applying it twice restores the
// original.
GamepadButton nintendoSwap(GamepadButton b) {
    switch (b) {
    case GamepadButton::A: return GamepadButton::B;
    case GamepadButton::B: return GamepadButton::A;
    case GamepadButton::X: return GamepadButton::Y;
    case GamepadButton::Y: return GamepadButton::X;
    default: return b;
    }
}

// Compares both slots of x with both of y, so a main key also clashes with the other action's
// alternative. None is skipped, or any two actions with an empty slot would clash.
bool sameKey(const Binding& x, const Binding& y) {
    auto has = [](const Binding& b, Key k) { return k != Key::None && (b.key == k || b.alt == k); };
    return has(y, x.key) || has(y, x.alt);
}

bool samePad(const Binding& x, const Binding& y) {
    auto has = [](const Binding& b, const std::optional<GamepadButton>& g) {
        // The leading test is needed because two empty optionals compare equal.
        return g && (b.button == g || b.altButton == g);
    };
    return has(y, x.button) || has(y, x.altButton);
}

} // namespace

// The index is not range checked here or in the two lookups below, so the value must be a real
// action below kActionCount.
std::string_view actionId(Action a) { return kActions[static_cast<int>(a)].id; }
std::string_view actionLabel(Action a) { return kActions[static_cast<int>(a)].label; }
ActionGroup actionGroup(Action a) { return kActions[static_cast<int>(a)].group; }

std::string_view groupLabel(ActionGroup g) {
    switch (g) {
    case ActionGroup::Bicycle: return "bicycle";
    case ActionGroup::Everywhere: return "everywhere";
    default: return "motorbike";
    }
}

// Actions that apply everywhere are listed with the motorbike's, so each action appears under just
// one of the two vehicles. Asking for Everywhere returns those alone. The order is that of the
// table.
std::vector<Action> actionsOf(ActionGroup g) {
    std::vector<Action> out;
    for (int i = 0; i < kActionCount; ++i) {
        ActionGroup own = actionGroup(static_cast<Action>(i));
        if (own == g || (g == ActionGroup::Motorbike && own == ActionGroup::Everywhere))
            out.push_back(static_cast<Action>(i));
    }
    return out;
}

// Names that differ by pad style are tried first; whatever they leave falls through to the shared
// names and finally to buttonName. So LeftStick is "L3" on PlayStation and "Left stick" on the
// others.
std::string buttonLabel(GamepadButton b, PadStyle style) {
    using G = GamepadButton;
    if (style == PadStyle::PlayStation) {
        switch (b) {
        case G::A: return "Cross";
        case G::B: return "Circle";
        case G::X: return "Square";
        case G::Y: return "Triangle";
        case G::Back: return "Share";
        case G::Start: return "Options";
        case G::LeftShoulder: return "L1";
        case G::RightShoulder: return "R1";
        case G::LeftStick: return "L3";
        case G::RightStick: return "R3";
        case G::Guide: return "PS";
        default: break;
        }
    } else if (style == PadStyle::Nintendo) {
        switch (b) {
        case G::Back: return "-";
        case G::Start: return "+";
        case G::LeftShoulder: return "L";
        case G::RightShoulder: return "R";
        case G::Guide: return "Home";
        default: break;
        }
    } else {
        switch (b) {
        case G::LeftShoulder: return "LB";
        case G::RightShoulder: return "RB";
        case G::Back: return "View";
        case G::Start: return "Menu";
        default: break;
        }
    }
    switch (b) {
    case G::DpadUp: return "D-pad up";
    case G::DpadDown: return "D-pad down";
    case G::DpadLeft: return "D-pad left";
    case G::DpadRight: return "D-pad right";
    case G::LeftStick: return "Left stick";
    case G::RightStick: return "Right stick";
    default: return std::string(buttonName(b));
    }
}

Bindings Bindings::defaults(PadStyle style) {
    using K = Key;
    using G = GamepadButton;
    Bindings d{Empty{}};
    d.style_ = style;
    auto set = [&](Action a, Key k, Key alt, std::optional<G> b, std::optional<G> b2 = std::nullopt) {
        // The list below is written for one face-button layout and converted on the way in:
        // Throttle's second button A is stored as B for Nintendo, and Brake's B as A. Shoulders,
        // sticks and d-pad pass through unchanged.
        if (b && style == PadStyle::Nintendo) b = nintendoSwap(*b);
        if (b2 && style == PadStyle::Nintendo) b2 = nintendoSwap(*b2);
        d.table_[static_cast<int>(a)] = {k, alt, b, b2};
    };
    // On the pad the left stick leans and the d-pad is the trick panel.
    set(Action::Throttle, K::Right, K::D, G::RightShoulder, G::A);
    set(Action::Brake, K::Left, K::A, G::LeftShoulder, G::B);
    set(Action::LeanBack, K::Up, K::W, std::nullopt);
    set(Action::LeanForward, K::Down, K::S, std::nullopt);
    set(Action::GearUp, K::E, K::None, G::Y);
    set(Action::GearDown, K::Q, K::None, G::X);
    set(Action::Reset, K::R, K::None, G::Back);
    set(Action::Layout, K::L, K::None, std::nullopt);
    set(Action::Trick1, K::Num1, K::None, G::DpadLeft);
    set(Action::Trick2, K::Num2, K::None, G::DpadUp);
    set(Action::Trick3, K::Num3, K::None, G::DpadRight);
    set(Action::Trick4, K::Num4, K::None, G::DpadDown);
    set(Action::Trick5, K::Num5, K::None, G::RightStick);
    set(Action::Backfire, K::F, K::None, G::LeftStick);
    set(Action::Pause, K::P, K::Escape, G::Start);
    set(Action::Screenshot, K::F12, K::None, std::nullopt);
    // The bicycle: the right trigger pedals and the left stick steers beside these, as the
    // left stick leans the motorbike; A and D are taken by stunts, so it steers on the arrows.
    set(Action::Pedal, K::W, K::Up, std::nullopt);
    set(Action::Sprint, K::LeftShift, K::RightShift, std::nullopt);
    set(Action::SteerLeft, K::Left, K::None, std::nullopt);
    set(Action::SteerRight, K::Right, K::None, std::nullopt);
    set(Action::CycleBrake, K::S, K::Down, G::B);
    set(Action::Wheelie, K::Q, K::None, G::LeftShoulder);
    set(Action::Jump, K::J, K::None, G::RightShoulder);
    set(Action::Upright, K::R, K::None, G::Back);
    set(Action::SideView, K::V, K::None, G::RightStick);
    set(Action::CyclePause, K::P, K::None, std::nullopt);
    set(Action::Garage, K::Escape, K::None, G::Start);
    set(Action::StuntHop, K::Space, K::None, G::A);
    set(Action::StuntFlip, K::N, K::None, G::X);
    set(Action::StuntTurn, K::M, K::None, G::Y);
    set(Action::StuntHopRight, K::B, K::None, G::DpadRight);
    set(Action::StuntHold, K::D, K::None, G::DpadDown);
    set(Action::StuntManual, K::C, K::None, G::DpadUp);
    return d;
}

// One active slot out of the four is enough. The group is not considered, so with the default
// Right key down both Throttle and SteerRight report true; the caller has to ask only for actions
// of the vehicle in use.
bool Bindings::held(const Input& in, Action a) const {
    const Binding& b = (*this)[a];
    return (b.key != Key::None && in.getKey(b.key)) || (b.alt != Key::None && in.getKey(b.alt)) ||
           (b.button && in.getButton(*b.button)) || (b.altButton && in.getButton(*b.altButton));
}

// Same slots as held, but through the Down queries of Input, which decide what counts as a fresh
// press. Empty slots are skipped before Input is asked.
bool Bindings::pressed(const Input& in, Action a) const {
    const Binding& b = (*this)[a];
    return (b.key != Key::None && in.getKeyDown(b.key)) || (b.alt != Key::None && in.getKeyDown(b.alt)) ||
           (b.button && in.getButtonDown(*b.button)) || (b.altButton && in.getButtonDown(*b.altButton));
}

// Returns zero to two entries with the main key first; empty slots are left out, so callers need
// not test for None.
std::vector<Key> Bindings::keys(Action a) const {
    std::vector<Key> out;
    const Binding& b = (*this)[a];
    if (b.key != Key::None) out.push_back(b.key);
    if (b.alt != Key::None) out.push_back(b.alt);
    return out;
}

std::vector<GamepadButton> Bindings::buttons(Action a) const {
    const Binding& b = (*this)[a];
    std::vector<GamepadButton> out;
    if (b.button) out.push_back(*b.button);
    if (b.altButton) out.push_back(*b.altButton);
    return out;
}

// Replaces both key slots, dropping the alternative. The new key takes effect even if it clashes:
// the returned actions keep their bindings and the caller decides what to do. Passing None unbinds
// the action and reports nothing.
std::vector<Action> Bindings::bindKey(Action a, Key k) {
    Binding& b = table_[static_cast<int>(a)];
    b.key = k;
    b.alt = Key::None;
    std::vector<Action> clashes;
    if (k == Key::None) return clashes;
    for (int i = 0; i < kActionCount; ++i)
        if (i != static_cast<int>(a) && meet(a, static_cast<Action>(i)) && sameKey(b, table_[i]))
            clashes.push_back(static_cast<Action>(i));
    return clashes;
}

std::vector<Action> Bindings::bindButton(Action a, GamepadButton button) {
    table_[static_cast<int>(a)].button = button;
    table_[static_cast<int>(a)].altButton.reset();
    // From here on setPadStyle leaves the buttons of all actions alone and save writes them out.
    padTouched_ = true;
    std::vector<Action> clashes;
    for (int i = 0; i < kActionCount; ++i)
        if (i != static_cast<int>(a) && meet(a, static_cast<Action>(i)) &&
            samePad(table_[static_cast<int>(a)], table_[i]))
            clashes.push_back(static_cast<Action>(i));
    return clashes;
}

// Starting j after i visits each pair once, with the lower action in a. A pair sharing both a key
// and a button appears twice, first with false for the keys, then with true for the pad.
std::vector<BindingConflict> Bindings::conflicts() const {
    std::vector<BindingConflict> out;
    for (int i = 0; i < kActionCount; ++i)
        for (int j = i + 1; j < kActionCount; ++j) {
            Action a = static_cast<Action>(i), b = static_cast<Action>(j);
            if (!meet(a, b)) continue;
            if (sameKey(table_[i], table_[j])) out.push_back({a, b, false});
            if (samePad(table_[i], table_[j])) out.push_back({a, b, true});
        }
    return out;
}

// Rebuilds the full list of pairs on each call; to mark many actions, call conflicts once and
// search that.
bool Bindings::conflicted(Action a) const {
    for (const BindingConflict& c : conflicts())
        if (c.a == a || c.b == a) return true;
    return false;
}

void Bindings::setPadStyle(PadStyle style) {
    if (style == style_) return;
    // Buttons the player has chosen survive a change of pad. Otherwise both button slots are taken
    // from the new style's defaults, while the keys, which may have been rebound, stay as they
    // are.
    if (!padTouched_) {
        Bindings d = defaults(style);
        for (int i = 0; i < kActionCount; ++i) {
            table_[i].button = d.table_[i].button;
            table_[i].altButton = d.table_[i].altButton;
        }
    }
    style_ = style;
}

// Lays stored choices over the current table, slot by slot. An entry missing from the store leaves
// its slot alone, so actions without saved data keep their present binding.
void Bindings::load(const Store& store) {
    for (int i = 0; i < kActionCount; ++i) {
        Action a = static_cast<Action>(i);
        Binding& b = table_[i];
        // Pairs each slot name with a pointer to its field, so one loop body handles both keys.
        for (auto [part, slot] : {std::pair<std::string_view, Key*>{"key", &b.key}, {"alt", &b.alt}}) {
            std::string k = storeKey(a, part);
            if (!store.hasKey(k)) continue;
            std::string name = store.getString(k);
            Key key = keyFromName(name);
            // An empty name clears the slot on purpose, whereas a non-empty name that yields None
            // is ignored and the existing key stays.
            if (key != Key::None || name.empty()) *slot = key;
        }
        std::string padKey = storeKey(a, "pad");
        if (store.hasKey(padKey)) {
            std::string name = store.getString(padKey);
            GamepadButton g;
            // An empty string is a stored choice too: it records a button that was removed, so it
            // counts as touched.
            if (name.empty()) {
                b.button.reset();
                padTouched_ = true;
            } else if (buttonFromName(name, g)) {
                b.button = g;
                padTouched_ = true;
            }
        }
        // padTouched_ is not set here; save writes this entry only together with "pad", which sets
        // the flag above when its name is accepted.
        std::string pad2Key = storeKey(a, "pad2");
        if (store.hasKey(pad2Key)) {
            std::string name = store.getString(pad2Key);
            GamepadButton g;
            if (name.empty()) b.altButton.reset();
            else if (buttonFromName(name, g)) b.altButton = g;
        }
    }
}

void Bindings::save(Store& store) const {
    for (int i = 0; i < kActionCount; ++i) {
        Action a = static_cast<Action>(i);
        const Binding& b = table_[i];
        store.setString(storeKey(a, "key"), keyName(b.key));
        store.setString(storeKey(a, "alt"), keyName(b.alt));
        // Writing untouched defaults would make the next load mark them as chosen and stop them
        // following the pad style. Empty slots are written as "", which load reads as cleared.
        if (padTouched_) {
            store.setString(storeKey(a, "pad"), b.button ? buttonName(*b.button) : "");
            store.setString(storeKey(a, "pad2"), b.altButton ? buttonName(*b.altButton) : "");
        }
    }
}

// Deletes the stored entries only; the bindings in memory keep their values until they are
// replaced. The four part names must match those used by load and save.
void Bindings::forget(Store& store) {
    for (int i = 0; i < kActionCount; ++i)
        for (std::string_view part : {"key", "alt", "pad", "pad2"})
            store.deleteKey(storeKey(static_cast<Action>(i), part));
}

// Compares the slots alone. Two objects with different pad styles, or of which only one has
// touched buttons, are equal if their tables agree.
bool Bindings::operator==(const Bindings& o) const {
    for (int i = 0; i < kActionCount; ++i) {
        const Binding &x = table_[i], &y = o.table_[i];
        if (x.key != y.key || x.alt != y.alt || x.button != y.button || x.altButton != y.altButton) return false;
    }
    return true;
}

} // namespace engine
