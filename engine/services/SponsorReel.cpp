#include "engine/services/SponsorReel.hpp"

#include <cmath>
#include <string>

#include "engine/core/Vector.hpp"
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

// A reel may be left at any moment; a card only once its lock time has run down to 0.
bool SponsorReel::canClose() const { return !interstitial || remaining() <= 0.0f; }

void SponsorReel::update() {
    if (over_) {
        // Stays, drawing nothing, until the key that closed it is up and its release is past:
        // buttons that act on a release would take it for theirs.
        const Input& in = input();
        bool held = false;
        for (Key k : {Key::Escape, Key::Return, Key::Space, Key::Y, Key::N})
            held = held || in.getKey(k) || in.getKeyUp(k);
        for (GamepadButton b : {GamepadButton::A, GamepadButton::B, GamepadButton::Start})
            held = held || in.getButton(b) || in.getButtonUp(b);
        if (!held) scene().destroy(&object());
        return;
    }
    elapsed += time().unscaledDeltaTime();
    if (asking) {
        const Input& in = input();
        // Enter is no yes: a rider pressing it by habit to restart has not agreed to anything.
        if (in.getKeyDown(Key::Y) || in.getButtonDown(GamepadButton::A)) answer(true);
        else if (in.getKeyDown(Key::N) || in.getKeyDown(Key::Escape) || in.backPressed() ||
                 in.getButtonDown(GamepadButton::B))
            answer(false);
        return;
    }
    if (input().getKeyDown(Key::Escape)) close();
    if (!over_ && !interstitial && remaining() <= 0.0f) finish(static_cast<int>(ShowResult::Finished));
}

void SponsorReel::answer(bool yes) {
    if (over_ || !asking) return;
    over_ = true;
    if (service) service->answerCardQuestion(yes);
}

void SponsorReel::close() {
    if (asking) {
        answer(false);
        return;
    }
    if (over_ || !canClose()) return;
    finish(interstitial ? -1 : static_cast<int>(ShowResult::Skipped));
}

void SponsorReel::finish(int result) {
    // Gone once the closing key is let go (update), not now: whatever else reads that key still
    // sees the reel over it and leaves the key alone.
    over_ = true;
    if (!interstitial && service) service->ended(static_cast<ShowResult>(result));
}

void SponsorReel::onDestroy() {
    // Taken away with its scene before the end: the player did not see it through.
    if (!over_ && !interstitial && service) {
        over_ = true;
        service->ended(ShowResult::Skipped);
    }
}

void SponsorReel::onDraw() {
    if (over_) return;
    Gui& g = gui();
    const float w = static_cast<float>(input().screenWidth()), h = static_cast<float>(input().screenHeight());
    g.depth = -1000; // over everything else
    g.box({0, 0, w, h}, Color{0.05f, 0.07f, 0.12f, asking ? 0.92f : 1.0f});
    if (asking) {
        LabelStyle big;
        big.fontSize = 34;
        big.bold = true;
        big.alignment = TextAnchor::UpperCenter;
        g.label({0, h * 0.3f, w, 50}, "A sponsor card after a crash?", big);
        LabelStyle small;
        small.fontSize = 22;
        small.alignment = TextAnchor::UpperCenter;
        g.label({0, h * 0.3f + 60, w, 70},
                "Now and then a card of ours, closable after 3 s. Nothing about you leaves this computer.\n"
                "Y: yes     N or Escape: no     (asked once; the settings can change it)",
                small);
        if (g.button({w / 2 - 170, h * 0.55f, 150, 56}, "Yes", small)) answer(true);
        if (g.button({w / 2 + 20, h * 0.55f, 150, 56}, "No", small)) answer(false);
        return;
    }
    // A bike riding a wheelie across the screen and back, its front up and down with the beat.
    const float t = elapsed;
    const float x = w * (0.2f + 0.6f * (0.5f + 0.5f * std::sin(t * 0.8f)));
    const float ground = h * 0.7f;
    const float lift = 25.0f + 15.0f * std::sin(t * 3.0f);
    g.box({0, ground, w, h - ground}, Color{0.15f, 0.35f, 0.2f, 1.0f});
    const float rad = lift * 3.14159f / 180.0f;
    const float len = 150.0f, r = 34.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // A point along the bike from the rear axle: `along` the wheelbase, `up` across it.
    auto at = [&](float along, float up) {
        return Vector2{x + cs * along - sn * up, ground - r - sn * along - cs * up};
    };
    auto blob = [&](Vector2 c, float size, Color color) { g.box({c.x - size / 2, c.y - size / 2, size, size}, color); };
    auto wheel = [&](Vector2 c) {
        for (int i = -6; i <= 6; ++i) {
            float y = r * static_cast<float>(i) / 6.5f, half = std::sqrt(r * r - y * y);
            g.box({c.x - half, c.y + y - r / 13, half * 2, r / 6.5f}, Color{0.08f, 0.08f, 0.08f, 1.0f});
        }
        blob(c, r * 0.5f, Color{0.6f, 0.6f, 0.65f, 1.0f});
    };
    wheel(at(0, 0));
    wheel(at(len, 0));
    const Color red{0.9f, 0.25f, 0.1f, 1.0f}, suit{0.15f, 0.3f, 0.8f, 1.0f};
    for (int i = 0; i <= 12; ++i) blob(at(len * static_cast<float>(i) / 12.0f, 28), 22, red);
    for (int i = 0; i <= 6; ++i)
        blob(at(len * 0.35f, 40 + 10.0f * static_cast<float>(i)), 20, suit); // the rider leans back
    blob(at(len * 0.3f, 118), 30, Color{0.95f, 0.95f, 0.95f, 1.0f});         // helmet
    for (int i = 0; i <= 5; ++i)
        blob(at(len * (0.4f + 0.08f * static_cast<float>(i)), 90), 12, suit); // arms to the bars

    LabelStyle title;
    title.fontSize = 40;
    title.bold = true;
    title.alignment = TextAnchor::UpperCenter;
    g.label({0, h * 0.1f, w, 60}, interstitial ? "Thanks for riding wheelie" : "Sponsor reel", title);
    LabelStyle small;
    small.fontSize = 22;
    small.alignment = TextAnchor::UpperCenter;
    const int left = static_cast<int>(std::ceil(remaining()));
    std::string line = interstitial
                           ? (left > 0 ? "Close in " + std::to_string(left) : std::string("Press Escape to close"))
                           : "Reward in " + std::to_string(left) + " s  -  Escape skips";
    g.label({0, h * 0.1f + 60, w, 40}, line, small);
    if (canClose() && g.button({w - 170, 20, 150, 50}, interstitial ? "Close" : "Skip", small)) close();
}

} // namespace engine
