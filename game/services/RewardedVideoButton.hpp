#pragma once
// The rewarded video offers of the garage and the ride end: each button asks the world's ad
// service for a sponsor reel and pays only when it was watched to the end.
#include <string>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
enum class ShowResult;
}

namespace game {

class RewardedVideoButton : public engine::Behaviour {
public:
    // What ten bonus reels unlock: a bike of the shop's own table (0 to 13), the Pipsqueak.
    static constexpr int bonusBike = 13;

    std::string zoneId = "rewardedVideo";
    engine::SceneObject* garagebutton = nullptr;
    engine::SceneObject* garagebuttontext = nullptr;
    bool islobby = false;
    // The ride end's offer: shown while the end window is up, not while the ride is paused.
    bool rideend = false;
    int playedthegame = 0;
    int testdrivedone = 0;
    int doublecoinswatched = 0;
    int videoswatched = 0;
    int oldcoins = 0;
    int paidpart = 0;

    void start() override;
    void update() override;

    void rewardvideo();
    void playgaragevideo();
    void playgaragevideo2();
    void playrefillvideo();
    void playbonusvideo();

    // The result handlers, one per offer.
    void HandleShowResult(engine::ShowResult r);
    void HandleShowResult2a(engine::ShowResult r);
    void HandleShowResult2a2(engine::ShowResult r);
    void HandleShowResult2(engine::ShowResult r);
    void HandleShowResult3(engine::ShowResult r);

    const engine::MessageTable* messages() const override;

private:
    bool ready() const;
    void show(void (RewardedVideoButton::*handler)(engine::ShowResult));
    bool finished(engine::ShowResult r);
    void countVideo();
    void showCoins();
    engine::Vector3 shownAt_;
};

// The gas refill offer inside a ride scene.
class videogamemode : public engine::Behaviour {
public:
    std::string zoneId = "rewardedVideo";
    int coins = 0;
    void playrefillvideo();
    void HandleShowResult(engine::ShowResult r);
    const engine::MessageTable* messages() const override;
};

} // namespace game
