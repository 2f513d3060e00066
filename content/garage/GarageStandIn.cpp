/*
 * Builds a small starting scene in code: a camera, a light and a canvas of texts with one button.
 * That button calls "ridenow" on the startride component, which sits on the separate "garage"
 * object under the canvas. Return, Space and the pad's A and Start are listed on the same button,
 * so they share its one click path.
 */
#include "content/garage/GarageStandIn.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Build.hpp"
#include "game/garage/startride.hpp"

namespace content {

using namespace engine;

void buildGarageStandIn(Scene& scene) {
    SceneObject* cam = scene.createObject("Main Camera");
    cam->addComponent<Camera>()->backgroundColor = Color(0.16f, 0.18f, 0.22f);
    scene.createObject("Directional Light")->addComponent<Light>();

    SceneObject* canvas = &ui::canvas(scene)->object();
    ui::text(scene, "title", canvas, {0, 220}, {800, 80}, "wheelie", 64);
    ui::text(scene, "rideinfo", canvas, {0, 120}, {800, 40}, "", 28);
    SceneObject* garage = scene.createObject("garage", canvas);
    auto* starter = garage->addComponent<game::startride>();
    Button* ride = ui::button(scene, "ridebutton", canvas, {0, -20}, {320, 90}, "Ride", Color(0.95f, 0.55f, 0.1f));
    ride->keys = {Key::Return, Key::Space};
    ride->gamepadButtons = {GamepadButton::A, GamepadButton::Start};
    // The receiver is an object and the method a string, so "garage" and its startride must exist
    // before this line, and the string must follow any renaming of ridenow.
    ride->onClick.addCall(&starter->object(), "ridenow");
    ui::text(scene, "help", canvas, {0, -200}, {1100, 120},
             "Right/D throttle   Left/A brake   W/Up lean back   S/Down lean forward\n"
             "E/Q gears   R reset the bike   L button layout   1-5 tricks   P or Escape pause",
             22);
}

} // namespace content
