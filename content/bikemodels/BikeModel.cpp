/*
 * Builds the visible meshes of a bike from its look. bikeLayout first turns the look's measures
 * into key points and makePalette makes the materials; buildBody, buildSteer and buildWheel then
 * each gather their parts in one MeshKit and attach it to a scene object. Body parts are placed
 * from the bike's origin, fork parts from the steering head with the fork running down -y, and
 * wheel parts from the axle's middle with x along the axle. The parts meet only if the builders
 * are given the same look, and a layout made from it.
 */
#include <algorithm>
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

// Scales the three colour channels only; alpha passes through unchanged.
Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

bool isSport(const BikeLook& l) { return l.style == BikeStyle::Sport; }

// Bodywork: an outline with its edges rolled and its corners rounded, never a box edge.
void shell(MeshKit& k, const MaterialPtr& m, const std::vector<Vector2>& zy, float width, float x = 0) {
    // The edge is 0.045 at most and 0.4 of the width on thin plates, so the edges of the two faces
    // together use 0.8 of the width and cannot meet. A board 0.02 wide gets 0.008.
    k.panel(m, zy, width, x, std::min(0.045f, width * 0.4f), 0.05f);
}

void block(MeshKit& k, const MaterialPtr& m, Vector3 at, Vector3 size, Quaternion rotation = {}) {
    // The rounding follows the smallest side and stays under half of it, so opposite edges keep a
    // flat between them: a plate 0.02 thick gets 0.006, the 0.26 x 0.26 x 0.4 crankcase 0.078.
    k.roundedBox(m, at, size, std::min({size.x, size.y, size.z}) * 0.3f, rotation);
}

void pipe(MeshKit& k, const MaterialPtr& m, Vector3 from, Vector3 to, float radius, int segments = 0) {
    // Thin tubes need fewer sides to look round at the ride's distance.
    k.tube(m, {from, to}, radius, segments > 0 ? segments : radius < 0.022f ? 6 : 8, 0);
}

} // namespace

// How far right of the middle the chain runs: clear of the rear tyre and the crankcase.
float chainSide(const BikeLook& l) { return std::max(l.rearTyre * 0.5f + 0.035f, 0.145f); }

namespace {

// Above-the-ground heights in the root's space.
struct Lift {
    // The ground's height in root space, negative because the origin rides above it. With -0.619,
    // a height of 0.86 above the ground becomes y = 0.241.
    float ground;
    Vector3 at(float x, float y, float z) const { return {x, y + ground, z}; }
    // Outline points for shell() are (z, y), in that order: forward first, then up.
    Vector2 zy(float z, float y) const { return {z, y + ground}; }
};

} // namespace

// Materials are shared by the body, fork and wheels of a bike, so one palette should go to all the
// builders; recolouring one of its materials then shows on every part that uses it.
Palette makePalette(const BikeLook& look) {
    Palette p;
    // The paintable three carry fixed names: the paint shop and bikeMaterials find them so.
    p.chassis = makeMaterial("chassis", look.paint);
    // Both rims start in the same colour but are separate materials: buildWheel gives rim1 to the
    // front and rim2 to the rear, so each can be repainted without the other.
    p.rim1 = makeMaterial("rim1", look.rim);
    p.rim2 = makeMaterial("rim2", look.rim);
    p.accent = makeMaterial("accent", look.accent);
    // Naked bikes show their trellis, so the frame takes the accent colour there. The fork legs
    // and clamps use this material too and follow it.
    p.frame = makeMaterial("frame", look.style == BikeStyle::Naked ? look.accent : Color::rgb8(45, 45, 50));
    p.metal = makeMaterial("metal", Color::rgb8(200, 200, 205));
    p.tyre = makeMaterial("tyre", Color::rgb8(22, 22, 24));
    p.seat = makeMaterial("seat", Color::rgb8(30, 28, 28));
    p.engine = makeMaterial("engine", Color::rgb8(80, 80, 86));
    p.glass = makeMaterial("screen", Color(0.35f, 0.45f, 0.55f, 1));
    p.light = makeMaterial("lamp", Color::rgb8(255, 245, 200));
    // Unlit keeps the lamps at their full colour in shadow, as if they glowed.
    p.light->unlit = true;
    p.rider = makeMaterial("suit", darker(look.accent, 0.9f));
    p.riderDark = makeMaterial("suitdark", Color::rgb8(35, 35, 40));
    p.skin = makeMaterial("skin", Color::rgb8(225, 180, 150));
    p.helmet = makeMaterial("helmetpaint", look.paint);
    p.heat = makeMaterial("heat", Color::rgb8(120, 95, 130));
    return p;
}

// Heights are worked out above the ground and then lowered by H into root space. A Naked bike with
// wheelbase 1.35, seat 0.86 and H 0.619 gets its axles at z -0.675 and 0.675 and its head top at y
// 0.361, z 0.435. The fork is then (0, -0.661, 0.24), 0.703 long and raked about 20 degrees.
BikeLayout bikeLayout(const BikeLook& l) {
    BikeLayout a;
    const float H = restHeight(l);
    a.ground = -H;
    const float wb = l.wheelbase;
    a.rearAxle = {0, -0.3f, -wb / 2};
    a.frontAxle = {0, -0.3f, wb / 2};

    // The starting values are the Naked ones, which is why its case below is empty. headRise is
    // measured up from the seat, headBack rearward from the front axle, so a larger headBack gives
    // more rake.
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
    // The fork points down, so its y is negated to measure the angle from straight down. It is in
    // degrees and positive while the axle lies ahead of the head.
    a.rake = std::atan2(fork.z, -fork.y) * engine::math::Rad2Deg;

    // The two small or wide builds have fixed seat positions; on the rest the seat moves back with
    // the wheelbase, 0.162 behind the middle at 1.35.
    const float seatZ = l.style == BikeStyle::Monkey ? -0.08f : l.style == BikeStyle::Quad ? -0.12f : -wb * 0.12f;
    a.seat = {0, l.seatHeight - H, seatZ};
    // Pegs sit 0.05 above the wheel centre but at least 0.3 above the ground. The floor matters on
    // small wheels: with H 0.533 the first rule gives 0.283, so 0.3 is used.
    const float pegY = std::max(0.3f, H - 0.3f + 0.05f) - H;
    const float pegX = l.style == BikeStyle::Quad ? 0.3f : 0.2f;
    const float pegZ = seatZ + (isSport(l) ? -0.1f : l.style == BikeStyle::Quad ? 0.12f : 0.0f);
    a.leftPeg = {-pegX, pegY, pegZ};
    a.rightPeg = {pegX, pegY, pegZ};
    a.backSeat = {0, l.seatHeight + 0.05f - H, seatZ - 0.35f};

    const bool clipOns = isSport(l);
    const float w = l.barWidth;
    // Unlike the points above, the grips are in the steering head's own space, where buildSteer
    // draws the bars, so H is not taken off. The negative z brings them back toward the rider.
    a.leftGrip = {-w, l.barRise, clipOns ? -0.1f : -0.14f};
    a.rightGrip = {w, l.barRise, clipOns ? -0.1f : -0.14f};
    return a;
}

// -- body -----------------------------------------------------------------------------------------

namespace {

// A silencer from `from` to `to`: a can with tapered ends and a heat-blued tip at `to`.
void silencer(MeshKit& k, const Palette& p, Vector3 from, Vector3 to, float radius, const MaterialPtr& can) {
    const Vector3 d = to - from;
    const float L = d.magnitude();
    // Without a length there is no direction to turn the can to, so nothing is drawn.
    if (L < 1e-3f) return;
    // The lathe spins a profile round x, its points being (distance along x, radius), so x is what
    // has to be turned onto the silencer's line.
    const Quaternion q = Quaternion::fromToRotation(Vector3::right(), d);
    k.lathe(can, from, q,
            {{0, radius * 0.45f},
             {L * 0.12f, radius},
             {L * 0.9f, radius},
             {L * 0.97f, radius * 0.8f},
             {L * 0.97f, 0.0f},
             {0, 0.0f}},
            20, true, 25);
    // The tip starts at 0.95 L, inside the can's end at 0.97 L, so no gap shows between them. Its
    // inner wall at 0.38 of the radius leaves a hollow mouth: a can of radius 0.07 ends in a tip
    // 0.035 outside and 0.027 inside.
    k.lathe(p.heat, from, q,
            {{L * 0.95f, radius * 0.55f}, {L, radius * 0.5f}, {L, radius * 0.38f}, {L * 0.93f, radius * 0.38f}}, 16,
            true, 30);
}

// The engine end is placed from the wheel centre's height, the far end from the wheel, seat or
// rear axle as the type needs. `tip` is an output: each case sets it, there is no default, and a
// new Exhaust value has to set it too because buildBody returns it.
void exhaust(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p, Vector3& tip) {
    const Lift g{a.ground};
    const float wheelC = -a.ground - 0.3f; // wheel centre above the ground
    const Vector3 port = g.at(0.05f, wheelC + 0.2f, 0.18f);
    // Headers leave the port forward, curl down round the engine's front and run back.
    const Vector3 curl = g.at(0.1f, wheelC + 0.02f, 0.24f);
    switch (l.exhaust) {
    case Exhaust::UnderBelly: {
        // The box's height follows the wheel centre. With that at 0.319 above the ground the box
        // is centred at 0.239 and, being 0.12 tall, its underside clears the ground by 0.179.
        Vector3 box = g.at(0.0f, wheelC - 0.08f, -0.05f);
        k.tube(p.metal, {port, curl, box + Vector3{0.05f, 0.02f, 0.22f}}, 0.025f, 8, 0.45f);
        block(k, p.engine, box, {0.2f, 0.12f, 0.38f});
        k.lathe(p.heat, box + Vector3{0.07f, 0, -0.19f}, Quaternion::fromToRotation(Vector3::right(), Vector3::back()),
                {{0, 0.03f}, {0.02f, 0.03f}, {0.02f, 0.02f}, {0, 0.02f}}, 12, true);
        tip = box + Vector3{0.08f, 0, -0.2f};
        break;
    }
    case Exhaust::SideLow: {
        Vector3 from = g.at(0.17f, wheelC + 0.02f, -0.05f);
        Vector3 to = g.at(0.19f, wheelC + 0.2f, a.rearAxle.z + 0.05f);
        // The header runs along the silencer's own line for the first 0.3 of it and the can takes
        // over from there, so the two join without a kink.
        const Vector3 link = from + (to - from) * 0.3f;
        k.tube(p.metal, {port, curl + Vector3{0.05f, 0, 0}, from, link}, 0.028f, 8, 0.45f);
        silencer(k, p, link, to, 0.07f, p.engine);
        tip = to;
        break;
    }
    case Exhaust::HighSide: {
        Vector3 bend = g.at(0.16f, wheelC + 0.12f, -0.02f);
        // Both ends hang from the seat instead of the wheel, so the can stays tucked beside the
        // tail whatever the seat height.
        Vector3 from = g.at(0.17f, l.seatHeight - 0.18f, a.seat.z - 0.2f);
        Vector3 to = g.at(0.17f, l.seatHeight - 0.02f, a.seat.z - 0.55f);
        k.tube(p.metal, {port, curl + Vector3{0.04f, 0, 0}, bend, from}, 0.025f, 8, 0.45f);
        silencer(k, p, from, to, 0.055f, p.metal);
        tip = to;
        break;
    }
    case Exhaust::UnderTail: {
        Vector3 from = g.at(0.0f, l.seatHeight - 0.16f, a.seat.z - 0.3f);
        Vector3 to = g.at(0.0f, l.seatHeight - 0.08f, a.seat.z - 0.62f);
        k.tube(p.metal, {port, curl, g.at(0.08f, wheelC + 0.02f, -0.1f), from}, 0.028f, 8, 0.45f);
        // A block's long side lies on z, so it is turned from back(); the two round outlets below
        // are lathed about x and are turned from right() onto the same line.
        block(k, p.metal, (from + to) * 0.5f, {0.12f, 0.09f, 0.32f},
              Quaternion::fromToRotation(Vector3::back(), to - from));
        for (float x : {-0.03f, 0.03f})
            k.lathe(p.heat, to + Vector3{x, 0, 0}, Quaternion::fromToRotation(Vector3::right(), to - from),
                    {{-0.01f, 0.028f}, {0.01f, 0.028f}, {0.01f, 0.02f}, {-0.01f, 0.02f}}, 12, true);
        tip = to;
        break;
    }
    case Exhaust::TwinLow: {
        // Two cans stacked on the right, the second 0.11 higher. The tip is overwritten on the
        // second pass, so the upper can's end is the one returned.
        for (float dy : {0.0f, 0.11f}) {
            Vector3 from = g.at(0.18f, wheelC + dy, 0.05f);
            Vector3 to = g.at(0.2f, wheelC + dy + 0.06f, a.rearAxle.z - 0.05f);
            k.tube(p.metal, {port + Vector3{0, dy * 0.5f, 0}, curl + Vector3{0.06f, dy * 0.6f, 0}, from}, 0.025f, 8,
                   0.45f);
            silencer(k, p, from, to, 0.045f, p.metal);
            tip = to;
        }
        break;
    }
    }
}

// A box-section arm each side, deep at the pivot and tapering to the axle.
void swingarm(MeshKit& k, const BikeLayout& a, const MaterialPtr& m, Vector3 pivot) {
    // Works in the side view as (z, y). d runs from pivot to axle and n is square to it, so the
    // offsets along n set the depth: 0.105 at the pivot, 0.06 at the axle, at whatever angle the
    // arm lies.
    const Vector2 from{pivot.z, pivot.y}, to{a.rearAxle.z, a.rearAxle.y};
    const Vector2 d = (to - from).normalized(), n{-d.y, d.x};
    const Vector2 end = to - d * 0.04f;
    for (float x : {-0.1f, 0.1f})
        k.panel(m, {from + n * 0.05f, end + n * 0.03f, end - n * 0.03f, from - n * 0.055f}, 0.035f, x, 0.012f, 0.03f);
    pipe(k, m, pivot + Vector3{-0.1f, 0, 0}, pivot + Vector3{0.1f, 0, 0}, 0.03f);
}

// The drive on the right: a sprocket at the gearbox and a chain round it and the wheel's.
void chain(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p, Vector3 sprocket) {
    // buildWheel places the rear sprocket with the same chainSide(), which keeps chain and
    // sprocket in one plane. With a tyre 0.15 wide the floor of 0.145 applies; at 0.25 the tyre
    // decides and it moves out to 0.16.
    const float x = chainSide(l);
    // Half the wheel radius is also the size buildWheel gives the rear sprocket. Change the two
    // together or the chain floats off its teeth.
    const float rearR = l.wheelRadius * 0.5f, frontR = 0.045f;
    k.lathe(p.engine, {x, sprocket.y, sprocket.z}, {},
            {{-0.006f, frontR}, {0.006f, frontR}, {0.006f, 0.015f}, {-0.006f, 0.015f}}, 16, true);
    std::vector<Vector3> loop;
    constexpr int kHalf = 12;
    // From 90 to 270 degrees, with cos on z and sin on y: over the top of the rear sprocket, round
    // its back and to the bottom.
    for (int i = 0; i <= kHalf; ++i) {
        const float t = engine::math::PI * (0.5f + static_cast<float>(i) / kHalf);
        loop.push_back({x, a.rearAxle.y + rearR * std::sin(t), a.rearAxle.z + rearR * std::cos(t)});
    }
    // From 270 to 450 degrees: up round the front of the small sprocket. The lower straight is
    // simply the step from the last rear point to the first one here, so the two loops must keep
    // this order.
    for (int i = 0; i <= kHalf; ++i) {
        const float t = engine::math::PI * (1.5f + static_cast<float>(i) / kHalf);
        loop.push_back({x, sprocket.y + frontR * std::sin(t), sprocket.z + frontR * std::cos(t)});
    }
    // Repeating the first point draws the upper straight; without it the chain would be open on
    // top.
    loop.push_back(loop.front());
    k.tube(p.engine, loop, 0.007f, 6, 0);
}

void frame(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float wheelC = -a.ground - 0.3f;
    // The pivot is shared by the swingarm, spars and subframe, so moving it here carries their
    // joints along.
    const Vector3 pivot = g.at(0, wheelC + 0.12f, -0.14f);
    swingarm(k, a, p.frame, pivot);
    chain(k, l, a, p, g.at(0, wheelC + 0.1f, -0.07f));
    // Spars from the steering head to the pivot, and a subframe under the seat.
    for (float x : {-0.08f, 0.08f}) {
        // The spars narrow toward the head: 0.08 from the middle at the pivot, 0.04 at the top.
        pipe(k, p.frame, a.headTop + Vector3{x * 0.5f, -0.05f, 0}, pivot + Vector3{x, 0.1f, 0}, 0.032f);
        pipe(k, p.frame, pivot + Vector3{x, 0.1f, 0}, g.at(x, l.seatHeight - 0.1f, a.seat.z - 0.45f), 0.02f);
    }
    if (l.style == BikeStyle::Naked) {
        // A trellis: the triangles are the look of these bikes.
        for (float x : {-0.1f, 0.1f}) {
            Vector3 top = a.headTop + Vector3{x * 0.6f, -0.04f, 0};
            Vector3 low = g.at(x, wheelC + 0.28f, a.headTop.z - 0.15f);
            Vector3 mid = g.at(x, l.seatHeight - 0.1f, (a.headTop.z + pivot.z) * 0.5f);
            // Four tubes a side: head to low, low to mid, mid to pivot and low to pivot. The last
            // three close a triangle, and the first ties it to the head.
            pipe(k, p.frame, top, low, 0.02f);
            pipe(k, p.frame, low, mid, 0.02f);
            pipe(k, p.frame, mid, pivot + Vector3{x, 0.08f, 0}, 0.02f);
            pipe(k, p.frame, low, pivot + Vector3{x, 0.12f, 0}, 0.02f);
        }
    }
}

void engineBlock(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float wheelC = -a.ground - 0.3f;
    // The scale is applied to the heights above the wheel centre as well as the sizes, so the
    // Monkey's cylinder comes down with its crankcase: 0.3 becomes 0.21. The other styles have
    // scale 1, which is why their cases leave it out.
    const float size = l.style == BikeStyle::Monkey ? 0.7f : 1.0f;
    block(k, p.engine, g.at(0, wheelC + 0.1f * size, 0.02f), Vector3{0.26f, 0.26f, 0.4f} * size);
    switch (l.style) {
    case BikeStyle::Supermoto:
    case BikeStyle::Monkey:
        // A single: one tall cylinder leaning forward.
        block(k, p.engine, g.at(0, wheelC + 0.3f * size, 0.1f * size), Vector3{0.16f, 0.24f, 0.16f} * size,
              Quaternion::euler(20, 0, 0));
        block(k, p.metal, g.at(0, wheelC + 0.43f * size, 0.14f * size), Vector3{0.18f, 0.04f, 0.18f} * size,
              Quaternion::euler(20, 0, 0));
        break;
    // The cylinders stand 0.32 apart and tilt 30 degrees opposite ways, so they spread toward the
    // top.
    case BikeStyle::Cruiser:
        // A big V: two cylinders fore and aft.
        block(k, p.engine, g.at(0, wheelC + 0.32f, 0.2f), {0.18f, 0.3f, 0.18f}, Quaternion::euler(30, 0, 0));
        block(k, p.engine, g.at(0, wheelC + 0.32f, -0.12f), {0.18f, 0.3f, 0.18f}, Quaternion::euler(-30, 0, 0));
        break;
    // The fins are plates 0.025 thick set 0.045 apart, leaving gaps of 0.02, and they narrow from
    // 0.34 to 0.28 going up.
    case BikeStyle::Classic:
        // An air-cooled four: finned, chrome covers on the sides.
        for (int i = 0; i < 4; ++i)
            block(k, p.engine, g.at(0, wheelC + 0.24f + i * 0.045f, 0.08f), {0.34f - i * 0.02f, 0.025f, 0.24f});
        k.disc(p.metal, g.at(0.14f, wheelC + 0.08f, 0.0f), 0.09f, 0.03f);
        break;
    // Naked and Sport come here. The Quad does not, since quadBody draws its own engine block.
    default: block(k, p.engine, g.at(0, wheelC + 0.3f, 0.08f), {0.3f, 0.2f, 0.24f}, Quaternion::euler(25, 0, 0)); break;
    }
}

// The classic: a round tank, a flat seat and a chrome tail.
void classicTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float z0 = a.seat.z;
    // The scale turns the ball into a tank 0.33 wide, 0.22 high and 0.55 long. Its rear reaches z0
    // + 0.145, a little under the seat's front at z0 + 0.18, so no gap opens between them.
    k.ball(p.chassis, g.at(0, s + 0.1f, z0 + 0.42f), 0.22f, {0.75f, 0.5f, 1.25f});
    shell(k, p.seat,
          {g.zy(z0 + 0.18f, s - 0.04f), g.zy(z0 + 0.16f, s + 0.04f), g.zy(z0 - 0.42f, s + 0.04f),
           g.zy(z0 - 0.44f, s - 0.04f)},
          0.28f);
    shell(k, p.chassis,
          {g.zy(z0 - 0.05f, s - 0.22f), g.zy(z0 - 0.05f, s - 0.05f), g.zy(z0 - 0.3f, s - 0.05f),
           g.zy(z0 - 0.3f, s - 0.22f)},
          0.24f);
    shell(k, p.metal,
          {g.zy(z0 - 0.3f, s - 0.06f), g.zy(z0 - 0.55f, s - 0.04f), g.zy(z0 - 0.7f, s - 0.15f),
           g.zy(z0 - 0.66f, s - 0.18f), g.zy(z0 - 0.5f, s - 0.1f)},
          0.18f);
    block(k, p.light, g.at(0, s - 0.08f, z0 - 0.68f), {0.1f, 0.04f, 0.03f});
}

// The cruiser: a long tank, a stepped seat and a short tail over a fat tyre.
void cruiserTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    // headTop is in root space already, so the ground is taken off to get a height above it; g
    // adds it back. Without this the head's points would be lowered twice. With seat 0.78 and a
    // rise of 0.2, hy is 0.98.
    const float hz = a.headTop.z, hy = a.headTop.y - a.ground;
    const float z0 = a.seat.z;
    // The tank's front points hang from the head and its rear ones from the seat, so it stretches
    // with the wheelbase and stays joined at both ends.
    shell(k, p.chassis,
          {g.zy(hz - 0.04f, hy - 0.06f), g.zy(hz - 0.02f, hy + 0.02f), g.zy(z0 + 0.25f, s + 0.12f),
           g.zy(z0 + 0.18f, s - 0.06f), g.zy(hz - 0.2f, hy - 0.2f)},
          0.36f);
    shell(k, p.seat,
          {g.zy(z0 + 0.2f, s - 0.02f), g.zy(z0 + 0.16f, s + 0.05f), g.zy(z0 - 0.3f, s + 0.06f),
           g.zy(z0 - 0.38f, s + 0.14f), g.zy(z0 - 0.44f, s + 0.12f), g.zy(z0 - 0.4f, s - 0.04f)},
          0.34f);
    // The short tail ends over a fat tyre.
    shell(k, p.chassis,
          {g.zy(z0 - 0.36f, s - 0.02f), g.zy(z0 - 0.5f, s + 0.04f), g.zy(z0 - 0.62f, s - 0.04f),
           g.zy(z0 - 0.5f, s - 0.1f)},
          0.22f);
    block(k, p.light, g.at(0, s - 0.02f, z0 - 0.6f), {0.14f, 0.03f, 0.03f});
    // Side scoops and the radiator behind the front wheel.
    for (float x : {-0.2f, 0.2f})
        shell(k, p.accent, {g.zy(hz - 0.1f, hy - 0.12f), g.zy(hz - 0.36f, hy - 0.06f), g.zy(hz - 0.36f, hy - 0.3f)},
              0.03f, x);
    block(k, p.frame, g.at(0, hy - 0.38f, hz - 0.08f), {0.32f, 0.28f, 0.06f}, Quaternion::euler(-15, 0, 0));
}

// The supermoto: a slim tank and one long flat seat.
void supermotoTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float hz = a.headTop.z, hy = a.headTop.y - a.ground;
    const float z0 = a.seat.z;
    // Slim tank, one long flat seat running onto the tank, number boards on the sides.
    shell(k, p.chassis,
          {g.zy(hz - 0.05f, hy - 0.1f), g.zy(hz - 0.04f, hy - 0.02f), g.zy(z0 + 0.3f, s + 0.06f),
           g.zy(z0 + 0.2f, s - 0.08f)},
          0.28f);
    // The seat reaches z0 + 0.34, past the tank's rear points, and at 0.2 wide against 0.28 it
    // lies within the tank's width where they overlap.
    shell(k, p.seat,
          {g.zy(z0 + 0.34f, s + 0.02f), g.zy(z0 + 0.3f, s + 0.07f), g.zy(z0 - 0.5f, s + 0.05f),
           g.zy(z0 - 0.52f, s - 0.01f)},
          0.2f);
    shell(k, p.chassis,
          {g.zy(z0 - 0.25f, s - 0.01f), g.zy(z0 - 0.8f, s + 0.1f), g.zy(z0 - 0.82f, s + 0.06f),
           g.zy(z0 - 0.3f, s - 0.1f)},
          0.16f);
    // The boards are centred 0.12 out and the tail is 0.16 wide, so they stand clear of its sides
    // at 0.08.
    for (float x : {-0.12f, 0.12f})
        shell(k, p.accent,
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
    shell(k, p.seat,
          {g.zy(z0 + 0.14f, s - 0.05f), g.zy(z0 + 0.12f, s + 0.06f), g.zy(z0 - 0.3f, s + 0.07f),
           g.zy(z0 - 0.34f, s - 0.04f)},
          0.3f);
    // Deep chrome fenders over the little wheels.
    shell(k, p.metal,
          {g.zy(z0 - 0.12f, s - 0.12f), g.zy(z0 - 0.34f, s - 0.05f), g.zy(a.rearAxle.z - 0.2f, s - 0.18f),
           g.zy(a.rearAxle.z - 0.24f, s - 0.32f), g.zy(z0 - 0.3f, s - 0.16f)},
          0.16f);
    // Placed from the rear axle, as the end of the rear fender is, so the lamp stays on the fender
    // if the wheelbase changes.
    block(k, p.light, g.at(0, s - 0.2f, a.rearAxle.z - 0.25f), {0.08f, 0.05f, 0.03f});
}

// Naked and sport bikes: a tank that rises to the bars, a stepped seat and a kicked-up tail.
void streetTankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    const float hz = a.headTop.z, hy = a.headTop.y - a.ground;
    const float z0 = a.seat.z;
    const bool sport = isSport(l);
    const float tankTop = sport ? hy + 0.06f : hy + 0.02f;
    shell(k, p.chassis,
          {g.zy(hz - 0.06f, hy - 0.12f), g.zy(hz - 0.05f, tankTop), g.zy(z0 + 0.32f, s + 0.16f),
           g.zy(z0 + 0.2f, s + 0.02f), g.zy(z0 + 0.18f, s - 0.1f)},
          0.32f);
    shell(k, p.seat,
          {g.zy(z0 + 0.22f, s - 0.04f), g.zy(z0 + 0.2f, s + 0.03f), g.zy(z0 - 0.2f, s + 0.04f),
           g.zy(z0 - 0.26f, s + 0.1f), g.zy(z0 - 0.4f, s + 0.12f), g.zy(z0 - 0.38f, s - 0.02f)},
          0.26f);
    // The tail's end and top are named because the lamp and the plate behind it hang from them. A
    // Sport bike with wheelbase 1.4 has z0 at -0.168, so the tail ends at -0.868, behind the rear
    // axle at -0.7.
    const float tailEnd = z0 - (sport ? 0.7f : 0.58f);
    const float tailTop = s + (sport ? 0.16f : 0.1f);
    shell(k, p.chassis,
          {g.zy(z0 - 0.12f, s - 0.14f), g.zy(z0 - 0.3f, s + 0.06f), g.zy(tailEnd + 0.05f, tailTop),
           g.zy(tailEnd, tailTop - 0.04f), g.zy(z0 - 0.3f, s - 0.16f)},
          0.2f);
    // Centred just behind the tail's end, so the lens stands out 0.015 instead of being buried in
    // the bodywork.
    block(k, p.light, g.at(0, tailTop - 0.04f, tailEnd - 0.005f), {0.12f, 0.03f, 0.02f});
    // A hugger over the rear tyre and a licence holder behind it.
    block(k, p.frame, g.at(0, -a.ground - 0.3f + l.wheelRadius + 0.05f, a.rearAxle.z + 0.12f),
          {l.rearTyre + 0.04f, 0.02f, 0.3f}, Quaternion::euler(-25, 0, 0));
    block(k, p.accent, g.at(0, s - 0.12f, tailEnd - 0.1f), {0.18f, 0.12f, 0.01f}, Quaternion::euler(-20, 0, 0));

    if (sport) {
        // The full fairing: nose, flanks, belly pan; a screen and twin lamps.
        const float nose = l.mass > 2300 ? 0.3f : 0.2f; // the big Busas wear a long bulbous nose
        const float wheelC = -a.ground - 0.3f;
        shell(k, p.chassis,
              {g.zy(hz + nose, hy - 0.1f), g.zy(hz + 0.08f, hy + 0.08f), g.zy(hz - 0.2f, hy - 0.02f),
               g.zy(z0 + 0.2f, s - 0.12f), g.zy(-0.2f, wheelC - 0.05f), g.zy(hz - 0.12f, wheelC - 0.06f),
               g.zy(hz + 0.02f, hy - 0.42f)},
              0.4f);
        // At 0.41 against the fairing's 0.4 this panel stands 0.005 proud on each flank. With
        // equal widths the two surfaces would lie in one plane and flicker.
        shell(k, p.accent,
              {g.zy(hz - 0.02f, hy - 0.15f), g.zy(hz - 0.3f, hy - 0.2f), g.zy(-0.15f, wheelC + 0.05f),
               g.zy(hz - 0.2f, wheelC + 0.02f)},
              0.41f);
        shell(k, p.glass, {g.zy(hz + 0.08f, hy + 0.08f), g.zy(hz - 0.14f, hy + 0.24f), g.zy(hz - 0.2f, hy + 0.02f)},
              0.28f);
        for (float x : {-0.07f, 0.07f}) block(k, p.light, g.at(x, hy - 0.07f, hz + nose - 0.01f), {0.1f, 0.05f, 0.04f});
    } else {
        // A small radiator between the spars and a belly guard.
        block(k, p.frame, g.at(0, hy - 0.32f, hz - 0.12f), {0.3f, 0.22f, 0.05f}, Quaternion::euler(-10, 0, 0));
        block(k, p.accent, g.at(0, -a.ground - 0.3f - 0.05f, 0.0f), {0.22f, 0.05f, 0.4f});
    }
}

// Tank, seat and tail of a two-wheeler, as outlines seen from the side.
void tankSeatTail(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    switch (l.style) {
    case BikeStyle::Classic: classicTankSeatTail(k, l, a, p); return;
    case BikeStyle::Cruiser: cruiserTankSeatTail(k, l, a, p); return;
    case BikeStyle::Supermoto: supermotoTankSeatTail(k, l, a, p); return;
    case BikeStyle::Monkey: monkeyTankSeatTail(k, l, a, p); return;
    // Naked and Sport share this one; the Quad is handled in buildBody and does not reach the
    // switch.
    default: streetTankSeatTail(k, l, a, p); return;
    }
}

// The quad: a wide body with fenders over both pairs of wheels, a saddle and footboards.
void quadBody(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float s = l.seatHeight;
    // The top of the wheel above the ground: axle height plus radius. Fenders, racks and bumpers
    // are measured from it and so rise with a larger wheel.
    const float wheelTop = -a.ground - 0.3f + l.wheelRadius;
    for (float z : {a.frontAxle.z, a.rearAxle.z}) {
        shell(k, p.chassis,
              {g.zy(z + 0.34f, wheelTop - 0.05f), g.zy(z + 0.18f, wheelTop + 0.08f), g.zy(z - 0.18f, wheelTop + 0.08f),
               g.zy(z - 0.34f, wheelTop - 0.05f), g.zy(z - 0.3f, wheelTop - 0.02f), g.zy(z + 0.3f, wheelTop - 0.02f)},
              1.15f);
        // A rack on top, and the bumper.
        block(k, p.frame, g.at(0, wheelTop + 0.12f, z), {0.7f, 0.025f, 0.3f});
        // The front axle is at +z and the rear at -z, so the sign of z tells which end this is and
        // on which side of the wheels the bumper goes.
        const float out = z > 0 ? 0.5f : -0.45f;
        pipe(k, p.frame, g.at(-0.3f, wheelTop - 0.05f, z + out), g.at(0.3f, wheelTop - 0.05f, z + out), 0.03f);
    }
    shell(k, p.chassis,
          {g.zy(a.frontAxle.z - 0.25f, wheelTop + 0.05f), g.zy(a.headTop.z + 0.05f, -a.ground + a.headTop.y - 0.05f),
           g.zy(a.seat.z + 0.3f, s + 0.05f), g.zy(a.rearAxle.z + 0.2f, wheelTop + 0.05f),
           g.zy(a.rearAxle.z + 0.25f, wheelTop - 0.25f), g.zy(a.frontAxle.z - 0.3f, wheelTop - 0.25f)},
          0.42f);
    shell(k, p.seat,
          {g.zy(a.seat.z + 0.3f, s + 0.0f), g.zy(a.seat.z + 0.25f, s + 0.07f), g.zy(a.seat.z - 0.35f, s + 0.07f),
           g.zy(a.seat.z - 0.38f, s - 0.03f)},
          0.34f);
    for (float x : {-0.3f, 0.3f})
        block(k, p.frame, g.at(x, -a.ground + a.leftPeg.y - 0.02f, a.leftPeg.z), {0.2f, 0.03f, 0.45f});
    // The Quad's lamp is fixed to the body at the front fender, so buildSteer adds none.
    block(k, p.light, g.at(0, wheelTop + 0.0f, a.frontAxle.z + 0.34f), {0.3f, 0.06f, 0.03f});
    block(k, p.engine, g.at(0, wheelTop - 0.15f, 0.0f), {0.36f, 0.3f, 0.5f});
}

// A frame of the monkey: one big spine tube from the head round under the tank.
void monkeyFrame(MeshKit& k, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    const Lift g{a.ground};
    const float wheelC = -a.ground - 0.3f;
    Vector3 under = g.at(0, l.seatHeight - 0.12f, a.seat.z + 0.25f);
    // The spine uses the body paint, so it is recoloured with the tank. Twelve sides are asked for
    // because a tube this fat would look faceted with the usual 8.
    pipe(k, p.chassis, a.headTop + Vector3{0, -0.05f, 0}, under, 0.06f, 12);
    pipe(k, p.chassis, under, g.at(0, wheelC + 0.18f, -0.05f), 0.05f, 12);
    const Vector3 pivot = g.at(0, wheelC + 0.06f, -0.1f);
    for (float x : {-0.08f, 0.08f}) {
        pipe(k, p.metal, pivot + Vector3{x, 0, 0}, a.rearAxle + Vector3{x, 0, 0}, 0.022f);
        // The loop visits both sides but the chain belongs on the right only, so the left pass
        // skips it.
        if (x > 0) chain(k, l, a, p, g.at(0, wheelC + 0.08f, -0.04f));
        // Twin shocks.
        pipe(k, p.metal, a.rearAxle + Vector3{x * 1.3f, 0.02f, 0.02f},
             g.at(x * 1.3f, l.seatHeight - 0.08f, a.seat.z - 0.2f), 0.025f);
    }
}

} // namespace

// Points are used as the layout gives them and "body" gets no offset, so they count from main2's
// origin, and so does the returned exhaust tip.
Vector3 buildBody(engine::Scene& scene, SceneObject* main2, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    MeshKit k;
    Vector3 tip;
    switch (l.style) {
    // The Quad skips frame(), engineBlock() and tankSeatTail(): quadBody supplies the whole body,
    // without a chain.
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
    // Runs for every style, after the switch, and sets the tip that is returned.
    exhaust(k, l, a, p, tip);
    SceneObject* body = scene.createObject("body", main2);
    k.attach(body, std::string(l.rootName) + " body");
    return tip;
}

// -- fork and bars --------------------------------------------------------------------------------

void buildSteer(engine::Scene& scene, SceneObject* steer, const BikeLook& l, const BikeLayout& a, const Palette& p) {
    // The fork is drawn straight down from (0, 0, 0) to (0, -L, 0). It reaches the front axle only
    // if `steer` sits at the layout's headTop, tilted by its rake, because L is the distance
    // between those two points.
    MeshKit k;
    const float L = a.forkLength;
    const float r = l.wheelRadius;
    if (l.style == BikeStyle::Quad) {
        // One stem carries two arms that spread to the wheels; they start at 0.5 L, above the
        // stem's end at 0.55 L, so the joint is covered.
        pipe(k, p.frame, {0, 0.02f, 0}, {0, -L * 0.55f, 0}, 0.03f);
        for (float x : {-0.32f, 0.32f}) pipe(k, p.frame, {0, -L * 0.5f, 0}, {x, -L, 0}, 0.03f);
    } else {
        // Leaves room for the tyre between the legs: a tyre 0.11 wide puts them at 0.09, and a leg
        // of radius 0.03 then clears the rubber by 0.005.
        const float spread = l.frontTyre / 2 + 0.035f;
        // Sport and Supermoto forks are thick above and thin below, 0.034 over 0.02; the others
        // are 0.024 over 0.03.
        const float upside = l.style == BikeStyle::Sport || l.style == BikeStyle::Supermoto ? 0.05f : 0.0f;
        for (float x : {-spread, spread}) {
            // The upper tube ends at 0.55 L and the lower leg starts at 0.5 L, so the overlap
            // hides the step between the radii.
            pipe(k, p.metal, {x, 0.03f, 0}, {x, -L * 0.55f, 0}, 0.024f + upside * 0.2f);
            k.capsule(p.frame, {x, -L * 0.5f, 0}, {x, -L, 0}, 0.03f - upside * 0.2f, 0.03f - upside * 0.2f);
            k.lathe(p.metal, {x, 0.03f, 0}, Quaternion::euler(0, 0, 90),
                    {{0, 0.026f}, {0.012f, 0.024f}, {0.018f, 0.0f}, {0, 0.0f}}, 12, true);
        }
        // The caliper behind the left leg, over the disc.
        block(k, p.frame, {-(l.frontTyre / 2 + 0.03f), -L + r * 0.28f, -r * 0.36f}, {0.045f, 0.11f, 0.07f},
              Quaternion::euler(-35, 0, 0));
        // The two clamps reach 0.04 past the centre of each leg, so they enclose the tubes.
        block(k, p.frame, {0, 0.0f, 0}, {spread * 2 + 0.08f, 0.04f, 0.08f});
        block(k, p.frame, {0, -0.14f, 0}, {spread * 2 + 0.08f, 0.04f, 0.08f});
        // Front mudguard; the supermoto's sits high under the clamp.
        if (l.style == BikeStyle::Supermoto)
            shell(k, p.accent, {{0.35f, -0.2f}, {0.0f, -0.16f}, {-0.2f, -0.24f}, {-0.1f, -0.28f}, {0.3f, -0.24f}},
                  l.frontTyre + 0.04f);
        else
            shell(k, l.style == BikeStyle::Classic || l.style == BikeStyle::Monkey ? p.metal : p.chassis,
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
    // Sport bars are two separate stubs, each clamped at its own leg. The other styles get two
    // risers and one bar running from grip to grip.
    if (l.style == BikeStyle::Sport) {
        for (const Vector3& g : {lg, rg}) {
            Vector3 clamp{g.x > 0 ? 0.09f : -0.09f, -0.03f, 0};
            pipe(k, p.frame, clamp, g, 0.016f);
        }
    } else {
        for (const Vector3& g : {lg, rg})
            pipe(k, p.frame, {g.x > 0 ? 0.04f : -0.04f, 0.02f, 0}, {g.x * 0.35f, g.y, g.z * 0.6f}, 0.018f);
        pipe(k, l.style == BikeStyle::Monkey || l.style == BikeStyle::Classic ? p.metal : p.frame, lg, rg, 0.014f);
    }
    for (const Vector3& g : {lg, rg}) {
        // Points from the bar's end toward the middle. The rubber covers 0.1 to 0.9 of it, so it
        // begins 0.011 in from the end and is 0.088 long on either side.
        Vector3 in{g.x > 0 ? -0.11f : 0.11f, 0, 0};
        k.capsule(p.seat, g + in * 0.1f, g + in * 0.9f, 0.021f, 0.019f);
    }
    // Headlamps that turn with the bars.
    switch (l.style) {
    case BikeStyle::Naked:
        block(k, p.chassis, {0, -0.08f, 0.12f}, {0.2f, 0.16f, 0.1f}, Quaternion::euler(-10, 0, 0));
        block(k, p.light, {0, -0.1f, 0.17f}, {0.14f, 0.08f, 0.02f});
        break;
    case BikeStyle::Classic:
    case BikeStyle::Monkey:
        // A round chrome bowl with its lens.
        k.lathe(p.metal, {0, -0.1f, 0.12f}, Quaternion::fromToRotation(Vector3::right(), Vector3::forward()),
                {{-0.08f, 0.0f}, {-0.065f, 0.05f}, {-0.02f, 0.085f}, {0.05f, 0.09f}, {0.05f, 0.0f}}, 20, true, 40);
        k.lathe(p.light, {0, -0.1f, 0.17f}, Quaternion::fromToRotation(Vector3::right(), Vector3::forward()),
                {{0, 0.08f}, {0.015f, 0.06f}, {0.022f, 0.0f}, {0, 0.0f}}, 20, true, 40);
        break;
    case BikeStyle::Cruiser:
        block(k, p.light, {0, -0.12f, 0.12f}, {0.16f, 0.06f, 0.04f});
        block(k, p.accent, {0, -0.12f, 0.09f}, {0.2f, 0.1f, 0.05f});
        break;
    case BikeStyle::Supermoto:
        block(k, p.accent, {0, -0.08f, 0.1f}, {0.24f, 0.26f, 0.02f}, Quaternion::euler(-15, 0, 0));
        block(k, p.light, {0, -0.08f, 0.12f}, {0.08f, 0.06f, 0.02f});
        break;
    // Sport lamps sit in the fairing and the Quad's on its fender; both are made with the body and
    // do not turn with the bars.
    default: break;
    }
    SceneObject* mesh = scene.createObject("fork", steer);
    k.attach(mesh, std::string(l.rootName) + " fork");
    (void)a;
}

// -- wheels ---------------------------------------------------------------------------------------

namespace {

// A tyre as a torus squared off toward the tread, the tread itself as blocks standing on it up
// to the radius the wheel collider rolls on; `knobbly` for the dirt.
void tyre(MeshKit& k, const MaterialPtr& rubber, float x, float r, float w, bool knobbly, int round) {
    const float depth = knobbly ? 0.014f : 0.007f;
    // The smooth surface is held one tread depth inside r, so that the raised blocks end at r. The
    // inner edge at 0.72 r lies below the rim's lip at 0.745 r, which hides the bead.
    const float outer = r - depth, inner = r * 0.72f;
    const float hw = w * 0.5f, hh = (outer - inner) * 0.5f, mid = (outer + inner) * 0.5f;
    std::vector<Vector2> profile;
    constexpr int kAcross = 12;
    for (int i = 0; i < kAcross; ++i) {
        const float a = static_cast<float>(i) / kAcross * 2 * engine::math::PI;
        // The power is taken of the absolute value and the sign put back, as pow() of a negative
        // number with a fractional exponent is NaN.
        const float c = std::cos(a), sn = std::sin(a);
        // A superellipse: flat sidewalls, a round shoulder into the crown.
        profile.push_back({hw * std::copysign(std::pow(std::fabs(c), 0.6f), c),
                           mid + hh * std::copysign(std::pow(std::fabs(sn), 0.6f), sn)});
    }
    // The tread: every other ring of the crown stands proud, so the outline is toothed without
    // a vertex more; the tips reach the radius the wheel collider rolls on.
    MeshKit carcass;
    carcass.lathe(rubber, {}, {}, profile, round, true, 50);
    // The carcass is made in a kit of its own so that its vertices can be moved before they join
    // the wheel's mesh.
    engine::MeshPtr m = carcass.mesh("tyre");
    // Selects the tread. Of the 12 profile points, those at 60, 90 and 120 degrees pass: at 60 the
    // height is 0.92 hh above mid and the width 0.66 hw. At 30 degrees the height is only 0.66 hh,
    // so the shoulder stays smooth.
    const float crown = mid + hh * 0.75f, step = 2 * engine::math::PI / static_cast<float>(round);
    for (engine::Vertex& v : m->vertices) {
        const float radial = std::sqrt(v.position.y * v.position.y + v.position.z * v.position.z);
        if (radial < crown || std::fabs(v.position.x) > hw * (knobbly ? 0.85f : 0.7f)) continue;
        // Rounding absorbs float error in the angle. `round` must be even, as 36 and 48 are:
        // otherwise odd and even rings would not alternate where the circle closes. Negative
        // angles work too, since the low bit of a negative odd number is also 1.
        const int ring = static_cast<int>(std::lround(std::atan2(v.position.z, v.position.y) / step));
        if ((ring & 1) == 0) continue;
        // Scaling y and z together moves the vertex straight outward by `depth`. On a road tyre
        // with r 0.29 the crown goes from 0.283 to 0.29.
        const float out = (radial + depth) / radial;
        v.position.y *= out;
        v.position.z *= out;
    }
    k.add(*m, rubber, {x, 0, 0});
}

// The rim's hoop under the tyre's bead, its hub and the spokes or cast arms between them.
void rimAndHub(MeshKit& k, const BikeLook& l, float x, float r, float w, bool front, const MaterialPtr& rim,
               const Palette& p, int round) {
    // The rim is 0.006 wider than the tyre on each side, so its lip shows outside the rubber.
    const float hw = w * 0.5f + 0.006f;
    k.lathe(rim, {x, 0, 0}, {},
            {{-hw, r * 0.745f},
             {-hw, r * 0.70f},
             {-hw * 0.5f, r * 0.66f},
             {hw * 0.5f, r * 0.66f},
             {hw, r * 0.70f},
             {hw, r * 0.745f}},
            round / 2, true, 30);
    // The hub stands 0.02 outside the hoop and the axle another 0.02 outside the hub, so each can
    // be seen from the side.
    const float hub = hw + 0.02f;
    k.lathe(rim, {x, 0, 0}, {},
            {{-hub, 0.02f},
             {-hub, r * 0.12f},
             {-hub * 0.6f, r * 0.17f},
             {hub * 0.6f, r * 0.17f},
             {hub, r * 0.12f},
             {hub, 0.02f}},
            12, true, 30);
    k.lathe(p.metal, {x, 0, 0}, {},
            {{-hub - 0.02f, 0.0f}, {-hub - 0.02f, 0.025f}, {hub + 0.02f, 0.025f}, {hub + 0.02f, 0.0f}}, 8, true, 30);
    const bool wire = l.style == BikeStyle::Classic || l.style == BikeStyle::Supermoto || l.style == BikeStyle::Monkey;
    if (wire) {
        // Laced: each side's spokes leave the hub flange and cross to the far side of the hoop.
        constexpr int kSpokes = 10;
        for (int side : {-1, 1})
            for (int i = 0; i < kSpokes; ++i) {
                // Spokes are 36 degrees apart, and the right side is shifted by half a step, 18
                // degrees, so the two sides do not line up.
                const float a = (static_cast<float>(i) + (side > 0 ? 0.5f : 0.0f)) * 360.0f / kSpokes;
                // Neighbours lean opposite ways and so cross: spoke 1 runs from 36 degrees at the
                // hub to 64 at the hoop, spoke 2 from 72 back to 44.
                const float lace = (i & 1) ? 28.0f : -28.0f;
                const Vector3 from = Vector3{x + static_cast<float>(side) * hub * 0.8f, 0, 0} +
                                     Quaternion::euler(a, 0, 0) * Vector3{0, r * 0.15f, 0};
                // The end at 0.665 r is just inside the hoop, whose inner face is at 0.66 r, so
                // the spoke does not stop short of it.
                const Vector3 to = Vector3{x + static_cast<float>(side) * hw * 0.25f, 0, 0} +
                                   Quaternion::euler(a + lace, 0, 0) * Vector3{0, r * 0.665f, 0};
                k.tube(p.metal, {from, to}, 0.0045f, 4, 0);
            }
        return;
    }
    // Cast: a few curved arms, thick at the hub, thin at the hoop.
    const int arms = l.style == BikeStyle::Quad ? 5 : (isSport(l) && !front ? 6 : 5);
    const float t0 = r * 0.09f, t1 = r * 0.05f;
    // The outline is (z, y) for one arm pointing up. It starts at 0.12 r, inside the hub, and ends
    // at 0.67 r, inside the hoop, which buries both ends. The shift of 0.06 r in z at the outer
    // end gives the sweep.
    const std::vector<Vector2> arm{{-t0, r * 0.12f},
                                   {t0, r * 0.12f},
                                   {t1 * 1.1f + r * 0.05f, r * 0.4f},
                                   {t1 + r * 0.06f, r * 0.67f},
                                   {-t1 + r * 0.06f, r * 0.67f},
                                   {-t1 + r * 0.03f, r * 0.4f}};
    for (int i = 0; i < arms; ++i)
        k.panel(rim, arm, w * 0.35f, 0, 0.008f, 0, Quaternion::euler(i * 360.0f / arms, 0, 0), {x, 0, 0});
}

// `outer` is a fraction of the wheel radius r, not a length: 0.55 on a 0.29 wheel puts the edge at
// 0.16.
void brakeDisc(MeshKit& k, const Palette& p, float x, float r, float outer) {
    // A ring: the rim's arms show through the middle.
    const float inner = outer - r * 0.13f;
    k.lathe(p.metal, {x, 0, 0}, {},
            {{-0.003f, r * outer}, {0.003f, r * outer}, {0.003f, r * inner}, {-0.003f, r * inner}}, 28, true, 30);
}

} // namespace

// Drawn round the axle's middle, so the wheel object can spin about its own x without wobbling.
void buildWheel(SceneObject* wheel, const BikeLook& l, bool front, const Palette& p) {
    MeshKit k;
    const float r = l.wheelRadius;
    const MaterialPtr& rim = front ? p.rim1 : p.rim2;
    const bool quad = l.style == BikeStyle::Quad;
    // Four wheels on the quad: fewer segments each keep the whole within the same budget.
    const int round = quad ? 36 : 48;
    const bool knobbly = quad || l.style == BikeStyle::Supermoto;
    const float w = front ? l.frontTyre : l.rearTyre;
    auto one = [&](float x) {
        tyre(k, p.tyre, x, r, w, knobbly, round);
        rimAndHub(k, l, x, r, w, front, rim, p, round);
    };
    // On the Quad one wheel object carries both wheels of its axle and the beam between them, so
    // the pair turns together.
    if (quad) {
        const float track = front ? 0.42f : 0.46f;
        one(-track);
        one(track);
        k.rod(p.frame, {-track, 0, 0}, {track, 0, 0}, 0.03f, 12);
    } else {
        one(0);
        // Brake discs: two up front on the big bikes, one behind; the chain's sprocket on the right.
        const float offset = w / 2 + 0.03f;
        // The left disc is fitted front and rear; on the front it lies on the side where
        // buildSteer puts the caliper.
        brakeDisc(k, p, -offset, r, front ? 0.55f : 0.42f);
        if (front && l.mass >= 1800) brakeDisc(k, p, offset, r, 0.55f);
        // Plane and radius match those chain() uses for its rear loop, so the chain lies on the
        // sprocket's rim.
        if (!front)
            k.lathe(p.engine, {chainSide(l), 0, 0}, {},
                    {{-0.004f, r * 0.5f}, {0.004f, r * 0.5f}, {0.004f, r * 0.2f}, {-0.004f, r * 0.2f}}, 28, true, 30);
    }
    k.attach(wheel, std::string(l.rootName) + (front ? " front wheel" : " rear wheel"));
}

} // namespace content
