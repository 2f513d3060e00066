#pragma once
// The desktop's own advertising: no network, no tracking. A rewarded "video" is a 15-second
// full-screen sponsor reel drawn by the game (a bike doing stunts, with a countdown); closing it
// early (its Close button, Escape) is the skipped outcome, watching it to the end the finished
// one. The interstitial is a full-screen sponsor card that can be closed after 3 seconds.
#include <deque>
#include <functional>
#include <string>

namespace engine {

class Scene;
class Camera;

enum class ShowResult { Failed, Skipped, Finished };

// Whether the player wants the sponsor card after a crash: asked the first time one would show.
enum class CardConsent { Ask, Yes, No };

// How often the sponsor layer may come up, whatever the buttons ask for.
struct AdSettings {
    int reelsPerHour = 6;          // reels started in any 60 minutes, watched or skipped
    float reelGapSeconds = 90.0f;  // from the end of a reel watched through to the next offer
    float cardGapSeconds = 300.0f; // between two sponsor cards after crashes
    CardConsent cards = CardConsent::Ask;
};

class AdService {
public:
    static constexpr float ReelSeconds = 15.0f;
    static constexpr float InterstitialLockSeconds = 3.0f;

    AdSettings settings;
    // Seconds on a steady clock; the caps are measured on it (a test winds its own).
    std::function<double()> clock;
    // Hears the player's answer to the card question, to keep it in the profile.
    std::function<void(bool)> onCardConsent;

    AdService();

    // Readiness for a placement: a reel is ready unless one is already on screen, the caps
    // above hold it back, or the service is switched off (a player's settings or a test).
    bool isReady(const std::string& placement) const;
    // Shows a reel over `scene`; `done` hears the result once, on the game's thread.
    void show(Scene& scene, const std::string& placement, std::function<void(ShowResult)> done = {});
    // The interstitial: loaded at once, shown over `scene` unless the player said no or one
    // came up a short while ago. Until the player has answered, the card asks instead.
    bool interstitialLoaded() const;
    void showInterstitial(Scene& scene);
    void answerCardQuestion(bool yes);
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
    double now() const { return clock ? clock() : 0.0; }
    bool showing_ = false;
    std::deque<double> reelStarts_; // within the last hour
    double lastWatched_ = -1e18;
    double lastCard_ = -1e18;
    int reels_ = 0;
    std::function<void(ShowResult)> done_;
    Camera* camera_ = nullptr;
    bool inGameReady_ = false;
    int impressions_ = 0;
    int interstitials_ = 0;
};

} // namespace engine
