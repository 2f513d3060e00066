#pragma once
// What a widget fires: direct listeners (content code) and calls by name on scene objects,
// the way buttons are bound to behaviours' operations in the scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.hpp"

namespace engine {

// Turns a widget's own argument into the Value a by-name call receives.
inline Value toValue() { return {}; }
inline Value toValue(float v) { return Value(v); }
inline Value toValue(bool v) { return Value(v ? 1 : 0); }
inline Value toValue(const std::string& v) { return Value(v); }

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    // Calls `operation` on every behaviour of `target` with the fixed `arg`
    // (the value the scene binds, e.g. 1 for a throttle press and 0 for its release).
    void addCall(SceneObject* target, std::string operation, Value arg = {}) {
        calls_.push_back({Ref<SceneObject>(target), std::move(operation), std::move(arg), false});
    }
    // The same, passing the widget's own value (a slider's value, a toggle's state, a field's text).
    void addDynamicCall(SceneObject* target, std::string operation) {
        calls_.push_back({Ref<SceneObject>(target), std::move(operation), {}, true});
    }
    void removeAllListeners() {
        listeners_.clear();
        calls_.clear();
    }
    bool empty() const { return listeners_.empty() && calls_.empty(); }

    void invoke(Args... args) {
        // Copies: a listener may rebind this very event.
        auto listeners = listeners_;
        auto calls = calls_;
        for (auto& fn : listeners) fn(args...);
        for (auto& c : calls) {
            SceneObject* o = c.target.get();
            // A destroyed target is simply skipped, as a missing binding would be.
            if (!o) continue;
            if (c.dynamic) o->sendMessage(c.operation, toValue(args...));
            else o->sendMessage(c.operation, c.arg);
        }
    }

private:
    struct Call {
        Ref<SceneObject> target;
        std::string operation;
        Value arg;
        bool dynamic;
    };
    std::vector<Listener> listeners_;
    std::vector<Call> calls_;
};

} // namespace engine
