/*
 * Shows at most one interstitial per scene start and starts the in-world advertising. For the
 * first, start() notes whether an ad is loaded and GameOver() uses that note up. Without an ad
 * service nothing is shown or registered.
 */
#include "game/services/mainosnayta.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"

namespace game::adservice {

using namespace engine;

namespace {

AdService* ads(const Component& c) {
    Services* s = c.context().services;
    return s ? s->ads : nullptr;
}

} // namespace

void mainosnayta::start() {
    AdService* a = ads(*this);
    // Asked once, so an ad that finishes loading later is not shown in this scene.
    interstitial = a && a->interstitialLoaded();
}

void mainosnayta::GameOver() {
    AdService* a = ads(*this);
    // Loaded once per scene start and not again after it was shown.
    if (!interstitial || !a) return;
    // Cleared before showing, so a second GameOver() returns early.
    interstitial = false;
    a->showInterstitial(scene());
}

const MessageTable* mainosnayta::messages() const {
    static const MessageTable t = Messages<mainosnayta>().on("GameOver", &mainosnayta::GameOver).table;
    return &t;
}

void mainosalku::start() {}

void pelimainos::start() {
    if (AdService* a = ads(*this)) {
        a->initialiseInGame();
        a->registerCamera(cameraa);
    }
}

void InitializeGameAds::start() {
    // A camera set beforehand wins; the scene is searched only without one.
    if (!GameCamera) GameCamera = scene().findObjectOfType<Camera>();
    if (AdService* a = ads(*this)) {
        a->registerCamera(GameCamera);
        a->initialiseInGame();
    }
}

} // namespace game::adservice
