#pragma once
// Everything the ride's HUD shows of the bike: the coin, metre, combo, time and target lines,
// the speed and angle bars, the trick buttons and the hints. BikeControl owns one and tells it
// what happened; only this class touches the UI's types, so the bike's physics and scoring code
// can be read (and tested) without them. The HUD objects themselves stay in BikeControl's public
// fields, where the scenes and the modes find and replace them.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Color.hpp"
#include "engine/scene/Component.hpp"
#include "game/bike/HudPalette.hpp"

namespace engine {
class SceneObject;
class Text;
class UiImage;
} // namespace engine

namespace game {

class BikeControl;
struct LevelTarget;
struct RideTotals;

class BikeHud {
public:
    explicit BikeHud(BikeControl& bike) : bike_(bike) {}
    BikeHud(const BikeHud&) = delete;
    BikeHud& operator=(const BikeHud&) = delete;

    // Finds the HUD's objects in the bike's scene, into the bike's public fields and our own.
    void find();
    // The bars' ranges for a bike of top speed `topSpeed` km/h.
    void setRanges(float topSpeed);

    void showCoins();
    // Whole metres and " M" in the wheelie text.
    void showMetres(float metres);
    void clearCurrentWheelie();
    void showCombo();
    void showTimeLeft(float seconds);
    void hideTimeLeft();
    // The target line for `key` (what the line shows of the ride); rebuilt only when it changes.
    void showTarget(const LevelTarget& target, const RideTotals& totals, long long key);
    // The wheelie hint and the "Too much speed to wheelie" text while the bike is too fast to lift.
    void showTooFast(bool tooFast);
    void clearLanding();
    // A text of the menus, by the name of its object.
    void setMenuText(std::string_view object, std::string_view text);

    void updateAngleBar();
    void angleBarColour();
    void updateSpeedBar();

    void showTrickButtons(bool shown);
    void trickButtonsIdle();
    void trickButtonsMissed();

private:
    // A HUD text written only when what it shows changes, so the riding steps build no strings
    // once the ride has settled.
    struct Line {
        Line() { line.reserve(kRoom); }
        // Every HUD line fits; the texts get the same room, so a longer number grows nothing.
        static constexpr size_t kRoom = 64;
        long long key = 0;
        bool valid = false;
        std::string line;
        // True when the caller must rebuild `line` for `newKey` (and then call put).
        bool stale(const engine::Text* t, long long newKey) const;
        void put(engine::Text* t, long long newKey);
    };

    void barState(engine::UiImage* fill, engine::Text* label, bool atLimit);
    void colourTrickButtons(const engine::Color& c);

    BikeControl& bike_;
    Line coinsLine_, metresLine_, comboLine_, timeLine_, targetLine_;
    std::array<engine::Ref<engine::SceneObject>, 5> trickButtons_;
    std::array<engine::Ref<engine::UiImage>, 5> trickImages_;
    engine::Ref<engine::UiImage> speedFill_;
    // The state colours of the bars and trick buttons, and the bars' "LIMIT" words.
    const HudPalette* palette_ = &HudPalette::standard();
    engine::Ref<engine::Text> speedLimit_, angleLimit_, wheelieHint_;
};

} // namespace game
