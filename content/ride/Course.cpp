#include "content/ride/Course.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.hpp"

namespace content::ride {

namespace {
constexpr float kPi = 3.14159265f;
// Curved pieces are cut into pieces this long: smooth enough for the wheels, few triangles.
constexpr float kStep = 1.0f;
constexpr float kLongestFlat = 20.0f;
// The bikes ride with their bodies held level on springs that rest in the last few centimetres
// of their travel. On a long climb the front wheel sits higher than the rear by the grade times
// the wheelbase, so the driven rear wheel unloads once the grade passes about 1 in 33: long
// climbs keep to 1 in 40, where the rear still carries its share.
constexpr float kSteepestClimb = 0.025f;
// A long descent unloads the front instead, which does not drive; the limit is what keeps the
// rear from landing on its stops at the foot.
constexpr float kSteepestDescent = 0.08f;
// Short pieces are over before the springs matter: a kicker's face is taken on momentum and the
// suspension's stop throws the body up along it; rollers and ledges are shorter than a bike.
constexpr float kSteepestKicker = 0.6f;
constexpr float kSteepestRoller = 0.3f;
// The length an eased rise of `rise` needs to stay within `steepest`.
float easedLength(float length, float rise, float steepest) {
    return std::max(length, std::fabs(rise) * kPi * 0.5f / steepest);
}

int stepsFor(float length) { return std::max(1, static_cast<int>(std::ceil(length / kStep))); }
float ease(float t) { return 0.5f - 0.5f * std::cos(t * kPi); }
} // namespace

const char* surfaceTag(Surface s) {
    switch (s) {
    case Surface::Street: return "Street";
    case Surface::Grass: return "grass";
    case Surface::Dirt: return "dirt";
    }
    return "Street";
}

Course::Course(float startHeight) { points_.push_back({0, startHeight, startHeight, Surface::Street}); }

void Course::add(float ds, float h, float ground, Surface s) {
    WHEELIE_ASSERT(ds >= 0, "a course only runs forward");
    points_.push_back({points_.back().s + ds, h, ground, s});
}

Course& Course::flat(float length, Surface s) {
    // Long thin triangles make the physics' contacts and ray hits unreliable: cut long runs.
    float h = height();
    int n = std::max(1, static_cast<int>(std::ceil(length / kLongestFlat)));
    for (int i = 0; i < n; ++i) add(length / n, h, h, s);
    return *this;
}

Course& Course::slope(float length, float rise, Surface s) {
    length = easedLength(length, rise, rise > 0 ? kSteepestClimb : kSteepestDescent);
    float h0 = height();
    int n = std::max(8, stepsFor(length) / 4);
    for (int i = 1; i <= n; ++i) {
        float h = h0 + rise * ease(static_cast<float>(i) / n);
        add(length / n, h, h, s);
    }
    return *this;
}

Course& Course::kicker(float upLength, float height, float landingLength, Surface s) {
    float g = this->height();
    // Flat at the foot and steepest at the lip, so it throws the bike up without a bump at the
    // start; t * t climbs hardest at the lip, at 2 * height / upLength.
    upLength = std::max(upLength, 2 * height / kSteepestKicker);
    int n = stepsFor(upLength) / 2 + 2;
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        add(upLength / n, g + height * t * t, g, s);
    }
    // Over the rounded lip the road falls away far faster than it rose: a bike that leaves the
    // lip flies, one that rolls off lands on the slope, and nothing is left to hang a frame on.
    float top = g + height;
    int m = std::max(8, stepsFor(landingLength));
    for (int i = 1; i <= m; ++i) {
        float t = static_cast<float>(i) / m;
        add(landingLength / m, top + (g - top) * ease(t), g, s);
    }
    return *this;
}

Course& Course::table(float upLength, float height, float topLength, float downLength, Surface s) {
    float g = this->height();
    // Its face is a kicker's: flat at the foot, steepest at the top edge, which throws a fast
    // bike clear of the top; a slow one rolls over the edge onto it.
    upLength = std::max(upLength, 2 * height / kSteepestKicker);
    int n = stepsFor(upLength) / 2 + 2;
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        add(upLength / n, g + height * t * t, g, s);
    }
    // Cut as a flat is, so the top has no long thin triangles.
    int top = std::max(1, static_cast<int>(std::ceil(topLength / kLongestFlat)));
    for (int i = 0; i < top; ++i) add(topLength / top, g + height, g, s);
    downLength = easedLength(downLength, height, kSteepestRoller);
    int m = stepsFor(downLength) / 2 + 2;
    for (int i = 1; i <= m; ++i) add(downLength / m, g + height * (1.0f - ease(static_cast<float>(i) / m)), g, s);
    return *this;
}

Course& Course::bumps(int count, float wavelength, float height, Surface s) {
    float g = this->height();
    // A roller climbs hardest half way up, at height * pi / wavelength.
    wavelength = std::max(wavelength, height * kPi / kSteepestRoller);
    int n = std::max(6, stepsFor(wavelength));
    for (int b = 0; b < count; ++b)
        for (int i = 1; i <= n; ++i) {
            float t = static_cast<float>(i) / n;
            add(wavelength / n, g + height * 0.5f * (1.0f - std::cos(t * 2 * kPi)), g, s);
        }
    return *this;
}

Course& Course::step(float rise, float length, Surface s) {
    float h0 = height();
    length = easedLength(length, rise, kSteepestKicker);
    int n = std::max(4, stepsFor(length) * 2);
    for (int i = 1; i <= n; ++i) {
        float h = h0 + rise * ease(static_cast<float>(i) / n);
        add(length / n, h, h, s);
    }
    return *this;
}

Course& Course::repeatUntil(float length, void (*pattern)(Course&)) {
    while (this->length() < length) {
        float before = height();
        pattern(*this);
        WHEELIE_ASSERT(std::fabs(height() - before) < 0.01f, "a repeated pattern must end at its start height");
    }
    return *this;
}

float Course::heightAt(float s) const {
    if (s <= points_.front().s) return points_.front().h;
    auto it =
        std::lower_bound(points_.begin(), points_.end(), s, [](const CoursePoint& p, float v) { return p.s < v; });
    if (it == points_.end()) return points_.back().h;
    const CoursePoint& b = *it;
    const CoursePoint& a = *(it - 1);
    float span = b.s - a.s;
    return span <= 1e-6f ? b.h : a.h + (b.h - a.h) * (s - a.s) / span;
}

Surface Course::surfaceAt(float s) const {
    auto it =
        std::lower_bound(points_.begin(), points_.end(), s, [](const CoursePoint& p, float v) { return p.s < v; });
    if (it == points_.begin()) ++it;
    if (it == points_.end()) --it;
    return it->surface;
}

} // namespace content::ride
