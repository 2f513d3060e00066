#pragma once
// Where everything of the garage is: the room and the turntable in world metres, and every
// panel, anchor and button of its canvas in reference pixels (1280x720, from the centre, y up).
#include "engine/core/Color.hpp"
#include "engine/core/Vector.hpp"

namespace content::garage {

struct Place {
    engine::Vector2 pos, size;
};

struct RoomLayout {
    engine::Vector3 pivot{0.13f, -4.429f, 40.31f};   // "camerapivot": the camera looks at it
    engine::Vector3 cameraOffset{0.0f, 0.5f, -4.4f}; // the camera, from the pivot
    float cameraPitch = 6;
    float fieldOfView = 38;
    engine::Vector3 renderplace{0.13f, -5.03f, 40.31f}; // top of the turntable's plate
    float floorY = -5.15f;
    float turntableRadius = 1.45f;
    float backWallZ = 45.0f;
    float sideWallX = 6.5f;
    float ceilingY = 0.2f;
};

struct CanvasLayout {
    // Top bar.
    Place coinsLabel{{-592, 330}, {76, 40}}; // ends short of the number, even at 200 % text
    Place coins{{-445, 330}, {200, 40}};
    Place shopbutton{{-320, 330}, {44, 40}};
    Place nametext{{-55, 330}, {270, 40}}; // clear of the Gas button at its left
    Place namebutton{{190, 330}, {120, 40}};
    Place settingsbutton{{340, 330}, {130, 40}};
    Place primarybackbutton{{560, 330}, {130, 44}};
    Place primarybackbutton2{{460, 330}, {56, 44}};

    // Home screen.
    Place mainmenu{{-495, 0}, {250, 560}};
    float menuTop = 240, menuStep = 48;
    engine::Vector2 menuButton{220, 43};
    Place globalname{{0, -170}, {560, 50}};
    // Clear of the side panels, so none of them cuts an arrow in half.
    Place previousbike{{-250, -20}, {70, 90}};
    Place nextbike{{250, -20}, {70, 90}};
    Place unlockplace{{0, -255}, {10, 10}};
    Place selectglobalmopo{{0, 0}, {430, 84}};
    Place mopoinfopaikka{{480, 30}, {10, 10}};
    Place mopoinfomenu{{0, 0}, {280, 440}};
    float barTop = 128, barStep = 46;
    Place dailystats{{0, -330}, {700, 30}};

    // Anchors the panels open at.
    Place menuparent{{-455, 0}, {10, 10}};
    // The option row covers the key hint under it whole, and stops short of the bike's name.
    Place menuparent2{{0, -290}, {10, 10}};
    Place menuparent3{{-420, 0}, {10, 10}};
    Place menuparent5{{-495, 0}, {10, 10}};
    Place menuparent5b{{-495, 0}, {10, 10}};

    // Panels.
    Place kustompohja{{0, 0}, {250, 560}};
    Place statspohja{{0, 0}, {250, 560}};
    Place partsmenu{{0, 0}, {330, 610}};
    Place partsmenu2{{0, 0}, {720, 150}};
    // As tall as the home menu it opens over, so none of that shows round it.
    Place upgradeskehys{{0, 0}, {420, 560}};
    Place full{{0, -30}, {1280, 660}};
    // Between the menu and the bike's performance panel, and under the chase banner.
    Place window{{0, -8}, {680, 520}};
    Place dialog{{0, 0}, {620, 320}};
    Place sellmenu{{0, 0}, {560, 320}};

    // Colours.
    // Opaque: a window over another must not show the one below through it.
    engine::Color panel{0.07f, 0.08f, 0.11f, 1.0f};
    engine::Color shade{0, 0, 0, 0.6f}; // over what lies below the top window
    engine::Color card{0.13f, 0.15f, 0.2f, 1.0f};
    engine::Color button{0.24f, 0.28f, 0.36f, 1.0f};
    engine::Color accent = engine::Color::rgb8(245, 150, 30);
    engine::Color go = engine::Color::rgb8(70, 185, 95);
    engine::Color back = engine::Color::rgb8(120, 128, 145);
    engine::Color danger = engine::Color::rgb8(210, 70, 60);
    engine::Color coin = engine::Color::rgb8(255, 214, 64);
    engine::Color bar = engine::Color::rgb8(80, 170, 240);
};

// The paint shop's panel "paintmenu", in its own pixels (centre origin).
struct PaintLayout {
    Place panel{{0, 0}, {330, 610}};
    float titleY = 272;
    // The six area buttons, two rows of three.
    engine::Vector2 areaButton{98, 40};
    float areaTop = 220, areaStep = 46, areaColumn = 104;
    // Child 0 (the sliders) and child 1 (the body's note) share one place.
    Place mixer{{0, 62}, {300, 150}};
    float sliderTop = 45, sliderStep = 45;
    engine::Vector2 slider{190, 22};
    float sliderX = 38, sliderLabelX = -112;
    Place stock{{0, -40}, {200, 42}};
    // The special paints: swatches in two rows of three.
    engine::Vector2 swatch{90, 40};
    float swatchTop = -100, swatchStep = 48, swatchColumn = 100;
    Place save{{-75, -255}, {130, 52}};
    Place back{{75, -255}, {130, 52}};
};

// The settings panel "settingsmenu": one column of switch buttons.
struct SettingsLayout {
    Place panel{{0, -26}, {620, 560}}; // under the chase banner, over the key hint
    float top = 190, step = 62;
    engine::Vector2 button{300, 52};
    float leftX = -155, rightX = 155;
    Place back{{0, -235}, {150, 50}};
};

// The rider menu "drivermenu": helmet buttons in rows of three.
struct RiderLayout {
    Place panel{{0, 0}, {330, 610}};
    engine::Vector2 helmetButton{90, 90};
    float top = 170, step = 100, column = 100;
};

// The gas refill panel and the expert switch.
struct OffersLayout {
    Place coinoffers{{0, 0}, {620, 320}};
    Place expert{{0, 0}, {300, 44}};
};

// The sponsor-reel offers and the service panels round them.
struct VideoLayout {
    float offerFont = 17;
    // Home screen, under the performance panel: the 30k offer and the test drive's place.
    Place garagebutton{{410, -258}, {135, 116}};
    Place garageadsplace2{{551, -258}, {135, 116}};
    // In the gas panel "coinoffers": the row between its text and its buttons.
    Place refillwindow{{0, -20}, {600, 44}};
    Place refillvideo{{-150, 0}, {200, 42}};
    Place refillgives{{110, 0}, {300, 30}};
    Place refillnotice{{0, -112}, {560, 26}};
    // In the coin shop: the bonus bike's card left of the shop's OK.
    Place bonustitle{{-130, -66}, {320, 22}};
    Place bonusbike{{-130, -112}, {300, 70}};
    engine::Vector2 shopOk{170, -110};
    // Over the turntable, once.
    Place rate{{0, 40}, {620, 180}};
    // Under the home menu.
    Place coinreward{{-495, -318}, {250, 48}};
    Place coinrewardText{{-72, 0}, {100, 40}};
    Place coinrewardShow{{40, 0}, {90, 40}};
    Place coinrewardClose{{104, 0}, {34, 40}};
    // In the settings, on the Back's row: every other row is full.
    Place moregames{{190, -235}, {200, 46}};
    Place sponsorCards{{-190, -235}, {200, 46}}; // the sponsor card after a crash, on or off
};

// The ride's developer panel of wheel-friction sliders.
struct FrictionLayout {
    Place panel{{470, -20}, {320, 200}};
    float top = 60, step = 40;
    engine::Vector2 slider{140, 18};
};

inline const RoomLayout kRoom;
inline const CanvasLayout kCanvas;
inline const PaintLayout kPaint;
inline const SettingsLayout kSettings;
inline const RiderLayout kRider;
inline const OffersLayout kOffers;
inline const VideoLayout kVideos;
inline const FrictionLayout kFriction;

} // namespace content::garage
