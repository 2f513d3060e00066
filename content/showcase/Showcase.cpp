/*
 * Builds a small demo world in code: a camera and a sun, then ground, solid shapes, a ramp and a
 * road, and after them a particle fountain with sound and a sprite sign. The helpers at the top
 * make the textures and place each mesh as an object, which callers can then adjust through the
 * returned pointer. Both build functions read the shared showcaseLayout, for the camera, sun and
 * pillar in one and the red quad in the other. The world builder ends by calling the canvas
 * builder, which lays the widgets over the scene and wires the button to its status text.
 */
#include "content/showcase/Showcase.hpp"

#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "game/showcase/Spinner.hpp"

namespace content {

using namespace engine;

namespace {

SceneObject* shape(Scene& scene, const char* name, MeshPtr mesh, std::vector<MaterialPtr> materials, Vector3 at) {
    SceneObject* o = scene.createObject(name);
    o->transform().setPosition(at);
    o->addComponent<MeshRenderer>(std::move(mesh), std::move(materials));
    return o;
}

// Integer division turns a pixel into its cell, and the parity of the two cell indices picks the
// colour. With 8-pixel cells, pixel (9, 3) is in cell (1, 0), sum 1, so it gets a; pixel (0, 0)
// has sum 0 and gets b.
std::shared_ptr<Image> checker(Color a, Color b, int cells = 8, int cellPixels = 8) {
    int size = cells * cellPixels;
    auto img = std::make_shared<Image>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img->set(x, y, ((x / cellPixels + y / cellPixels) % 2) ? a : b);
    return img;
}

std::shared_ptr<Image> disc(Color c, int size = 64) {
    auto img = std::make_shared<Image>(size, size, Color::clear());
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre as a fraction of the radius. The half pixel measures from
            // pixel centres, so columns 0 and 63 of a 64-pixel image are both 31.5 from the middle
            // and the disc stays symmetric.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Alpha fades over the outer eighth of the radius to soften the rim: at d = 0.95 it is
            // 0.05 * 8 = 0.4 of the colour's own. Pixels beyond the radius keep the clear
            // background.
            if (d <= 1.0f) img->set(x, y, Color(c.r, c.g, c.b, c.a * math::clamp01((1.0f - d) * 8.0f)));
        }
    return img;
}

} // namespace

void buildShowcase(Scene& scene) {
    const ShowcaseLayout& L = showcaseLayout;

    SceneObject* cam = scene.createObject("Main Camera");
    cam->transform().setPosition(L.cameraPosition);
    cam->transform().lookAt(L.cameraTarget);
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = L.fieldOfView;
    camera->farClipPlane = 200.0f;
    camera->backgroundColor = Color::rgb8(120, 160, 210);

    SceneObject* sun = scene.createObject("Directional Light");
    // The light is aimed by rotation alone, and normalizing here lets the layout give a direction
    // of any non-zero length.
    sun->transform().setRotation(Quaternion::lookRotation(L.sunDirection.normalized()));
    auto* light = sun->addComponent<Light>();
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 1.0f;
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.85f;

    auto ground = makeMaterial("Ground", Color::rgb8(120, 150, 100));
    shape(scene, "Ground", meshes::plane(60, 60, 4), {ground}, {0, 0, 0})->getComponent<MeshRenderer>()->castShadows =
        false;

    shape(scene, "Pillar", meshes::box(L.pillarSize), {makeMaterial("Stone", Color::rgb8(200, 190, 170))},
          L.pillarPosition);
    shape(scene, "Ball", meshes::sphere(0.8f), {makeMaterial("Red Paint", Color::rgb8(200, 60, 50))},
          {1.5f, 0.8f, -1.5f});
    shape(scene, "Drum", meshes::cylinder(0.6f, 1.6f), {makeMaterial("Blue Paint", Color::rgb8(60, 100, 200))},
          {3.5f, 0.8f, 1.0f});
    SceneObject* capsule = shape(scene, "Capsule", meshes::capsule(0.45f, 2.0f),
                                 {makeMaterial("Capsule Paint", Color::white())}, {-4.5f, 1.0f, -2.0f});
    capsule->transform().setEulerAngles({0, 0, 30});
    capsule->addComponent<game::Spinner>();

    // A short side-on track: a ramp and a kicker pushed out into a slab, riding surface and faces
    // in their own materials, with a road ribbon running beside it.
    std::vector<Vector2> profile{{-3, 0}, {3, 0}, {3, 0.4f}, {1.5f, 0.4f}, {0.5f, 1.2f}, {-0.5f, 1.2f}, {-3, 0.2f}};
    // The outline runs along the bottom from x = -3 to 3, then back over the top, ending above its
    // first point. New points must keep that order or the edges would cross.
    shape(scene, "Track", meshes::extrude(profile, 2.0f),
          {makeMaterial("Track Surface", Color::rgb8(150, 120, 90)),
           makeMaterial("Track Side", Color::white(), checker(Color::rgb8(90, 70, 50), Color::rgb8(130, 100, 70)))},
          {-1.0f, 0.0f, 6.0f});
    std::vector<Vector3> road;
    // 25 points, one unit apart from x = -12 to 12, weave 1.5 either side of z = 10. The 0.02
    // height keeps the road from flickering against the ground at 0.
    for (int i = 0; i <= 24; ++i) road.push_back({-12.0f + i, 0.02f, 10.0f + std::sin(i * 0.4f) * 1.5f});
    shape(scene, "Road", meshes::ribbon(road, 2.5f), {makeMaterial("Asphalt", Color::rgb8(70, 70, 75))}, {0, 0, 0})
        ->getComponent<MeshRenderer>()
        ->castShadows = false;

    SceneObject* fountain = scene.createObject("Fountain");
    fountain->transform().setPosition({5.0f, 0.2f, 3.5f});
    // 40 particles a second living 1.2 seconds settle at about 48 alive at once.
    fountain->addComponent<ParticleSystem>()->configure({.emissionRate = 40,
                                                         .startColor = Color(1.0f, 0.6f, 0.2f, 0.9f),
                                                         .startSize = 0.25f,
                                                         .startSpeed = 4.0f,
                                                         .startLifetime = 1.2f,
                                                         .gravityScale = 0.5f,
                                                         .coneAngle = 15.0f});

    SceneObject* sign = scene.createObject("Sign");
    sign->transform().setPosition({6.0f, 3.0f, 6.0f});
    auto* sprite = sign->addComponent<SpriteRenderer>();
    sprite->sprite = disc(Color::yellow());
    sprite->size = {1.5f, 1.5f};

    // A low hum from the fountain, so a run shows that sound works.
    fountain->addComponent<AudioSource>()->configure(synth::engineTone({}),
                                                     {.loop = true, .volume = 0.25f, .playOnStart = true});

    buildShowcaseCanvas(scene);
}

void buildShowcaseCanvas(Scene& scene) {
    const ShowcaseLayout& L = showcaseLayout;
    Canvas* canvas = ui::canvas(scene);
    SceneObject* c = &canvas->object();
    // Element positions are from the canvas centre, y up; the layout's quad is top-left based.
    const Rect& q = L.canvasQuad;
    // From a top-left origin with y down to a centre origin with y up, using half of 1280x720. A
    // 200x100 quad at (40, 30) has its centre at (140, 80), which becomes (-500, 280).
    Vector2 quadCentre{q.x + q.width / 2 - 640.0f, 360.0f - (q.y + q.height / 2)};
    ui::image(scene, "RedBlock", c, quadCentre, {q.width, q.height}, Color::red());
    ui::text(scene, "Title", c, {0, 320}, {600, 50}, "wheelie showcase", 36);
    Button* press = ui::button(scene, "PressMe", c, {-460, 120}, {200, 60}, "Press me", Color(0.2f, 0.5f, 0.9f));
    Text* status = ui::text(scene, "Status", c, {-460, 60}, {300, 40}, "not pressed yet", 20);
    press->keys = {Key::Space};
    // Captures the pointer by value, so the status text must live as long as the button can be
    // pressed.
    press->onClick.addListener([status] { status->text = "pressed"; });
    ui::slider(scene, "Volume", c, {-460, 0}, {240, 30}, 0, 1, 0.5f);
    ui::toggle(scene, "Shadows", c, {-460, -60}, {240, 30}, "Shadows", true);
    ui::inputField(scene, "Name", c, {-460, -120}, {280, 40}, "Your name");
    ScrollRect* list = ui::scrollList(scene, "List", c, {-460, -250}, {280, 160}, 400);
    // Without a "Content" child this is null, and the loop below then adds no rows.
    SceneObject* content =
        list->object().transform().find("Content") ? &list->object().transform().find("Content")->object() : nullptr;
    // Eight rows at a 50 pitch fill the 400 given to the list above: centres run from 175 down to
    // -175, half a pitch inside the ends at 200 and -200. Changing the row count means changing
    // the 400 and the 175 too.
    for (int i = 0; content && i < 8; ++i)
        ui::text(scene, "Row" + std::to_string(i), content, {0, 175.0f - i * 50.0f}, {260, 40},
                 "Row " + std::to_string(i + 1), 20);
}

} // namespace content
