#include "game/world/roadGenerate.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/world/findmopo.hpp"
#include "game/world/roadDestruction.hpp"
#include "game/world/vehicleScript.hpp"

namespace game {

using namespace engine;

namespace {

Transform* marker(SceneObject* tile, const char* name) { return tile ? tile->transform().find(name) : nullptr; }

// The newest entry of `list` made from `path` (or holding `object`), taken out of it; entries
// whose object is gone are dropped on the way. Its object is empty when there is none.
roadGenerate::Parked takeFrom(std::vector<roadGenerate::Parked>& list, const std::string* path, SceneObject* object) {
    for (size_t i = list.size(); i-- > 0;) {
        SceneObject* o = list[i].object.get();
        const bool wanted = o && (object ? o == object : *list[i].path == *path);
        if (o && !wanted) continue;
        roadGenerate::Parked entry = list[i];
        list[i] = list.back();
        list.pop_back();
        if (wanted) return entry;
    }
    return {path, {}, 0};
}

template <class T>
void keep(std::vector<T>& list, T entry) {
    if (list.size() == list.capacity()) list.reserve(list.size() * 2 + 32);
    list.push_back(std::move(entry));
}

} // namespace

void roadGenerate::start() {
    // The road has its own generator seeded from the world's, so what else draws numbers in the
    // scene cannot change the road a seed gives.
    rng_.setSeed(random().nextU32());
    startRoutine(findparts());
}

Routine roadGenerate::findparts() {
    co_await WaitSeconds{startDelay};
    SceneObject* first = place(roadPref_Straight, lastRoadTilePosition, lastRoadTileEndRotation, nullptr);
    lastTile.reset(first);
    if (first) markForRemoval(first, roadPref_Straight);
    maa = prefs().getInt("maa");
    player.reset(world::findMopo(scene()));
    roadHardess = std::clamp(roadHardess, 0, 100);
    float tileLength = 0;
    if (Transform* end = marker(first, "roadEndCoords")) {
        lastRoadTileEnd.reset(&end->object());
        tileLength = Vector3::distance(end->position(), lastRoadTilePosition);
        lastRoadTilePosition = end->position();
        lastRoadTileEndRotation = end->eulerAngles();
    }
    if (first) ++tiles_;
    prebuild(tileLength);
    ready = 1;
}

void roadGenerate::prebuild(float tileLength) {
    if (!pooling) return;
    if (reshape && tileLength > 1) {
        // Out at once: the tiles from `destroyInMeters` behind the rider to one past the 80 ahead
        // that calls for the next, and one more for the frame a tile is placed before the last
        // one goes; the first tile is out already.
        poolTiles_ = static_cast<int>(std::ceil((destroyInMeters + 80) / tileLength)) + 2;
        for (int i = 0; i < poolTiles_; ++i) makeParked(roadPref_Straight);
        for (int i = 0; i < 2 * poolTiles_ && !hillsCount.empty(); ++i)
            makeParked(hillsCount[static_cast<size_t>(i) % hillsCount.size()]);
        for (int i = 0; i < poolTiles_ && !propsCount.empty(); ++i)
            makeParked(propsCount[static_cast<size_t>(i) % propsCount.size()]);
        if (spoilers > 0) prebuildSpoilers();
    }
    if (vehiclesPerKind > 0 && traffic > 0)
        for (const std::string& path : trafficCount)
            for (int i = 0; i < vehiclesPerKind; ++i)
                if (SceneObject* o = scene().instantiate(path, {-200000.0f, -100000.0f, 0}, Quaternion::identity()))
                    parkVehicleAs(*o, &path, vehiclesBuilt_++);
}

void roadGenerate::prebuildSpoilers() {
    if (spoilersBuilt_ || !reshape || !pooling) return;
    spoilersBuilt_ = true;
    for (int i = 0; i < 2 * poolTiles_ && !obstaclesCount.empty(); ++i)
        makeParked(obstaclesCount[static_cast<size_t>(i) % obstaclesCount.size()]);
}

void roadGenerate::makeParked(const std::string& path) {
    SceneObject* o = scene().instantiate(path, {0, -100000.0f, 0}, Quaternion::identity());
    if (!o) return;
    ++objectsBuilt_;
    markForRemoval(o, path);
    park(*o, &o->getComponent<roadDestruction>()->path);
}

void roadGenerate::update() {
    if (ready != 1) return;
    if (!player.get()) player.reset(world::findMopo(scene()));
    generate();
}

int roadGenerate::curveLow(int hardness) { return std::max(0, std::min(50, (hardness - 55) / 5)); }

const std::string& roadGenerate::curveFor(int k) const {
    static const std::string none;
    const std::string* table[] = {&roadPref_Straight, &roadPrefR_Light,   &roadPrefL_Light,  &roadPrefR_Easy,
                                  &roadPrefL_Easy,    &roadPrefR_Medium,  &roadPrefL_Medium, &roadPrefR_Hard,
                                  &roadPrefL_Hard,    &roadPrefR_Extreme, &roadPrefL_Extreme};
    return k >= 0 && k <= 10 ? *table[k] : none;
}

bool roadGenerate::slopeUp(float y, int b) const {
    const float limit = static_cast<float>(maxRoadHeight);
    return y <= limit && (b == 1 || y < -limit);
}

void roadGenerate::generate() {
    SceneObject* rider = player.get();
    if (SceneObject* tile = lastTile.get(); tile && rider)
        newTileToPlayerDist = Vector3::distance(tile->transform().position(), rider->transform().position());
    if (rider && newTileToPlayerDist < 80) {
        const int h = hillsPercentage / 10;
        const int a = rng_.range(0, h);
        const int c = rng_.range(0, 10 - h);
        if (a > c) {
            const int b = rng_.range(0, 2);
            makeRoadSegment(slopeUp(lastRoadTilePosition.y, b) ? roadPref_Up : roadPref_Down);
            hillBuilded = true;
        }
        if (!hillBuilded) {
            const int k = rng_.range(curveLow(roadHardess), curveHigh(roadHardess));
            const std::string& path = curveFor(k);
            if (!path.empty() && makeRoadSegment(path)) {
                makeSideHills();
                makeSpoilers();
                makeSideProps();
            }
        }
    }
    hillBuilded = false;
}

SceneObject* roadGenerate::takeParked(const std::string& path) {
    // The newest parked one of the template, else the newest that can be reshaped into it.
    size_t found = parked_.size();
    for (size_t i = parked_.size(); i-- > 0;) {
        if (!parked_[i].object.get()) { // destroyed while parked: its path went with it
            parked_[i] = parked_.back();
            parked_.pop_back();
            found = parked_.size();
            continue;
        }
        if (*parked_[i].path == path) {
            found = i;
            break;
        }
    }
    if (found == parked_.size() && reshape)
        for (size_t i = parked_.size(); i-- > 0;)
            if (reshape(*parked_[i].object.get(), *parked_[i].path, path)) {
                if (auto* d = parked_[i].object->getComponent<roadDestruction>()) d->path = path;
                found = i;
                break;
            }
    if (found == parked_.size()) return nullptr;
    SceneObject* o = parked_[found].object.get();
    parked_[found] = parked_.back();
    parked_.pop_back();
    return o;
}

SceneObject* roadGenerate::place(const std::string& path, Vector3 at, Vector3 euler, SceneObject* parent) {
    if (path.empty()) return nullptr;
    // Moving a parked one costs nothing, while a new one builds its meshes and colliders.
    if (SceneObject* o = takeParked(path)) {
        if (auto* d = o->getComponent<roadDestruction>()) {
            d->parked = false;
            d->ready = d->playerDriver.get() ? 1 : 0;
        }
        o->transform().setParent(nullptr, false);
        o->transform().setPositionAndRotation(at, Quaternion::euler(euler));
        o->transform().setLocalScale(Vector3::one());
        if (parent) o->transform().setParent(&parent->transform(), true);
        return o;
    }
    SceneObject* o = scene().instantiate(path, at, Quaternion::euler(euler));
    if (!o) return nullptr;
    ++objectsBuilt_;
    if (parent) o->transform().setParent(&parent->transform(), true);
    // Decorations go with their tile, or on their own once far from the rider.
    if (parent) markForRemoval(o, path);
    return o;
}

void roadGenerate::markForRemoval(SceneObject* o, const std::string& path) {
    auto* d = o->addComponent<roadDestruction>();
    d->destroyInMeters = destroyInMeters;
    if (pooling) {
        d->owner.reset(this);
        // Room for any template's path: a reshaped object takes another's.
        d->path.reserve(std::max<size_t>(path.size(), 47));
        d->path = path;
    }
}

void roadGenerate::recycle(SceneObject& o) {
    auto* d = o.getComponent<roadDestruction>();
    if (!d || !d->ready) return;
    d->ready = 0;
    // The decorations on a tile are parked on their own: the tile comes back with new ones.
    Transform& t = o.transform();
    for (int i = t.childCount(); i-- > 0;)
        if (Transform* c = t.getChild(i); c && c->object().getComponent<roadDestruction>()) recycle(c->object());
    park(o, &d->path);
}

void roadGenerate::park(SceneObject& o, const std::string* path) {
    if (auto* d = o.getComponent<roadDestruction>()) {
        d->ready = 0;
        d->parked = true;
    }
    Transform& t = o.transform();
    t.setParent(nullptr, true);
    // Far below the road, out of every ray and contact.
    t.setPosition({0, -100000.0f - 10.0f * static_cast<float>(parked_.size()), 0});
    keep(parked_, Parked{path, Ref<SceneObject>(&o)});
}

SceneObject* roadGenerate::placeVehicle(const std::string& path, Vector3 at, Vector3 euler) {
    if (path.empty()) return nullptr;
    const std::string* named = &path; // the template list outlives every vehicle
    Parked taken = pooling ? takeFrom(parkedVehicles_, named, nullptr) : Parked{named, {}, 0};
    SceneObject* o = taken.object.get();
    if (o) {
        o->transform().setPositionAndRotation(at, Quaternion::euler(euler));
        o->sendMessage("Respawn");
    } else {
        if (vehiclesPerKind > 0) {
            int out = 0;
            for (const Parked& p : liveVehicles_)
                if (p.object.get() && *p.path == path) ++out;
            if (out >= vehiclesPerKind) return nullptr; // every one of its kind is on the road
        }
        o = scene().instantiate(path, at, Quaternion::euler(euler));
        if (!o) return nullptr;
        taken.slot = vehiclesBuilt_++;
    }
    if (pooling) keep(liveVehicles_, Parked{named, Ref<SceneObject>(o), taken.slot});
    return o;
}

void roadGenerate::parkVehicle(SceneObject& o) {
    // Which template it was made from is what the live list remembers.
    const Parked entry = takeFrom(liveVehicles_, nullptr, &o);
    if (!entry.object.get()) {
        scene().destroy(&o);
        return;
    }
    parkVehicleAs(o, entry.path, entry.slot);
}

void roadGenerate::parkVehicleAs(SceneObject& o, const std::string* path, int slot) {
    o.sendMessage("park");
    // Far off the road and apart from the parked tiles, each at a height of its own: two in one
    // place would push each other about.
    o.transform().setPosition({-200000.0f, -100000.0f - 10.0f * static_cast<float>(slot), 0});
    keep(parkedVehicles_, Parked{path, Ref<SceneObject>(&o), slot});
}

SceneObject* roadGenerate::makeRoadSegment(const std::string& given) {
    // A banked road is straightened first. Banking is the turn about the road's own forward axis,
    // which for this side-on road is X.
    const std::string* path = &given;
    if (SceneObject* newest = lastTile.get()) {
        const float bank = newest->transform().eulerAngles().x;
        if (bank > 5 && bank < 180 && !roadPref_LeanR.empty()) path = &roadPref_LeanR;
        else if (bank > 180 && bank < 355 && !roadPref_LeanL.empty()) path = &roadPref_LeanL;
    }
    const Vector3 startAt = lastRoadTilePosition;
    SceneObject* tile = place(*path, lastRoadTilePosition, lastRoadTileEndRotation, nullptr);
    if (!tile) return nullptr;
    loadingRoadPrefab = *path;
    if (!tile->getComponent<roadDestruction>()) markForRemoval(tile, *path);
    if (Transform* end = marker(tile, "roadEndCoords")) {
        lastRoadTileEnd.reset(&end->object());
        lastRoadTilePosition = end->position();
        lastRoadTileEndRotation = end->eulerAngles();
    }
    lastTile.reset(tile);
    ++tiles_;

    const int e = rng_.range(1, 101);
    if (!trafficCount.empty() && traffic >= e) {
        const int lane = rng_.range(0, 2);
        const std::string& car =
            trafficCount[static_cast<size_t>(rng_.range(0, static_cast<int>(trafficCount.size())))];
        Transform* laneMark = marker(tile, lane == 0 ? "laneR1" : "laneL1");
        Vector3 at = startAt + Vector3{0, 2, 0};
        // Beside the bike's line, on the lane's side of the road.
        if (laneMark) at.z = laneMark->position().z;
        Vector3 euler = lastRoadTileEndRotation;
        if (lane == 1) euler.y += 180;
        if (SceneObject* v = placeVehicle(car, at, euler)) {
            if (auto* drive = v->getComponent<vehicleScript>()) drive->nameWP_GO = lane == 0 ? "laneR1" : "laneL1";
            ++vehicles_;
        }
    }
    return tile;
}

void roadGenerate::makeSideHills() {
    SceneObject* tile = lastTile.get();
    if (hillsCount.empty() || !tile) return;
    auto one = [&](const char* laneName, int from, int to) {
        Transform* lane = marker(tile, laneName);
        if (!lane) return;
        const std::string& path = hillsCount[static_cast<size_t>(rng_.range(0, static_cast<int>(hillsCount.size())))];
        SceneObject* hill = place(path, lane->position(), lastRoadTileEndRotation, tile);
        if (!hill) return;
        // Away from the road across it: for this road that is along Z.
        hill->transform().translate(Vector3{0, 0, static_cast<float>(rng_.range(from, to))});
        hill->transform().rotate(Vector3{0, static_cast<float>(rng_.range(0, 360)), 0});
        Vector3 s = hill->transform().localScale();
        hill->transform().setLocalScale(
            {s.x * rng_.range(0.7f, 1.2f), s.y * rng_.range(0.7f, 1.2f), s.z * rng_.range(0.7f, 1.2f)});
    };
    one("laneR1", 40, 80);
    if (rng_.range(0, 10) <= 5) one("laneL1", -79, -39);
}

void roadGenerate::makeSpoilers() {
    SceneObject* tile = lastTile.get();
    if (obstaclesCount.empty() || !tile) return;
    if (spoilers < rng_.range(1, 101)) return;
    // Obstacles switched on after the start are made up front now.
    prebuildSpoilers();
    Transform* left = marker(tile, "laneL1");
    Transform* right = marker(tile, "laneR1");
    if (!left || !right) return;
    auto one = [&](Vector3 at) {
        const std::string& path =
            obstaclesCount[static_cast<size_t>(rng_.range(0, static_cast<int>(obstaclesCount.size())))];
        if (SceneObject* o = place(path, at, lastRoadTileEndRotation, tile)) o->transform().translate(Vector3{0, 2, 0});
    };
    // On the bike's line (z of the tile's start), at the lane markers' distances along the tile.
    const float line = tile->transform().position().z;
    Vector3 l = left->position(), r = right->position();
    if (maa == 3) {
        one({l.x + 2.4f, l.y - 0.9f, line});
    } else {
        one({l.x - 4, l.y - 2, line});
        one({r.x + 4, r.y - 2, line});
    }
}

void roadGenerate::makeSideProps() {
    SceneObject* tile = lastTile.get();
    if (propsCount.empty() || !tile) return;
    if (sideProps < rng_.range(1, 101)) return;
    Transform* lane = marker(tile, "laneR1");
    if (!lane) return;
    const std::string& path = propsCount[static_cast<size_t>(rng_.range(0, static_cast<int>(propsCount.size())))];
    SceneObject* prop = place(path, lane->position(), lastRoadTileEndRotation, tile);
    if (!prop) return;
    const int side = rng_.range(0, 2);
    const float off = side == 0 ? static_cast<float>(rng_.range(7, 10)) : -static_cast<float>(rng_.range(12, 15));
    prop->transform().translate(Vector3{0, 0, off});
}

} // namespace game
