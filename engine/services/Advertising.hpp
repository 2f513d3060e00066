#pragma once
// The desktop's own advertising: no network, no tracking. A rewarded "video" is a 15-second
// full-screen sponsor reel drawn by the game (a bike doing stunts, with a countdown); closing it
// early (its Close button, Escape) is the skipped outcome, watching it to the end the finished
// one. The interstitial is a full-screen sponsor card that can be closed after 3 seconds.
#include <functional>
#include <string>

namespace engine {

class Scene;
class Camera;

enum class ShowResult { Failed, Skipped, Finished };

class AdService {
public:
    static constexpr float ReelSeconds = 15.0f;
    static constexpr float InterstitialLockSeconds = 3.0f;

    // Readiness for a placement: a reel is ready unless one is already on screen (or the
    // service is switched off, as a player's settings or a test may do).
    bool isReady(const std::string& placement) const;
    // Shows a reel over `scene`; `done` hears the result once, on the game's thread.
    void show(Scene& scene, const std::string& placement, std::function<void(ShowResult)> done = {});
    // The interstitial: loaded at once, shown over `scene`.
    bool interstitialLoaded() const { return enabled; }
    void showInterstitial(Scene& scene);
    int interstitialsShown() const { return interstitials_; }

    // The in-world service: the camera it places its billboards for.
    void initialiseInGame() { inGameReady_ = true; }
    void registerCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const { return camera_; }
    bool inGameReady() const { return inGameReady_; }
    // A poster of the in-world service counts as seen once it has been in the camera's view for
    // a second; the count is all the service keeps (no network, nothing about the player).
    void countImpression() { ++impressions_; }
    int impressions() const { return impressions_; }

    bool enabled = true;
    bool showing() const { return showing_; }
    int reelsShown() const { return reels_; }

private:
    friend class SponsorReel;
    void ended(ShowResult result);
    bool showing_ = false;
    int reels_ = 0;
    std::function<void(ShowResult)> done_;
    Camera* camera_ = nullptr;
    bool inGameReady_ = false;
    int impressions_ = 0;
    int interstitials_ = 0;
};

} // namespace engine
