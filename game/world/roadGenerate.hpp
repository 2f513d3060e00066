#pragma once
// The endless road: whenever the rider comes within 80 of the newest tile another one is joined
// on at its end marker "roadEndCoords" — a straight, a curve of one of five sharpnesses either
// way, or a slope up or down that keeps the road within `maxRoadHeight` — and decorated by
// chance with hills beside it, obstacles on it, props beside it and lane traffic. Everything
// placed carries a `roadDestruction` that takes it away 300 behind the rider.
//
// The ride is side-on along +X, so a "curve" tile bends the road in the rider's plane (a crest
// for right, a dip for left) and ends level again; the lane markers "laneR1" and "laneL1" stand
// beside the bike's line, and obstacles stand on it at the markers' distances along the tile.
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class roadGenerate : public engine::Behaviour {
public:
    float newTileToPlayerDist = 0;
    std::string loadingRoadPrefab;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> lastTile;
    std::string roadPref_Straight;
    std::string roadPrefR_Light, roadPrefL_Light, roadPrefR_Easy, roadPrefL_Easy, roadPrefR_Medium, roadPrefL_Medium,
        roadPrefR_Hard, roadPrefL_Hard, roadPrefR_Extreme, roadPrefL_Extreme;
    std::string roadPref_Up, roadPref_Down;
    std::string roadPref_LeanR, roadPref_LeanL;
    std::vector<std::string> hillsCount, obstaclesCount, propsCount, trafficCount;
    int ready = 0;
    int roadHardess = 25;
    int hillsPercentage = 5;
    int traffic = 10;
    int spoilers = 0;
    int sideProps = 80;
    int maxRoadHeight = 10;
    bool hillBuilded = false;
    engine::Vector3 lastRoadTilePosition{0, -0.5f, 0};
    engine::Vector3 lastRoadTileEndRotation{0, 0, 0};
    engine::Ref<engine::SceneObject> lastRoadTileEnd; // the newest tile's "roadEndCoords"
    int maa = 0;
    // Removal distance given to every tile and everything placed on one.
    float destroyInMeters = 300;
    // Seconds before the first tile: the scene's own start road carries the rider until then.
    float startDelay = 1.0f;

    void start() override;
    void update() override;
    engine::Routine findparts();

    // One frame of the generator's work: at most one tile. Public so tests can drive it.
    void generate();
    // Places `path` (a lean tile instead when the newest tile is banked) at the road's end.
    engine::SceneObject* makeRoadSegment(const std::string& path);
    void makeSideHills();
    void makeSpoilers();
    void makeSideProps();

    // The tile a curvature draw k picks; empty for k above 10 (nothing this frame).
    const std::string& curveFor(int k) const;
    // The lowest and one past the highest k a curvature draws from.
    static int curveLow(int hardness);
    static int curveHigh(int hardness) { return hardness / 5; }
    // Up (true) or down for a road starting at height y, given the coin b.
    bool slopeUp(float y, int b) const;

    // Takes a tile or a decoration back (the tile's decorations with it): it is parked out of
    // reach and placed again when its template is next asked for.
    void recycle(engine::SceneObject& o);
    // Reuse parked objects instead of building new ones.
    bool pooling = true;
    int parkedCount() const { return static_cast<int>(parked_.size()); }

    // Makes a parked object into one of another template of the same family (a road tile of one
    // kind into another, one hill into the other), so that a parked object of any kind serves.
    // Set by the scene's content; it returns false, leaving `o` as it was, when `o` (made from
    // `from`) cannot become `to`.
    using Reshape = bool (*)(engine::SceneObject& o, const std::string& from, const std::string& to);
    Reshape reshape = nullptr;
    // With a reshape, every object the road can have out at once is made, parked, when the road
    // starts (tiles for `destroyInMeters` behind the rider and the look-ahead, and two hills and a
    // prop for each; obstacles too when `spoilers` is above 0), so a ride of any length builds
    // nothing more. Objects made so far, placed or parked.
    int objectsBuilt() const { return objectsBuilt_; }

    // A traffic vehicle that took itself away: parked out of reach and driven again ("Respawn")
    // the next time its template is asked for. One the generator did not place is destroyed.
    void parkVehicle(engine::SceneObject& o);
    int parkedVehicleCount() const { return static_cast<int>(parkedVehicles_.size()); }
    // Vehicles made from a template so far (a reused one is not made again).
    int vehiclesBuilt() const { return vehiclesBuilt_; }
    // Above 0: at most this many vehicles of one template at a time, all of them made and parked
    // when the road starts; a tile whose vehicle has none of its kind left gets none. 0: made as
    // needed, without a limit.
    int vehiclesPerKind = 0;

    // Tiles placed so far, for tests and the report.
    int tilesPlaced() const { return tiles_; }
    int vehiclesPlaced() const { return vehicles_; }

    // A parked or placed object and the template it was made from.
    struct Parked {
        const std::string* path;
        engine::Ref<engine::SceneObject> object;
        int slot = 0; // a vehicle's own parking place, kept for its life
    };

private:
    // The objects the road can need at once, made up front (see `reshape`, `vehiclesPerKind`).
    void prebuild(float tileLength);
    void prebuildSpoilers();
    void makeParked(const std::string& path);
    // A parked object made from `path`, or one reshaped into it; taken out of the parked list.
    engine::SceneObject* takeParked(const std::string& path);
    void park(engine::SceneObject& o, const std::string* path);
    void parkVehicleAs(engine::SceneObject& o, const std::string* path, int slot);
    engine::SceneObject* place(const std::string& path, engine::Vector3 at, engine::Vector3 euler,
                               engine::SceneObject* parent);
    void markForRemoval(engine::SceneObject* o, const std::string& path);
    std::vector<Parked> parked_;
    engine::SceneObject* placeVehicle(const std::string& path, engine::Vector3 at, engine::Vector3 euler);
    // The vehicles on the road, and those waiting to be driven again, with their templates.
    std::vector<Parked> liveVehicles_, parkedVehicles_;
    int vehiclesBuilt_ = 0;
    int objectsBuilt_ = 0;
    bool spoilersBuilt_ = false;
    int poolTiles_ = 0;
    engine::Random rng_;
    int tiles_ = 0;
    int vehicles_ = 0;
};

} // namespace game
