#include "game/services/AdBoard.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"

namespace game {

using namespace engine;

namespace {

// In front of the camera and inside its picture, with a margin so a board half on screen counts.
bool seenBy(const Camera& cam, Vector3 at) {
    constexpr int W = 1000, H = 1000;
    Vector3 p = cam.worldToScreenPoint(at, W, H);
    return p.z > 0 && p.x > -W * 0.1f && p.x < W * 1.1f && p.y > -H * 0.1f && p.y < H * 1.1f;
}

} // namespace

void AdBoard::show(int index, const Posters& all) {
    shown = index % static_cast<int>(all.size());
    face->texture = all[static_cast<std::size_t>(shown)];
    face->color = Color::white();
    showing = 0;
    inView = 0;
    counted = false;
}

void AdBoard::start() {
    // A world starts with its window or never has one: the board rests for the whole ride.
    if (onlyWhenDrawn && !context().window) setEnabled(false);
}

void AdBoard::update() {
    AdService* ads = adsOf(context());
    if (!ads || !ads->inGameReady() || !ads->camera() || !face || !posters) return;
    const Posters& all = posters();
    if (all.empty()) return;
    if (shown < 0) show(first, all);

    float dt = time().deltaTime();
    showing += dt;
    if (showing >= changeSeconds) show(shown + 1, all);

    if (seenBy(*ads->camera(), transform().position())) {
        inView += dt;
        if (!counted && inView >= 1.0f) {
            counted = true;
            ads->countImpression();
        }
    } else {
        inView = 0;
    }
}

} // namespace game
