#pragma once
// What an AdService shows: a full-screen overlay object in the scene, drawn each frame in
// immediate mode, counting real time so a paused world (time scale 0) still plays it.
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {

class AdService;

class SponsorReel : public Behaviour {
public:
    AdService* service = nullptr;
    bool interstitial = false; // a card that closes after a lock time, no reward
    bool asking = false;       // in the card's place: whether the player wants cards at all
    float elapsed = 0.0f;      // real seconds on screen

    void update() override;
    void onDraw() override;
    void onDestroy() override;
    // The Close button and Escape: skipped for a reel, closed for a card once it may be.
    void close();
    bool canClose() const;
    float remaining() const;
    // The card question's answer (Y or pad A; N, Escape, the back key or pad B).
    void answer(bool yes);

private:
    void finish(int result);
    bool over_ = false;
};

} // namespace engine
