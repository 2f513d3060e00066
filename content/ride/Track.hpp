#pragma once
// Track section templates: a course turned into riding surfaces, walls and scenery.
#include <string>

#include "content/ride/Course.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Scene;
class SceneObject;
class TemplateRegistry;
} // namespace engine

namespace content::ride {

// Where the ride start puts every section (its world position; it also turns it by -90 about Y).
inline constexpr engine::Vector3 kTrackOrigin{391.18f, -26.1f, 41.8f};
// The riding surface is this wide, centred on the bike's line.
inline constexpr float kRoadWidth = 3.0f;
// The width the road's collider takes, centred on the road.
inline constexpr float kColliderWidth = 30.0f;
// Where on the course the bike is dropped, and how far above the surface.
inline constexpr float kSpawnDistance = 8.0f;
inline constexpr float kSpawnDrop = 1.0f;

// Builds the section's tree at the scene's origin. Its child "Course" undoes the -90 turn the
// ride start gives the root, so the course runs along +X of the world once the root is placed.
// Under it stand the section's pieces ("Piece 0" …), the start and end walls; the root's
// RoadAhead continues the road past the end with the section's own pieces, over and over.
engine::SceneObject* buildTrack(engine::Scene& scene, const char* name, const Course& course,
                                CourseTheme theme = CourseTheme::Park);

// How many pieces a section is cut into, and the template paths of its pieces
// ("endless/piece0" …), which the continuation is made from.
int pieceCount(const Course& course);
std::string piecePrefix(const char* section);
std::string piecePath(const char* section, int i);

// "endless" … "endless6", and their pieces.
void registerTracks(engine::TemplateRegistry& templates);

// The world point of a course point once the ride start has placed the section.
engine::Vector3 placedCoursePoint(float s, float h);

} // namespace content::ride
