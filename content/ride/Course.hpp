#pragma once
// A side-on course as a height profile: distance along the ride (metres) against surface height,
// each stretch with its surface. The track templates are built from one of these.
#include <string>
#include <vector>

namespace content::ride {

enum class Surface { Street, Grass, Dirt };

// How a course's surroundings look: what stands beside the road and on the horizon.
enum class CourseTheme { City, Park, Industrial, Coast };

// The collider tag a surface carries; the bikes' surface lists use exactly these.
const char* surfaceTag(Surface s);

struct CoursePoint {
    float s = 0;                       // metres along the ride from the section's start
    float h = 0;                       // surface height above the section's origin
    float ground = 0;                  // the land under ramps and tables, where the scenery stands
    Surface surface = Surface::Street; // of the stretch that ends at this point
};

// Appends pieces one after the other; every piece starts where the last one ended.
class Course {
public:
    explicit Course(float startHeight = 0);

    Course& flat(float length, Surface s = Surface::Street);
    // Pieces are stretched where they would be steeper than the bikes take them (the limits
    // and their reasons are in Course.cpp): `length` and the like are the shortest they may be.
    // Long climbs are gentle; kicker faces, rollers and ledges are short and steep.
    // An eased change of height over `length`, land and surface together: hills and valleys.
    Course& slope(float length, float rise, Surface s = Surface::Street);
    // A ramp up to `height`, steepest at its rounded lip, and a steeper landing slope behind it.
    Course& kicker(float upLength, float height, float landingLength, Surface s = Surface::Street);
    // A ramp up, a flat top and a ramp down: jumps off the lip, wheelies across the top.
    Course& table(float upLength, float height, float topLength, float downLength, Surface s = Surface::Street);
    // A ledge: the road rises (or drops, for a negative rise) by `rise` over a short `length`.
    Course& step(float rise, float length = 0.5f, Surface s = Surface::Street);
    // Rollers of one wavelength and height.
    Course& bumps(int count, float wavelength, float height, Surface s = Surface::Street);
    // Repeats `pattern` until the course is at least `length` long; the pattern must end at the
    // height it starts from so that copies join.
    Course& repeatUntil(float length, void (*pattern)(Course&));

    float length() const { return points_.back().s; }
    float height() const { return points_.back().h; }
    const std::vector<CoursePoint>& points() const { return points_; }
    // Surface height at `s` (clamped to the course), by straight lines between the points.
    float heightAt(float s) const;
    Surface surfaceAt(float s) const;

private:
    void add(float ds, float h, float ground, Surface s);
    std::vector<CoursePoint> points_;
};

// The six sections the levels ride, by template path.
struct CourseDef {
    const char* path;
    Course (*build)();
    CourseTheme theme;
};
const std::vector<CourseDef>& courseDefs();

} // namespace content::ride
