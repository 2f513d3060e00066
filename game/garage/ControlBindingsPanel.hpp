#pragma once
// The controls panel: every action with its key and its pad button. A click on either starts
// "press the new key" (Escape gives up); the new binding is stored at once, and a clash with
// another action is named under the table until one of the two changes. It also holds the two
// display settings that go with fitting the game to the player: the colour-blind-safe HUD
// palette and the text size.
#include <array>
#include <string>

#include "engine/input/Bindings.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class ControlBindingsPanel : public engine::Behaviour {
public:
    // Set by the content that builds the panel, one per action.
    std::array<engine::Ref<engine::Text>, engine::kActionCount> keyTexts, padTexts;
    engine::Ref<engine::Text> notice, paletteText, textScaleText, title, pageText;
    // The table's pages, one a group of actions; the one shown is active, the others not.
    static constexpr int kPageCount = 2;
    static constexpr std::array<engine::ActionGroup, kPageCount> kPages{engine::ActionGroup::Motorbike,
                                                                        engine::ActionGroup::Bicycle};
    std::array<engine::SceneObject*, kPageCount> pages{};

    // The text sizes the size button steps through, in percent.
    static constexpr std::array<int, 5> kTextScales{100, 125, 150, 175, 200};

    void start() override;
    void update() override;
    void onDisable() override;

    void capturekey(int action);
    void capturepad(int action);
    void resetcontrols();
    void togglepalette();
    void nexttextscale();
    // Shows the next page of the table (motorbike, bicycle, motorbike, ...).
    void nextpage();
    int page() const { return page_; }

    // The action waiting for its new key or button, or -1.
    int capturing() const { return action_; }
    bool capturingPad() const { return pad_; }
    const engine::MessageTable* messages() const override;

private:
    void begin(int action, bool pad);
    void finish(const std::string& message);
    void refresh();
    int action_ = -1;
    bool pad_ = false;
    bool armed_ = false; // the press that started the capture is not the new key
    bool releaseMenuKeys_ = false;
    int page_ = 0;
    std::string message_;
};

} // namespace game
