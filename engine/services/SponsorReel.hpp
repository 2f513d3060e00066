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
    float elapsed = 0.0f;      // real seconds on screen

    void update() override;
    void onDraw() override;
    void onDestroy() override;
    // The Close button and Escape: skipped for a reel, closed for a card once it may be.
    void close();
    bool canClose() const;
    float remaining() const;

private:
    void finish(int result);
    bool over_ = false;
};

} // namespace engine
