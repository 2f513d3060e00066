#pragma once
// The interstitial advertisement a bicycle game over asks for. The game only needs to know
// whether one is loaded and to show it; the service behind it is the platform's, and until
// there is one the null service counts the requests and shows nothing.
#include "engine/scene/Component.hpp"

namespace game {

class InterstitialService {
public:
    virtual ~InterstitialService() = default;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class NullInterstitialService : public InterstitialService {
public:
    int shown = 0;
    bool isLoaded() const override { return true; }
    void show() override { ++shown; }
};

// On the ride scene's interstitial ad object ("interstitialad").
class mainosnayta : public engine::Behaviour {
public:
    // Not owned; the null service of this object when nothing else is given.
    InterstitialService* interstitial = &nullService;
    NullInterstitialService nullService;

    void GameOver();
    const engine::MessageTable* messages() const override;
};

} // namespace game
