#pragma once
// Small look-ups the garage behaviours share: scene objects by name, their texts, buttons and
// bars. A missing object leaves the step without effect, as everywhere in the game.
#include <string>
#include <string_view>

#include "engine/core/Vector.hpp"

namespace engine {
class Scene;
class SceneObject;
class Store;
} // namespace engine

namespace game::garageui {

// Off-screen spots a closed panel is parked at.
inline constexpr engine::Vector3 kH{9990, 150, 0};
inline constexpr engine::Vector3 kH0{9990, 0, 0};
inline constexpr engine::Vector3 kF{99990, 150, 0};
inline constexpr engine::Vector3 kF0{99990, 0, 0};

// The Text on the object or, for a button, on its label; false when there is none.
bool setText(engine::Scene& s, std::string_view name, const std::string& text);
bool setText(engine::SceneObject* o, const std::string& text);
std::string textOf(engine::Scene& s, std::string_view name);
bool setClickable(engine::Scene& s, std::string_view name, bool on);
bool setClickable(engine::SceneObject* o, bool on);
bool clickable(engine::Scene& s, std::string_view name);
bool moveLocal(engine::Scene& s, std::string_view name, engine::Vector3 at);
// A stat bar: its slider's value and its number.
void setBar(engine::Scene& s, std::string_view name, float value);
// The coin counter of the garage, as coin text.
void showCoins(engine::Scene& s, engine::Store& prefs);
// The `mopo` of the bike display on "renderplace"; 0 without one.
int bikeOnShow(engine::Scene& s);
// Stores the bike a ride from the garage takes as "mopo" and returns it: the bike on show when
// the player owns it; otherwise the chosen bike goes back on the turntable first, so that the
// base values stored for the ride are its own.
int storeRideBike(engine::Scene& s, engine::Store& prefs);
// Plays one of the `sound1` clips by its operation name ("soitabuttonpush", "soitaosto", ...).
void sound(engine::Scene& s, std::string_view operation);
// Why the coin shop opens; its text says so, and only a failed try says "not enough".
enum class ShopReason {
    ShortOfCoins, // a purchase that cannot be paid
    TopLevel,     // an upgrade's plus at level 10
    Visit,        // the player opened it
};
// What the coin shop's text says for `reason` with a balance of `coins`.
std::string shopText(ShopReason reason, int coins);
// Opens the coin shop over everything, as a purchase that cannot be paid does.
void openCoinShop(engine::Scene& s, ShopReason reason = ShopReason::ShortOfCoins);

} // namespace game::garageui
