#pragma once
// Keeps road under "mopo" however far it rides. Sits on a track section's root: the section is
// cut into pieces along the local X of its child `frame`, and once the bike nears the end of the
// road the next piece (after the last one, the section's first again, one section length on) is
// made from its template and joined on; pieces far behind the bike are taken away (parked out of
// reach, and moved into place the next time the road needs the same piece).
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class RoadAhead : public engine::Behaviour {
public:
    // Piece i is the template `piecePath` + i; the section's own pieces are the children of
    // `frame` named `ownPiece` + i. Piece i starts pieceLength * i along the frame's X.
    std::string piecePath;
    std::string frame = "Course";
    std::string ownPiece = "Piece ";
    // Taken down once the road goes on past it.
    std::string endWall = "End Wall";
    int pieceCount = 0;
    float pieceLength = 0;
    float sectionLength = 0;
    // Road is kept this far ahead of the bike, and pieces that ended this far behind it go.
    float ahead = 1500;
    float behind = 600;

    void start() override;
    void fixedUpdate() override;

    // Pieces standing now, and how far along the frame's X the road reaches.
    int livePieces() const { return static_cast<int>(pieces_.size()); }
    float roadEnd() const { return roadEnd_; }

private:
    struct Piece {
        engine::Ref<engine::SceneObject> object;
        float to = 0;
        int index = 0; // which of the section's pieces
    };
    float pieceEnd(long index) const;
    bool addNext();
    void trimBehind(float x);

    engine::Ref<engine::SceneObject> frame_;
    engine::Ref<engine::SceneObject> bike_;
    std::vector<Piece> pieces_; // in order along the road
    // Pieces taken away behind, parked out of reach by their index until the road needs that
    // piece again: moving one costs nothing, while a new one builds its meshes and colliders.
    std::vector<std::vector<engine::Ref<engine::SceneObject>>> parked_;
    long next_ = 0; // counts pieces over all laps of the section
    float roadEnd_ = 0;
    int bikeSearch_ = 0;
    bool failed_ = false;
};

} // namespace game
