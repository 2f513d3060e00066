#include "engine/services/SponsorReel.hpp"

#include <cmath>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/ui/Gui.hpp"

namespace engine {

float SponsorReel::remaining() const {
    float total = interstitial ? AdService::InterstitialLockSeconds : AdService::ReelSeconds;
    return std::max(0.0f, total - elapsed);
}

bool SponsorReel::canClose() const { return !interstitial || remaining() <= 0.0f; }

void SponsorReel::update() {
    if (over_) return;
    elapsed += time().unscaledDeltaTime();
    if (input().getKeyDown(Key::Escape)) close();
    if (!over_ && !interstitial && remaining() <= 0.0f) finish(static_cast<int>(ShowResult::Finished));
}

void SponsorReel::close() {
    if (over_ || !canClose()) return;
    finish(interstitial ? -1 : static_cast<int>(ShowResult::Skipped));
}

void SponsorReel::finish(int result) {
    over_ = true;
    scene().destroy(&object());
    if (!interstitial && service) service->ended(static_cast<ShowResult>(result));
}

void SponsorReel::onDestroy() {
    // Taken away with its scene before the end: the player did not see it through.
    if (!over_ && !interstitial && service) {
        over_ = true;
        service->ended(ShowResult::Skipped);
    }
}

void SponsorReel::onGUI() {
    if (over_) return;
    Gui& g = gui();
    const float w = static_cast<float>(input().screenWidth()), h = static_cast<float>(input().screenHeight());
    g.depth = -1000; // over everything else
    g.box({0, 0, w, h}, Color{0.05f, 0.07f, 0.12f, 1.0f});
    // A bike riding a wheelie across the screen and back, its front up and down with the beat.
    const float t = elapsed;
    const float x = w * (0.2f + 0.6f * (0.5f + 0.5f * std::sin(t * 0.8f)));
    const float ground = h * 0.7f;
    const float lift = 25.0f + 15.0f * std::sin(t * 3.0f);
    g.box({0, ground, w, h - ground}, Color{0.15f, 0.35f, 0.2f, 1.0f});
    const float rad = lift * 3.14159f / 180.0f;
    const float len = 120.0f;
    for (int i = 0; i <= 8; ++i) {
        float f = static_cast<float>(i) / 8.0f;
        float px = x + std::cos(rad) * len * f, py = ground - 30 - std::sin(rad) * len * f;
        g.box({px - 10, py - 10, 20, 20}, Color{0.9f, 0.25f, 0.1f, 1.0f});
    }
    g.box({x - 30, ground - 60, 60, 60}, Color{0.1f, 0.1f, 0.1f, 1.0f});
    const float fx = x + std::cos(rad) * len, fy = ground - 30 - std::sin(rad) * len;
    g.box({fx - 30, fy - 30, 60, 60}, Color{0.1f, 0.1f, 0.1f, 1.0f});

    LabelStyle title;
    title.fontSize = 40;
    title.bold = true;
    title.alignment = TextAnchor::UpperCenter;
    g.label({0, h * 0.1f, w, 60}, interstitial ? "Thanks for riding wheelie" : "Sponsor reel", title);
    LabelStyle small;
    small.fontSize = 22;
    small.alignment = TextAnchor::UpperCenter;
    const int left = static_cast<int>(std::ceil(remaining()));
    std::string line = interstitial ? (left > 0 ? "Close in " + std::to_string(left) : std::string("Press Escape to close"))
                                    : "Reward in " + std::to_string(left) + " s  -  Escape skips";
    g.label({0, h * 0.1f + 60, w, 40}, line, small);
    if (canClose() && g.button({w - 170, 20, 150, 50}, interstitial ? "Close" : "Skip", small)) close();
}

} // namespace engine
