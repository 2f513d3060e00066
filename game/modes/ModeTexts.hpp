#pragma once
// Small look-ups the mode behaviours share: a named text, a panel moved on or off screen, a
// picture put on a light, the coin balance paid into.
#include <memory>
#include <string>
#include <string_view>

namespace engine {
struct Image;
class Scene;
class SceneObject;
class Store;
class Text;
} // namespace engine

namespace game::modes {

engine::Text* textOf(engine::SceneObject* o);
engine::Text* findText(engine::Scene& scene, std::string_view name);
// Into the text's own storage: a text rewritten each step allocates nothing once it has room.
void setText(engine::SceneObject* o, std::string_view s);
// Shows a picture on a sprite renderer or a canvas image, whichever the object has.
void showPicture(engine::SceneObject* o, const std::shared_ptr<engine::Image>& picture);
// Adds to "coins" without running past the largest balance; returns the new balance.
int payCoins(engine::Store& prefs, int amount);
// Puts a new balance on the ride's coin counter: the bike's own count, which the HUD shows, and
// the "coins" text at once.
void showCoins(engine::Scene& scene, int balance);

} // namespace game::modes
