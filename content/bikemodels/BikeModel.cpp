#include <cmath>

#include "content/bikemodels/BikeParts.hpp"
#include "content/bikemodels/MeshKit.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"

namespace content {

using engine::Color;
using engine::makeMaterial;
using engine::MaterialPtr;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

bool isSport(const BikeLook& l) { return l.style == BikeStyle::Sport; }

// Above-the-ground heights in the root's space.
struct Lift {
    float ground;
    Vector3 at(float x, float y, float z) const { return {x, y + ground, z}; }
    Vector2 zy(float z, float y) const { return {z, y + ground}; }
};

} // namespace

Palette makePalette(const BikeLook& look) {
    Palette p;
    // The paintable three carry fixed names: the paint shop and bikeMaterials find them so.
    p.chassis = makeMaterial("chassis", look.paint);
    p.rim1 = makeMaterial("rim1", look.rim);
    p.rim2 = makeMaterial("rim2", look.rim);
    p.accent = makeMaterial("accent", look.accent);
    p.frame = makeMaterial("frame", look.style == BikeStyle::Naked ? look.accent : Color::rgb8(45, 45, 50));
    p.metal = makeMaterial("metal", Color::rgb8(200, 200, 205));
    p.tyre = makeMaterial("tyre", Color::rgb8(22, 22, 24));
    p.seat = makeMaterial("seat", Color::rgb8(30, 28, 28));
    p.engine = makeMaterial("engine", Color::rgb8(80, 80, 86));
    p.glass = makeMaterial("screen", Color(0.35f, 0.45f, 0.55f, 1));
    p.light = makeMaterial("lamp", Color::rgb8(255, 245, 200));
    p.light->unlit = true;
    p.rider = makeMaterial("suit", darker(look.accent, 0.9f));
    p.riderDark = makeMaterial("suitdark", Color::rgb8(35, 35, 40));
    p.skin = makeMaterial("skin", Color::rgb8(225, 180, 150));
    p.helmet = makeMaterial("helmetpaint", look.paint);
    return p;
}

BikeLayout bikeLayout(const BikeLook& l) {
    BikeLayout a;
    const float H = restHeight(l);
    a.ground = -H;
    const float wb = l.wheelbase;
    a.rearAxle = {0, -0.3f, -wb / 2};
    a.frontAxle = {0, -0.3f, wb / 2};

    float headRise = 0.12f, headBack = 0.24f;
    switch (l.style) {
    case BikeStyle::Sport:
        headRise = 0.05f;
        headBack = 0.22f;
        break;
    case BikeStyle::Supermoto:
        headRise = 0.1f;
        headBack = 0.27f;
        break;
    case BikeStyle::Cruiser:
        headRise = 0.2f;
        headBack = 0.36f;
        break;
    case BikeStyle::Classic:
        headRise = 0.15f;
        headBack = 0.26f;
        break;
    case BikeStyle::Quad:
        headRise = 0.12f;
        headBack = 0.12f;
        break;
    case BikeStyle::Monkey:
        headRise = 0.14f;
        headBack = 0.15f;
        break;
    case BikeStyle::Naked: break;
    }
    a.headTop = {0, l.seatHeight + headRise - H, wb / 2 - headBack};
    Vector3 fork = a.frontAxle - a.headTop;
    a.forkLength = fork.magnitude();
    a.rake = std::atan2(fork.z, -fork.y) * engine::math::Rad2Deg;

    const float seatZ = l.style == BikeStyle::Monkey ? -0.08f : l.style == BikeStyle::Quad ? -0.12f : -wb * 0.12f;
    a.seat = {0, l.seatHeight - H, seatZ};
    const float pegY = std::max(0.3f, H - 0.3f + 0.05f) - H;
    const float pegX = l.style == BikeStyle::Quad ? 0.3f : 0.2f;
    const float pegZ = seatZ + (isSport(l) ? -0.1f : l.style == BikeStyle::Quad ? 0.12f : 0.0f);
    a.leftPeg = {-pegX, pegY, pegZ};
    a.rightPeg = {pegX, pegY, pegZ};
    a.backSeat = {0, l.seatHeight + 0.05f - H, seatZ - 0.35f};

    const bool clipOns = isSport(l);
    const float w = l.barWidth;
    a.leftGrip = {-w, l.barRise, clipOns ? -0.1f : -0.14f};
    a.rightGrip = {w, l.barRise, clipOns ? -0.1f : -0.14f};
    return a;
}

// -- body -----------------------------------------------------------------------------------------

namespace {

void exhaust(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p, Vector3& tip) {
    const Lift g{a.ground};
    const float wheelC = -a.ground - 0.3f; // wheel centre above the ground
    const Vector3 port = g.at(0.05f, wheelC + 0.2f, 0.18f);
    switch (l.exhaust) {
    case Exhaust::UnderBelly: {
        Vector3 box = g.at(0.0f, wheelC - 0.08f, -0.05f);
        k.rod(p.metal, port, box + Vector3{0.05f, 0.02f, 0.2f}, 0.025f);
        k.box(p.engine, box, {0.2f, 0.12f, 0.38f});
        tip = box + Vector3{0.08f, 0, -0.2f};
        break;
    }
    case Exhaust::SideLow: {
        Vector3 from = g.at(0.17f, wheelC + 0.02f, -0.05f);
        Vector3 to = g.at(0.19f, wheelC + 0.2f, a.rearAxle.z + 0.05f);
        k.rod(p.metal, port, from, 0.028f);
        k.rod(p.metal, from, from + (to - from) * 0.3f, 0.03f);
        k.rod(p.engine, from + (to - from) * 0.3f, to, 0.07f, 12);
        tip = to;
        break;
    }
    case Exhaust::HighSide: {
        Vector3 bend = g.at(0.16f, wheelC + 0.12f, -0.02f);
        Vector3 from = g.at(0.17f, l.seatHeight - 0.18f, a.seat.z - 0.2f);
        Vector3 to = g.at(0.17f, l.seatHeight - 0.02f, a.seat.z - 0.55f);
        k.rod(p.metal, port, bend, 0.025f);
        k.rod(p.metal, bend, from, 0.025f);
        k.rod(p.metal, from, to, 0.055f, 12);
        tip = to;
        break;
    }
    case Exhaust::UnderTail: {
        Vector3 from = g.at(0.0f, l.seatHeight - 0.16f, a.seat.z - 0.3f);
        Vector3 to = g.at(0.0f, l.seatHeight - 0.08f, a.seat.z - 0.62f);
        k.rod(p.metal, port, g.at(0.08f, wheelC + 0.02f, -0.1f), 0.028f);
        k.rod(p.metal, g.at(0.08f, wheelC + 0.02f, -0.1f), from, 0.028f);
        k.box(p.metal, (from + to) * 0.5f, {0.12f, 0.09f, 0.32f});
        k.disc(p.engine, to + Vector3{-0.03f, 0, 0}, 0.03f, 0.02f);
        tip = to;
        break;
    }
    case Exhaust::TwinLow: {
        for (float dy : {0.0f, 0.11f}) {
            Vector3 from = g.at(0.18f, wheelC + dy, 0.05f);
            Vector3 to = g.at(0.2f, wheelC + dy + 0.06f, a.rearAxle.z - 0.05f);
            k.rod(p.metal, port + Vector3{0, dy * 0.5f, 0}, from, 0.025f);
            k.rod(p.metal, from, to, 0.045f, 12);
            tip = to;
        }
        break;
    }
    }
}

void frame(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float wheelC = -a.ground - 0.3f;
    const Vector3 pivot = g.at(0, wheelC + 0.12f, -0.14f);
    // Swing arm, both sides.
    for (float x : {-0.1f, 0.1f}) k.rod(p.frame, pivot + Vector3{x, 0, 0}, a.rearAxle + Vector3{x, 0, 0}, 0.028f);
    k.rod(p.frame, pivot + Vector3{-0.1f, 0, 0}, pivot + Vector3{0.1f, 0, 0}, 0.03f);
    // Spars from the steering head to the pivot, and a subframe under the seat.
    for (float x : {-0.08f, 0.08f}) {
        k.rod(p.frame, a.headTop + Vector3{x * 0.5f, -0.05f, 0}, pivot + Vector3{x, 0.1f, 0}, 0.032f);
        k.rod(p.frame, pivot + Vector3{x, 0.1f, 0}, g.at(x, l.seatHeight - 0.1f, a.seat.z - 0.45f), 0.02f);
    }
    if (l.style == BikeStyle::Naked) {
        // A trellis: the triangles are the look of these bikes.
        for (float x : {-0.1f, 0.1f}) {
            Vector3 top = a.headTop + Vector3{x * 0.6f, -0.04f, 0};
            Vector3 low = g.at(x, wheelC + 0.28f, a.headTop.z - 0.15f);
            Vector3 mid = g.at(x, l.seatHeight - 0.1f, (a.headTop.z + pivot.z) * 0.5f);
            k.rod(p.frame, top, low, 0.02f);
            k.rod(p.frame, low, mid, 0.02f);
            k.rod(p.frame, mid, pivot + Vector3{x, 0.08f, 0}, 0.02f);
            k.rod(p.frame, low, pivot + Vector3{x, 0.12f, 0}, 0.02f);
        }
    }
}

void engineBlock(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float wheelC = -a.ground - 0.3f;
    const float size = l.style == BikeStyle::Monkey ? 0.7f : 1.0f;
    k.box(p.engine, g.at(0, wheelC + 0.1f * size, 0.02f), Vector3{0.26f, 0.26f, 0.4f} * size);
    switch (l.style) {
    case BikeStyle::Supermoto:
    case BikeStyle::Monkey:
        // A single: one tall cylinder leaning forward.
        k.box(p.engine, g.at(0, wheelC + 0.3f * size, 0.1f * size), Vector3{0.16f, 0.24f, 0.16f} * size,
              Quaternion::euler(20, 0, 0));
        k.box(p.metal, g.at(0, wheelC + 0.43f * size, 0.14f * size), Vector3{0.18f, 0.04f, 0.18f} * size,
              Quaternion::euler(20, 0, 0));
        break;
    case BikeStyle::Cruiser:
        // A big V: two cylinders fore and aft.
        k.box(p.engine, g.at(0, wheelC + 0.32f, 0.2f), {0.18f, 0.3f, 0.18f}, Quaternion::euler(30, 0, 0));
        k.box(p.engine, g.at(0, wheelC + 0.32f, -0.12f), {0.18f, 0.3f, 0.18f}, Quaternion::euler(-30, 0, 0));
        break;
    case BikeStyle::Classic:
        // An air-cooled four: finned, chrome covers on the sides.
        for (int i = 0; i < 4; ++i)
            k.box(p.engine, g.at(0, wheelC + 0.24f + i * 0.045f, 0.08f), {0.34f - i * 0.02f, 0.025f, 0.24f});
        k.disc(p.metal, g.at(0.14f, wheelC + 0.08f, 0.0f), 0.09f, 0.03f);
        break;
    default: k.box(p.engine, g.at(0, wheelC + 0.3f, 0.08f), {0.3f, 0.2f, 0.24f}, Quaternion::euler(25, 0, 0)); break;
    }
}

// The classic: a round tank, a flat seat and a chrome tail.
void classicTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float z0 = a.seat.z;
    k.ball(p.chassis, g.at(0, s + 0.1f, z0 + 0.42f), 0.22f, {0.75f, 0.5f, 1.25f});
    k.side(p.seat,
           {g.zy(z0 + 0.18f, s - 0.04f), g.zy(z0 + 0.16f, s + 0.04f), g.zy(z0 - 0.42f, s + 0.04f),
            g.zy(z0 - 0.44f, s - 0.04f)},
           0.28f);
    k.side(p.chassis,
           {g.zy(z0 - 0.05f, s - 0.22f), g.zy(z0 - 0.05f, s - 0.05f), g.zy(z0 - 0.3f, s - 0.05f),
            g.zy(z0 - 0.3f, s - 0.22f)},
           0.24f);
    k.side(p.metal,
           {g.zy(z0 - 0.3f, s - 0.06f), g.zy(z0 - 0.55f, s - 0.04f), g.zy(z0 - 0.7f, s - 0.15f),
            g.zy(z0 - 0.66f, s - 0.18f), g.zy(z0 - 0.5f, s - 0.1f)},
           0.18f);
    k.box(p.light, g.at(0, s - 0.08f, z0 - 0.68f), {0.1f, 0.04f, 0.03f});
}

// The cruiser: a long tank, a stepped seat and a short tail over a fat tyre.
void cruiserTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float hz = a.headTop.z, hy = a.headTop.y - a.ground;
    const float z0 = a.seat.z;
    k.side(p.chassis,
           {g.zy(hz - 0.04f, hy - 0.06f), g.zy(hz - 0.02f, hy + 0.02f), g.zy(z0 + 0.25f, s + 0.12f),
            g.zy(z0 + 0.18f, s - 0.06f), g.zy(hz - 0.2f, hy - 0.2f)},
           0.36f);
    k.side(p.seat,
           {g.zy(z0 + 0.2f, s - 0.02f), g.zy(z0 + 0.16f, s + 0.05f), g.zy(z0 - 0.3f, s + 0.06f),
            g.zy(z0 - 0.38f, s + 0.14f), g.zy(z0 - 0.44f, s + 0.12f), g.zy(z0 - 0.4f, s - 0.04f)},
           0.34f);
    // The short tail ends over a fat tyre.
    k.side(p.chassis,
           {g.zy(z0 - 0.36f, s - 0.02f), g.zy(z0 - 0.5f, s + 0.04f), g.zy(z0 - 0.62f, s - 0.04f),
            g.zy(z0 - 0.5f, s - 0.1f)},
           0.22f);
    k.box(p.light, g.at(0, s - 0.02f, z0 - 0.6f), {0.14f, 0.03f, 0.03f});
    // Side scoops and the radiator behind the front wheel.
    for (float x : {-0.2f, 0.2f})
        k.side(p.accent, {g.zy(hz - 0.1f, hy - 0.12f), g.zy(hz - 0.36f, hy - 0.06f), g.zy(hz - 0.36f, hy - 0.3f)},
               0.03f, x);
    k.box(p.frame, g.at(0, hy - 0.38f, hz - 0.08f), {0.32f, 0.28f, 0.06f}, Quaternion::euler(-15, 0, 0));
}

// The supermoto: a slim tank and one long flat seat.
void supermotoTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float hz = a.headTop.z, hy = a.headTop.y - a.ground;
    const float z0 = a.seat.z;
    // Slim tank, one long flat seat running onto the tank, number boards on the sides.
    k.side(p.chassis,
           {g.zy(hz - 0.05f, hy - 0.1f), g.zy(hz - 0.04f, hy - 0.02f), g.zy(z0 + 0.3f, s + 0.06f),
            g.zy(z0 + 0.2f, s - 0.08f)},
           0.28f);
    k.side(p.seat,
           {g.zy(z0 + 0.34f, s + 0.02f), g.zy(z0 + 0.3f, s + 0.07f), g.zy(z0 - 0.5f, s + 0.05f),
            g.zy(z0 - 0.52f, s - 0.01f)},
           0.2f);
    k.side(p.chassis,
           {g.zy(z0 - 0.25f, s - 0.01f), g.zy(z0 - 0.8f, s + 0.1f), g.zy(z0 - 0.82f, s + 0.06f),
            g.zy(z0 - 0.3f, s - 0.1f)},
           0.16f);
    for (float x : {-0.12f, 0.12f})
        k.side(p.accent,
               {g.zy(z0 - 0.05f, s - 0.02f), g.zy(z0 - 0.38f, s - 0.0f), g.zy(z0 - 0.38f, s - 0.24f),
                g.zy(z0 - 0.1f, s - 0.22f)},
               0.02f, x);
}

// The monkey bike: a round tank, a bench seat and deep fenders.
void monkeyTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float z0 = a.seat.z;
    k.ball(p.chassis, g.at(0, s + 0.04f, z0 + 0.33f), 0.2f, {0.85f, 0.6f, 1.3f});
    k.side(p.seat,
           {g.zy(z0 + 0.14f, s - 0.05f), g.zy(z0 + 0.12f, s + 0.06f), g.zy(z0 - 0.3f, s + 0.07f),
            g.zy(z0 - 0.34f, s - 0.04f)},
           0.3f);
    // Deep chrome fenders over the little wheels.
    k.side(p.metal,
           {g.zy(z0 - 0.12f, s - 0.12f), g.zy(z0 - 0.34f, s - 0.05f), g.zy(a.rearAxle.z - 0.2f, s - 0.18f),
            g.zy(a.rearAxle.z - 0.24f, s - 0.32f), g.zy(z0 - 0.3f, s - 0.16f)},
           0.16f);
    k.box(p.light, g.at(0, s - 0.2f, a.rearAxle.z - 0.25f), {0.08f, 0.05f, 0.03f});
}

// Naked and sport bikes: a tank that rises to the bars, a stepped seat and a kicked-up tail.
void streetTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float hz = a.headTop.z, hy = a.headTop.y - a.ground;
    const float z0 = a.seat.z;
    const bool sport = isSport(l);
    const float tankTop = sport ? hy + 0.06f : hy + 0.02f;
    k.side(p.chassis,
           {g.zy(hz - 0.06f, hy - 0.12f), g.zy(hz - 0.05f, tankTop), g.zy(z0 + 0.32f, s + 0.16f),
            g.zy(z0 + 0.2f, s + 0.02f), g.zy(z0 + 0.18f, s - 0.1f)},
           0.32f);
    k.side(p.seat,
           {g.zy(z0 + 0.22f, s - 0.04f), g.zy(z0 + 0.2f, s + 0.03f), g.zy(z0 - 0.2f, s + 0.04f),
            g.zy(z0 - 0.26f, s + 0.1f), g.zy(z0 - 0.4f, s + 0.12f), g.zy(z0 - 0.38f, s - 0.02f)},
           0.26f);
    const float tailEnd = z0 - (sport ? 0.7f : 0.58f);
    const float tailTop = s + (sport ? 0.16f : 0.1f);
    k.side(p.chassis,
           {g.zy(z0 - 0.12f, s - 0.14f), g.zy(z0 - 0.3f, s + 0.06f), g.zy(tailEnd + 0.05f, tailTop),
            g.zy(tailEnd, tailTop - 0.04f), g.zy(z0 - 0.3f, s - 0.16f)},
           0.2f);
    k.box(p.light, g.at(0, tailTop - 0.04f, tailEnd - 0.005f), {0.12f, 0.03f, 0.02f});
    // A hugger over the rear tyre and a licence holder behind it.
    k.box(p.frame, g.at(0, -a.ground - 0.3f + l.wheelRadius + 0.05f, a.rearAxle.z + 0.12f),
          {l.rearTyre + 0.04f, 0.02f, 0.3f}, Quaternion::euler(-25, 0, 0));
    k.box(p.accent, g.at(0, s - 0.12f, tailEnd - 0.1f), {0.18f, 0.12f, 0.01f}, Quaternion::euler(-20, 0, 0));

    if (sport) {
        // The full fairing: nose, flanks, belly pan; a screen and twin lamps.
        const float nose = l.mass > 2300 ? 0.3f : 0.2f; // the big Busas wear a long bulbous nose
        const float wheelC = -a.ground - 0.3f;
        k.side(p.chassis,
               {g.zy(hz + nose, hy - 0.1f), g.zy(hz + 0.08f, hy + 0.08f), g.zy(hz - 0.2f, hy - 0.02f),
                g.zy(z0 + 0.2f, s - 0.12f), g.zy(-0.2f, wheelC - 0.05f), g.zy(hz - 0.12f, wheelC - 0.06f),
                g.zy(hz + 0.02f, hy - 0.42f)},
               0.4f);
        k.side(p.accent,
               {g.zy(hz - 0.02f, hy - 0.15f), g.zy(hz - 0.3f, hy - 0.2f), g.zy(-0.15f, wheelC + 0.05f),
                g.zy(hz - 0.2f, wheelC + 0.02f)},
               0.41f);
        k.side(p.glass, {g.zy(hz + 0.08f, hy + 0.08f), g.zy(hz - 0.14f, hy + 0.24f), g.zy(hz - 0.2f, hy + 0.02f)},
               0.28f);
        for (float x : {-0.07f, 0.07f}) k.box(p.light, g.at(x, hy - 0.07f, hz + nose - 0.01f), {0.1f, 0.05f, 0.04f});
    } else {
        // A small radiator between the spars and a belly guard.
        k.box(p.frame, g.at(0, hy - 0.32f, hz - 0.12f), {0.3f, 0.22f, 0.05f}, Quaternion::euler(-10, 0, 0));
        k.box(p.accent, g.at(0, -a.ground - 0.3f - 0.05f, 0.0f), {0.22f, 0.05f, 0.4f});
    }
}

// Tank, seat and tail of a two-wheeler, as outlines seen from the side.
void tankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    switch (l.style) {
    case BikeStyle::Classic: classicTankSeatTail(k, l, a, p); return;
    case BikeStyle::Cruiser: cruiserTankSeatTail(k, l, a, p); return;
    case BikeStyle::Supermoto: supermotoTankSeatTail(k, l, a, p); return;
    case BikeStyle::Monkey: monkeyTankSeatTail(k, l, a, p); return;
    default: streetTankSeatTail(k, l, a, p); return;
    }
}

// The quad: a wide body with fenders over both pairs of wheels, a saddle and footboards.
void quadBody(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float wheelTop = -a.ground - 0.3f + l.wheelRadius;
    for (float z : {a.frontAxle.z, a.rearAxle.z}) {
        k.side(p.chassis,
               {g.zy(z + 0.34f, wheelTop - 0.05f), g.zy(z + 0.18f, wheelTop + 0.08f), g.zy(z - 0.18f, wheelTop + 0.08f),
                g.zy(z - 0.34f, wheelTop - 0.05f), g.zy(z - 0.3f, wheelTop - 0.02f), g.zy(z + 0.3f, wheelTop - 0.02f)},
               1.15f);
        // A rack on top, and the bumper.
        k.box(p.frame, g.at(0, wheelTop + 0.12f, z), {0.7f, 0.025f, 0.3f});
        const float out = z > 0 ? 0.5f : -0.45f;
        k.rod(p.frame, g.at(-0.3f, wheelTop - 0.05f, z + out), g.at(0.3f, wheelTop - 0.05f, z + out), 0.03f);
    }
    k.side(p.chassis,
           {g.zy(a.frontAxle.z - 0.25f, wheelTop + 0.05f), g.zy(a.headTop.z + 0.05f, -a.ground + a.headTop.y - 0.05f),
            g.zy(a.seat.z + 0.3f, s + 0.05f), g.zy(a.rearAxle.z + 0.2f, wheelTop + 0.05f),
            g.zy(a.rearAxle.z + 0.25f, wheelTop - 0.25f), g.zy(a.frontAxle.z - 0.3f, wheelTop - 0.25f)},
           0.42f);
    k.side(p.seat,
           {g.zy(a.seat.z + 0.3f, s + 0.0f), g.zy(a.seat.z + 0.25f, s + 0.07f), g.zy(a.seat.z - 0.35f, s + 0.07f),
            g.zy(a.seat.z - 0.38f, s - 0.03f)},
           0.34f);
    for (float x : {-0.3f, 0.3f})
        k.box(p.frame, g.at(x, -a.ground + a.leftPeg.y - 0.02f, a.leftPeg.z), {0.2f, 0.03f, 0.45f});
    k.box(p.light, g.at(0, wheelTop + 0.0f, a.frontAxle.z + 0.34f), {0.3f, 0.06f, 0.03f});
    k.box(p.engine, g.at(0, wheelTop - 0.15f, 0.0f), {0.36f, 0.3f, 0.5f});
}

// A frame of the monkey: one big spine tube from the head round under the tank.
void monkeyFrame(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float wheelC = -a.ground - 0.3f;
    Vector3 under = g.at(0, l.seatHeight - 0.12f, a.seat.z + 0.25f);
    k.rod(p.chassis, a.headTop + Vector3{0, -0.05f, 0}, under, 0.06f, 12);
    k.rod(p.chassis, under, g.at(0, wheelC + 0.18f, -0.05f), 0.05f, 12);
    const Vector3 pivot = g.at(0, wheelC + 0.06f, -0.1f);
    for (float x : {-0.08f, 0.08f}) {
        k.rod(p.metal, pivot + Vector3{x, 0, 0}, a.rearAxle + Vector3{x, 0, 0}, 0.022f);
        // Twin shocks.
        k.rod(p.metal, a.rearAxle + Vector3{x * 1.3f, 0.02f, 0.02f},
              g.at(x * 1.3f, l.seatHeight - 0.08f, a.seat.z - 0.2f), 0.025f);
    }
}

} // namespace

Vector3 buildBody(engine::Scene& scene, SceneObject* main2, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    MeshKit k;
    Vector3 tip;
    switch (l.style) {
    case BikeStyle::Quad: quadBody(k, l, a, p); break;
    case BikeStyle::Monkey:
        monkeyFrame(k, l, a, p);
        engineBlock(k, l, a, p);
        tankSeatTail(k, l, a, p);
        break;
    default:
        frame(k, l, a, p);
        engineBlock(k, l, a, p);
        tankSeatTail(k, l, a, p);
        break;
    }
    exhaust(k, l, a, p, tip);
    SceneObject* body = scene.createObject("body", main2);
    k.attach(body, std::string(l.rootName) + " body");
    return tip;
}

// -- fork and bars --------------------------------------------------------------------------------

void buildSteer(engine::Scene& scene, SceneObject* steer, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    MeshKit k;
    const float L = a.forkLength;
    const float r = l.wheelRadius;
    if (l.style == BikeStyle::Quad) {
        k.rod(p.frame, {0, 0.02f, 0}, {0, -L * 0.55f, 0}, 0.03f);
        for (float x : {-0.32f, 0.32f}) k.rod(p.frame, {0, -L * 0.5f, 0}, {x, -L, 0}, 0.03f);
    } else {
        const float spread = l.frontTyre / 2 + 0.035f;
        const float upside = l.style == BikeStyle::Sport || l.style == BikeStyle::Supermoto ? 0.05f : 0.0f;
        for (float x : {-spread, spread}) {
            k.rod(p.metal, {x, 0.03f, 0}, {x, -L * 0.55f, 0}, 0.024f + upside * 0.2f);
            k.rod(p.frame, {x, -L * 0.55f, 0}, {x, -L, 0}, 0.03f - upside * 0.2f);
        }
        k.box(p.frame, {0, 0.0f, 0}, {spread * 2 + 0.08f, 0.04f, 0.08f});
        k.box(p.frame, {0, -0.14f, 0}, {spread * 2 + 0.08f, 0.04f, 0.08f});
        // Front mudguard; the supermoto's sits high under the clamp.
        if (l.style == BikeStyle::Supermoto)
            k.side(p.accent, {{0.35f, -0.2f}, {0.0f, -0.16f}, {-0.2f, -0.24f}, {-0.1f, -0.28f}, {0.3f, -0.24f}},
                   l.frontTyre + 0.04f);
        else
            k.side(l.style == BikeStyle::Classic || l.style == BikeStyle::Monkey ? p.metal : p.chassis,
                   {{0.24f, -L + r * 0.6f},
                    {0.05f, -L + r + 0.05f},
                    {-0.2f, -L + r * 0.75f},
                    {-0.18f, -L + r * 0.7f},
                    {0.04f, -L + r + 0.02f},
                    {0.22f, -L + r * 0.55f}},
                   l.frontTyre + 0.04f);
    }
    // Bars.
    const Vector3 lg = a.leftGrip, rg = a.rightGrip;
    if (l.style == BikeStyle::Sport) {
        for (const Vector3& g : {lg, rg}) {
            Vector3 clamp{g.x > 0 ? 0.09f : -0.09f, -0.03f, 0};
            k.rod(p.frame, clamp, g, 0.016f);
        }
    } else {
        for (const Vector3& g : {lg, rg})
            k.rod(p.frame, {g.x > 0 ? 0.04f : -0.04f, 0.02f, 0}, {g.x * 0.35f, g.y, g.z * 0.6f}, 0.018f);
        k.rod(l.style == BikeStyle::Monkey || l.style == BikeStyle::Classic ? p.metal : p.frame, lg, rg, 0.014f);
    }
    for (const Vector3& g : {lg, rg}) {
        Vector3 in{g.x > 0 ? -0.11f : 0.11f, 0, 0};
        k.rod(p.seat, g, g + in, 0.02f);
    }
    // Headlamps that turn with the bars.
    switch (l.style) {
    case BikeStyle::Naked:
        k.box(p.chassis, {0, -0.08f, 0.12f}, {0.2f, 0.16f, 0.1f}, Quaternion::euler(-10, 0, 0));
        k.box(p.light, {0, -0.1f, 0.17f}, {0.14f, 0.08f, 0.02f});
        break;
    case BikeStyle::Classic:
    case BikeStyle::Monkey:
        k.ball(p.metal, {0, -0.1f, 0.12f}, 0.09f);
        k.disc(p.light, {0, -0.1f, 0.2f}, 0.075f, 0.02f);
        break;
    case BikeStyle::Cruiser:
        k.box(p.light, {0, -0.12f, 0.12f}, {0.16f, 0.06f, 0.04f});
        k.box(p.accent, {0, -0.12f, 0.09f}, {0.2f, 0.1f, 0.05f});
        break;
    case BikeStyle::Supermoto:
        k.box(p.accent, {0, -0.08f, 0.1f}, {0.24f, 0.26f, 0.02f}, Quaternion::euler(-15, 0, 0));
        k.box(p.light, {0, -0.08f, 0.12f}, {0.08f, 0.06f, 0.02f});
        break;
    default: break;
    }
    SceneObject* mesh = scene.createObject("fork", steer);
    k.attach(mesh, std::string(l.rootName) + " fork");
    (void)a;
}

// -- wheels ---------------------------------------------------------------------------------------

void buildWheel(SceneObject* wheel, const BikeLook& l, bool front, const Palette& p) {
    MeshKit k;
    const float r = l.wheelRadius;
    const MaterialPtr& rim = front ? p.rim1 : p.rim2;
    const bool wire = l.style == BikeStyle::Classic || l.style == BikeStyle::Supermoto || l.style == BikeStyle::Monkey;
    auto one = [&](float x, float w) {
        k.disc(p.tyre, {x, 0, 0}, r, w, 22);
        k.disc(p.tyre, {x, 0, 0}, r * 0.93f, w + 0.02f, 22); // the sidewall's bulge
        k.disc(rim, {x, 0, 0}, r * 0.72f, w + 0.024f, 20);
        k.disc(p.engine, {x, 0, 0}, r * 0.62f, w + 0.028f, 20);
        k.disc(p.metal, {x, 0, 0}, r * 0.14f, w + 0.06f, 10);
        if (wire) {
            for (int i = 0; i < 12; ++i)
                k.box(rim, {x, 0, 0}, {w + 0.032f, r * 1.24f, 0.008f}, Quaternion::euler(i * 15.0f, 0, 0));
        } else {
            const int arms = l.style == BikeStyle::Quad ? 4 : (front ? 5 : 3);
            for (int i = 0; i < arms; ++i) {
                Quaternion q = Quaternion::euler(i * 360.0f / arms, 0, 0);
                k.box(rim, Vector3{x, 0, 0} + q * Vector3{0, r * 0.38f, 0}, {w + 0.032f, r * 0.5f, 0.05f}, q);
            }
        }
    };
    if (l.style == BikeStyle::Quad) {
        const float track = front ? 0.42f : 0.46f;
        const float w = front ? l.frontTyre : l.rearTyre;
        one(-track, w);
        one(track, w);
        k.rod(p.frame, {-track, 0, 0}, {track, 0, 0}, 0.03f);
    } else {
        one(0, front ? l.frontTyre : l.rearTyre);
        // Brake discs: two up front on the big bikes, one behind.
        const float offset = (front ? l.frontTyre : l.rearTyre) / 2 + 0.03f;
        k.disc(p.metal, {-offset, 0, 0}, r * (front ? 0.55f : 0.42f), 0.01f, 20);
        if (front && l.mass >= 1800) k.disc(p.metal, {offset, 0, 0}, r * 0.55f, 0.01f, 20);
    }
    k.attach(wheel, std::string(l.rootName) + (front ? " front wheel" : " rear wheel"));
}

} // namespace content
