#include "game/world/RoadAhead.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

namespace {
// Looking the bike up walks the whole scene; while there is none, look only now and then.
constexpr int kBikeSearchSteps = 25;
// Where parked pieces wait: far behind the start wall and under the world, where no ride goes.
constexpr Vector3 kParking{-100000.0f, -10000.0f, 0.0f};
} // namespace

void RoadAhead::start() {
    if (piecePath.empty() || pieceCount <= 0 || pieceLength <= 0 || sectionLength <= 0) {
        failed_ = true;
        return;
    }
    Transform* f = transform().find(frame);
    if (!f) {
        failed_ = true;
        return;
    }
    frame_.reset(&f->object());
    // The live pieces are at most what stands in the window around the bike plus the section's own.
    pieces_.reserve(static_cast<std::size_t>(pieceCount) +
                    static_cast<std::size_t>(std::ceil((ahead + behind) / pieceLength)) + 4);
    for (int i = 0; i < pieceCount; ++i)
        if (Transform* p = f->find(ownPiece + std::to_string(i)))
            pieces_.push_back({Ref<SceneObject>(&p->object()), pieceEnd(i), i});
    next_ = pieceCount;
    roadEnd_ = sectionLength;
    parked_.assign(static_cast<std::size_t>(pieceCount), {});
    for (auto& p : parked_) p.reserve(4);
}

float RoadAhead::pieceEnd(long index) const {
    long lap = index / pieceCount;
    int i = static_cast<int>(index % pieceCount);
    return static_cast<float>(lap) * sectionLength + std::min(static_cast<float>(i + 1) * pieceLength, sectionLength);
}

void RoadAhead::fixedUpdate() {
    if (failed_) return;
    SceneObject* f = frame_.get();
    if (!f) return;
    SceneObject* bike = bike_.get();
    if (!bike) {
        if (bikeSearch_-- > 0) return;
        bikeSearch_ = kBikeSearchSteps;
        bike = scene().find("mopo");
        if (!bike) return;
        bike_.reset(bike);
    }
    float x = f->transform().inverseTransformPoint(bike->transform().position()).x;
    // One piece a step at most: a piece is long next to what a bike covers in a step.
    if (x + ahead > roadEnd_) addNext();
    trimBehind(x);
}

bool RoadAhead::addNext() {
    SceneObject* f = frame_.get();
    long lap = next_ / pieceCount;
    int i = static_cast<int>(next_ % pieceCount);
    SceneObject* piece = nullptr;
    auto& waiting = parked_[static_cast<std::size_t>(i)];
    while (!piece && !waiting.empty()) {
        piece = waiting.back().get();
        waiting.pop_back();
    }
    if (!piece) piece = scene().instantiate(piecePath + std::to_string(i), {}, {}, &f->transform());
    if (!piece) {
        // The end wall stays, so the bike stops there instead of riding off the world.
        failed_ = true;
        return false;
    }
    piece->transform().setLocalPosition({static_cast<float>(lap) * sectionLength, 0, 0});
    piece->transform().setLocalRotation(Quaternion::identity());
    pieces_.push_back({Ref<SceneObject>(piece), pieceEnd(next_), i});
    roadEnd_ = pieces_.back().to;
    if (next_ == pieceCount)
        if (Transform* wall = f->transform().find(endWall)) scene().destroy(&wall->object());
    ++next_;
    return true;
}

void RoadAhead::trimBehind(float x) {
    std::size_t gone = 0;
    while (gone + 1 < pieces_.size() && pieces_[gone].to < x - behind) {
        if (SceneObject* o = pieces_[gone].object.get()) {
            o->transform().setLocalPosition(kParking);
            parked_[static_cast<std::size_t>(pieces_[gone].index)].push_back(pieces_[gone].object);
        }
        ++gone;
    }
    if (gone > 0) pieces_.erase(pieces_.begin(), pieces_.begin() + static_cast<std::ptrdiff_t>(gone));
}

} // namespace game
