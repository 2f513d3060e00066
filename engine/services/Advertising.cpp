/*
 * Puts sponsor reels and cards into a scene as objects with a SponsorReel component. show holds
 * the caller's callback and blocks further reels until ended releases both.
 */
#include "engine/services/Advertising.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/services/SponsorReel.hpp"

namespace engine {

bool AdService::isReady(const std::string&) const { return enabled && !showing_; }

void AdService::show(Scene& scene, const std::string& placement, std::function<void(ShowResult)> done) {
    if (!isReady(placement)) {
        // The refusal is reported before show returns.
        if (done) done(ShowResult::Failed);
        return;
    }
    showing_ = true;
    done_ = std::move(done);
    SceneObject* o = scene.createObject("sponsorreel");
    auto* reel = o->addComponent<SponsorReel>();
    reel->service = this;
}

void AdService::showInterstitial(Scene& scene) {
    if (!interstitialLoaded()) return;
    ++interstitials_;
    SceneObject* o = scene.createObject("sponsorcard");
    auto* card = o->addComponent<SponsorReel>();
    card->interstitial = true;
    card->service = this;
}

void AdService::ended(ShowResult result) {
    showing_ = false;
    if (result == ShowResult::Finished) ++reels_;
    // State is reset and the callback moved out before the call, so the callback may start another
    // reel without its new done_ being wiped.
    auto done = std::move(done_);
    done_ = {};
    if (done) done(result);
}

} // namespace engine
