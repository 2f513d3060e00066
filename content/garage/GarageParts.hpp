#pragma once
// The pieces the garage scene is built from.
#include "content/garage/GarageLayout.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::garage {

// The room, the turntable, the camera on its pivot and the light.
void buildRoom(engine::Scene& scene);
// The canvas with every panel; returns it.
engine::SceneObject* buildGarageCanvas(engine::Scene& scene, engine::SceneObject* renderplace,
                                       engine::SceneObject* garage);

// "paintmenu" with "savepaintbutton" (the paint shop) under `canvas`.
engine::SceneObject* buildPaintMenu(engine::Scene& scene, engine::SceneObject* canvas);
// "drivermenu" with the helmet buttons and "savehelmetbutton".
engine::SceneObject* buildRiderMenu(engine::Scene& scene, engine::SceneObject* canvas);

// The gas refill panel "coinoffers" with its top-bar button, the link panel, and in
// `settingsMenu` the social-page gift and the expert-mode switch.
void buildOffers(engine::Scene& scene, engine::SceneObject* canvas, engine::SceneObject* settingsMenu);

// The home screen's sponsor-reel offers and the coin-reward note; with the home screen, so
// every window covers them.
void buildHomeOffers(engine::Scene& scene, engine::SceneObject* canvas);
// The other sponsor-reel offers (gas panel, coin shop), "levelloader" with its loading screen,
// the rating prompt, and in the settings "More games" and the sponsor-card switch. After the
// other panels, so it finds them.
void buildVideoOffers(engine::Scene& scene, engine::SceneObject* canvas);

// "myachwindow" with the 54 achievements under "Viewportachi"; returns the list (`contentachi`).
engine::SceneObject* buildAchievementsWindow(engine::Scene& scene, engine::SceneObject* canvas);
// "rankingwindow" with `rankingoma`, its four board buttons and the 50 rows.
engine::SceneObject* buildRankingWindow(engine::Scene& scene, engine::SceneObject* canvas);
engine::SceneObject* buildRankingLoading(engine::Scene& scene);
// "colorshop", the older priced colour picker, with "paintcolors".
engine::SceneObject* buildColourShop(engine::Scene& scene, engine::SceneObject* canvas);
// The chase banner of the garage's first visits (`chaseobj` of the daily turnover).
engine::SceneObject* buildChaseBanner(engine::Scene& scene);

} // namespace content::garage
