/*
 * Decides when a sponsor reel or card may come up and puts it into the scene as an object carrying
 * a SponsorReel. For a reel, show() raises the showing flag and stores the callback; the reel
 * reports back through ended(), which lowers the flag and delivers the result. Cards touch neither
 * the flag nor the callback.
 */
#include "engine/services/Advertising.hpp"

#include <chrono>

#include "engine/scene/Scene.hpp"
#include "engine/services/SponsorReel.hpp"

namespace engine {

AdService::AdService() {
    clock = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

bool AdService::isReady(const std::string&) const {
    if (!enabled || showing_) return false;
    const double t = now();
    if (t - lastWatched_ < settings.reelGapSeconds) return false;
    int lastHour = 0;
    // Old starts are pruned only in show(), so they are filtered here: at t = 4000 a start at 300
    // is 3700 s old and no longer counts.
    for (double start : reelStarts_) lastHour += t - start < 3600.0;
    return lastHour < settings.reelsPerHour;
}

bool AdService::interstitialLoaded() const {
    return enabled && settings.cards != CardConsent::No && now() - lastCard_ >= settings.cardGapSeconds;
}

void AdService::answerCardQuestion(bool yes) {
    settings.cards = yes ? CardConsent::Yes : CardConsent::No;
    if (onCardConsent) onCardConsent(yes);
}

void AdService::show(Scene& scene, const std::string& placement, std::function<void(ShowResult)> done) {
    if (!isReady(placement)) {
        if (done) done(ShowResult::Failed);
        return;
    }
    showing_ = true;
    const double t = now();
    while (!reelStarts_.empty() && t - reelStarts_.front() >= 3600.0) reelStarts_.pop_front();
    reelStarts_.push_back(t);
    done_ = std::move(done);
    SceneObject* o = scene.createObject("sponsorreel");
    auto* reel = o->addComponent<SponsorReel>();
    reel->service = this;
}

void AdService::showInterstitial(Scene& scene) {
    if (!interstitialLoaded()) return;
    // The question uses up the card gap too, though only real cards are counted.
    lastCard_ = now();
    const bool asking = settings.cards == CardConsent::Ask;
    if (!asking) ++interstitials_;
    SceneObject* o = scene.createObject("sponsorcard");
    auto* card = o->addComponent<SponsorReel>();
    card->interstitial = true;
    card->asking = asking;
    card->service = this;
}

void AdService::ended(ShowResult result) {
    showing_ = false;
    if (result == ShowResult::Finished) {
        ++reels_;
        lastWatched_ = now();
    }
    // Emptied before the call, so a callback that starts another show() does not have its new
    // callback wiped.
    auto done = std::move(done_);
    done_ = {};
    if (done) done(result);
}

} // namespace engine
