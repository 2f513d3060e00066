// The parts one can see change on a bike: five models per holder, one per option of the
// parts shop; the first, the stock part, is the bike's own look and adds nothing.
#include <array>
#include <string>
#include <tuple>

#include "content/bikemodels/BikeParts.hpp"
#include "content/bikemodels/MeshKit.hpp"
#include "engine/scene/Scene.hpp"

namespace content {

using engine::Color;
using engine::makeMaterial;
using engine::MaterialPtr;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The finish of options 2 to 5: polished, carbon, blue titanium, gold.
struct Finish {
    MaterialPtr main, detail;
};

std::array<Finish, 4> finishes() {
    return {{
        {makeMaterial("part chrome", Color::rgb8(215, 218, 225)), makeMaterial("part dark", Color::rgb8(40, 40, 44))},
        {makeMaterial("part carbon", Color::rgb8(30, 30, 34)), makeMaterial("part red", Color::rgb8(220, 40, 35))},
        {makeMaterial("part titanium", Color::rgb8(70, 120, 210)),
         makeMaterial("part chrome", Color::rgb8(215, 218, 225))},
        {makeMaterial("part gold", Color::rgb8(235, 180, 40)), makeMaterial("part dark", Color::rgb8(40, 40, 44))},
    }};
}

// A holder at `at` under `parent` with the empty stock child and the four built by `piece`.
template <class Piece>
void holder(engine::Scene& s, const char* name, SceneObject* parent, Vector3 at, const std::string& meshName,
            Piece piece) {
    SceneObject* h = s.createObject(name, parent);
    h->transform().setLocalPosition(at);
    SceneObject* stock = s.createObject("option1", h);
    (void)stock;
    const auto f = finishes();
    for (int o = 2; o <= 5; ++o) {
        MeshKit k;
        piece(k, o, f[static_cast<size_t>(o - 2)]);
        SceneObject* c = s.createObject("option" + std::to_string(o), h);
        if (!k.empty()) k.attach(c, meshName + " " + name + " " + std::to_string(o));
        c->setActive(false);
    }
}

} // namespace

void buildPartPieces(engine::Scene& s, SceneObject* main2, SceneObject* wheelFront, SceneObject* wheelBack,
                     SceneObject* axleFront, SceneObject* axleBack, const BikeLook& l, const BikeLayout& a,
                     Vector3 exhaustTip) {
    const std::string id = l.rootName;
    const float r = l.wheelRadius;
    const bool quad = l.style == BikeStyle::Quad;

    // Exhaust: a silencer over the mouth of the stock pipe, longer and fatter with the option.
    holder(s, "putkenpaikka", main2, exhaustTip, id, [&](MeshKit& k, int o, const Finish& f) {
        const float len = 0.22f + 0.05f * o, rad = 0.045f + 0.008f * o;
        k.rod(f.main, {0, -0.03f, len * 0.5f}, {0, 0.03f, -len * 0.5f}, rad, 14);
        k.disc(f.detail, {0, 0.03f, -len * 0.5f}, rad * 0.6f, 0.02f, 12);
        if (o >= 4) k.rod(f.main, {-0.09f, -0.03f, len * 0.5f}, {-0.09f, 0.03f, -len * 0.5f}, rad * 0.8f, 14);
    });

    // Rims: a coloured ring over the stock rim of both wheels.
    for (auto [name, wheel, front] :
         {std::tuple{"WheelFront1", wheelFront, true}, std::tuple{"WheelBack1", wheelBack, false}}) {
        const float w = front ? l.frontTyre : l.rearTyre;
        holder(s, name, wheel, {0, 0, 0}, id, [&](MeshKit& k, int o, const Finish& f) {
            for (float x : quad ? std::array<float, 2>{-0.44f, 0.44f} : std::array<float, 2>{0, 0}) {
                k.disc(f.main, {x, 0, 0}, r * 0.71f, w + 0.034f, 22);
                k.disc(f.detail, {x, 0, 0}, r * (0.5f - 0.04f * static_cast<float>(o - 2)), w + 0.04f, 18);
                if (!quad) break;
            }
        });
    }

    // Rear shock: a coloured coil from the swing arm up under the seat.
    const Vector3 shockLow = a.rearAxle + Vector3{0.0f, 0.12f, 0.28f};
    const Vector3 shockHigh = a.seat + Vector3{0.0f, -0.16f, -0.05f};
    holder(s, "takasylinteri", main2, {0, 0, 0}, id, [&](MeshKit& k, int o, const Finish& f) {
        const float x = quad ? 0.0f : 0.13f;
        k.rod(f.detail, shockLow + Vector3{x, 0, 0}, shockHigh + Vector3{x, 0, 0}, 0.018f);
        k.rod(f.main, shockLow + Vector3{x, 0.05f, 0}, shockHigh + Vector3{x, -0.05f, 0}, 0.034f + 0.004f * o, 12);
        if (o >= 4) k.box(f.main, shockHigh + Vector3{x + 0.05f, -0.08f, 0}, {0.05f, 0.12f, 0.05f});
    });

    // Turbo: a snail on the right of the engine, growing with the option, with its pipe.
    const Vector3 engine{0.2f, a.rearAxle.y + 0.16f, 0.12f};
    holder(s, "turbonpaikka", main2, engine, id, [&](MeshKit& k, int o, const Finish& f) {
        const float rad = 0.06f + 0.012f * o;
        k.ball(f.main, {0, 0, 0}, rad, {0.7f, 1, 1});
        k.disc(f.detail, {0.02f, 0, 0}, rad * 0.55f, rad * 1.5f, 14);
        k.rod(f.main, {0, rad * 0.6f, 0}, {-0.12f, rad + 0.1f, 0.12f}, 0.025f);
    });

    // Nitro: blue bottles along the side under the seat.
    const Vector3 bottles{quad ? 0.3f : 0.17f, a.seat.y - 0.22f, a.seat.z - 0.05f};
    holder(s, "nitronpaikka", main2, bottles, id, [&](MeshKit& k, int o, const Finish& f) {
        static const MaterialPtr blue = makeMaterial("nitro blue", Color::rgb8(40, 110, 235));
        const float len = 0.26f + 0.03f * o, rad = 0.04f + 0.005f * o;
        const int count = o >= 3 ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            Vector3 at{0, -0.09f * static_cast<float>(i), 0};
            k.rod(blue, at + Vector3{0, 0, len * 0.5f}, at + Vector3{0, 0, -len * 0.5f}, rad, 12);
            k.disc(f.detail, at + Vector3{0, 0, len * 0.5f + 0.02f}, rad * 0.5f, 0.05f, 10);
        }
    });

    // Brakes: a caliper over each disc and, from option 4, a bigger disc.
    auto brake = [&](const char* name, SceneObject* axle, bool front) {
        const float offset = (front ? l.frontTyre : l.rearTyre) / 2 + 0.04f;
        holder(s, name, axle, {quad ? -0.3f : -offset, 0, 0}, id, [&](MeshKit& k, int o, const Finish& f) {
            k.box(f.detail.get() == f.main.get() ? f.main : f.detail, {-0.01f, r * 0.42f, -r * 0.2f},
                  {0.05f, 0.09f, 0.13f});
            k.box(f.main, {-0.035f, r * 0.42f, -r * 0.2f}, {0.02f, 0.07f, 0.11f});
            if (o >= 4) k.disc(f.main, {0, 0, 0}, r * (front ? 0.62f : 0.5f), 0.012f, 24);
        });
    };
    brake("etujarru", axleFront, true);
    brake("takajarru", axleBack, false);
}

} // namespace content
