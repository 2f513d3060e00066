// The garage room: concrete floor, brick walls with a roller door, shelves of tyres and
// tools, strip lights, and the turntable in the middle with the camera on its pivot.
#include <memory>

#include "content/bikemodels/MeshKit.hpp"
#include "content/garage/GarageParts.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "game/garage/rendercamera.hpp"

namespace content::garage {

using namespace engine;

namespace {

// Builds a square image of cells * px pixels a side. The first row and column of each cell take
// colour b, and the far edges get none, so copies laid side by side show one-pixel joints, not
// doubled ones. With 4 cells of 32 the image is 128 by 128.
std::shared_ptr<Image> tiles(Color a, Color b, int cells, int px) {
    auto img = std::make_shared<Image>(cells * px, cells * px);
    for (int y = 0; y < cells * px; ++y)
        for (int x = 0; x < cells * px; ++x) {
            bool line = x % px == 0 || y % px == 0;
            img->set(x, y, line ? b : a);
        }
    return img;
}

// Four courses of two 64 by 32 bricks. Both the course count and the width are whole multiples of
// the pattern, so the joints still meet when the image repeats.
std::shared_ptr<Image> bricks(Color brick, Color mortar) {
    const int w = 64, h = 32;
    auto img = std::make_shared<Image>(w * 2, h * 4);
    for (int y = 0; y < h * 4; ++y)
        for (int x = 0; x < w * 2; ++x) {
            int row = y / h;
            // Odd courses shift by half a brick, 32 pixels, which gives the staggered bond.
            int off = row % 2 ? w / 2 : 0;
            bool line = y % h < 3 || (x + off) % w < 3;
            // The brick's column plus its row, modulo 3, picks a brightness of 0.9, 0.95 or 1.0,
            // so neighbours in a course differ without any random numbers.
            float shade = 0.9f + 0.1f * static_cast<float>(((x + off) / w + row) % 3) / 2.0f;
            img->set(x, y, line ? mortar : Color(brick.r * shade, brick.g * shade, brick.b * shade));
        }
    return img;
}

} // namespace

// Fixed pieces gather in one kit and the turntable in another, because only the turntable gets its
// own position and rotation. Nothing looks for an earlier room, so a second call on the same scene
// would add everything again.
void buildRoom(Scene& s) {
    const RoomLayout& R = kRoom;
    const Vector3 c{R.renderplace.x, R.floorY, R.renderplace.z};

    auto concrete = makeMaterial("concrete", Color::rgb8(150, 150, 155),
                                 tiles(Color::rgb8(120, 122, 128), Color::rgb8(90, 92, 98), 4, 32));
    auto brick =
        makeMaterial("brick", Color::rgb8(255, 255, 255), bricks(Color::rgb8(150, 72, 52), Color::rgb8(110, 105, 100)));
    auto paint = makeMaterial("wallpaint", Color::rgb8(60, 66, 78));
    auto steel = makeMaterial("steel", Color::rgb8(160, 165, 172));
    auto door = makeMaterial("door", Color::rgb8(190, 192, 196));
    auto rubber = makeMaterial("rubber", Color::rgb8(25, 25, 28));
    auto red = makeMaterial("toolbox", Color::rgb8(200, 40, 35));
    auto wood = makeMaterial("bench", Color::rgb8(120, 86, 55));
    auto glow = makeMaterial("striplight", Color::rgb8(255, 250, 235));
    // Unlit, so the strips look bright wherever they hang; they are plain boxes, and the Light
    // component below does the lighting.
    glow->unlit = true;
    auto plate = makeMaterial("turntable", Color::rgb8(70, 72, 80));
    auto ring = makeMaterial("turntablering", Color::rgb8(245, 150, 30));
    ring->unlit = true;
    auto poster1 = makeMaterial("poster1", Color::rgb8(245, 150, 30));
    auto poster2 = makeMaterial("poster2", Color::rgb8(40, 120, 200));

    MeshKit room;
    // The back wall has a fixed z while the front follows the turntable: 40.31 - 9 = 31.31, which
    // leaves the camera at z 35.91 inside. No wall closes the front, behind the camera.
    const float W = R.sideWallX, back = R.backWallZ, front = c.z - 9.0f, top = R.ceilingY, floor = R.floorY;
    // Centred half its thickness down, so the walking surface lies exactly at floorY.
    room.box(concrete, {c.x, floor - 0.05f, (back + front) / 2}, {2 * W, 0.1f, back - front});
    room.box(brick, {c.x, (floor + top) / 2, back + 0.1f}, {2 * W, top - floor, 0.2f});
    for (float x : {-W, W})
        room.box(paint, {c.x + x, (floor + top) / 2, (back + front) / 2}, {0.2f, top - floor, back - front});
    // Centred on ceilingY, so its underside is 0.1 lower; the strip lights' offset of 0.12 relies
    // on that to touch it.
    room.box(paint, {c.x, top, (back + front) / 2}, {2 * W, 0.2f, back - front});
    // The roller door behind the bike, slat by slat.
    for (int i = 0; i < 14; ++i)
        room.box(door, {c.x - 0.6f, floor + 0.18f + i * 0.3f, back - 0.02f}, {3.6f, 0.26f, 0.06f});
    // The last slat ends 4.21 above the floor and this housing starts at 4.25, keeping the 0.04
    // gap between slats.
    room.box(steel, {c.x - 0.6f, floor + 4.4f, back - 0.1f}, {3.9f, 0.3f, 0.25f});
    // Shelves of tyres on the left, a workbench and a toolbox on the right.
    for (int shelf = 0; shelf < 3; ++shelf) {
        float y = floor + 0.6f + shelf * 1.1f;
        room.box(steel, {c.x - 4.2f, y, back - 0.5f}, {3.0f, 0.06f, 0.7f});
        // The 0.33 lift is the tyre's radius plus half the shelf's thickness, so tyres rest on the
        // board.
        for (int t = 0; t < 4; ++t) room.disc(rubber, {c.x - 5.3f + t * 0.72f, y + 0.33f, back - 0.5f}, 0.3f, 0.2f, 18);
    }
    for (float x : {-5.65f, -2.75f}) room.box(steel, {c.x + x, floor + 1.7f, back - 0.5f}, {0.06f, 3.4f, 0.06f});
    room.box(wood, {c.x + 4.0f, floor + 0.95f, back - 0.6f}, {3.0f, 0.08f, 0.9f});
    for (float x : {2.6f, 5.4f}) room.box(steel, {c.x + x, floor + 0.47f, back - 0.6f}, {0.08f, 0.94f, 0.8f});
    room.box(red, {c.x + 3.3f, floor + 1.35f, back - 0.6f}, {0.9f, 0.7f, 0.5f});
    for (int d = 0; d < 3; ++d)
        room.box(steel, {c.x + 3.3f, floor + 1.15f + d * 0.2f, back - 0.34f}, {0.7f, 0.03f, 0.02f});
    room.box(poster1, {c.x + 3.7f, floor + 2.6f, back - 0.02f}, {1.2f, 0.8f, 0.02f});
    room.box(poster2, {c.x + 5.2f, floor + 2.4f, back - 0.02f}, {0.9f, 1.2f, 0.02f});
    // Strip lights along the ceiling and over the door.
    for (float z : {back - 1.5f, back - 4.5f, back - 7.5f})
        for (float x : {-2.5f, 2.5f}) room.box(glow, {c.x + x, top - 0.12f, z}, {0.2f, 0.06f, 2.2f});
    room.box(glow, {c.x - 0.6f, floor + 4.7f, back - 0.05f}, {3.4f, 0.08f, 0.05f});
    // Left at the origin, since the kit's coordinates are already world metres; moving this object
    // would shift the whole room.
    SceneObject* walls = s.createObject("garageroom");
    room.attach(walls, "garage room");

    // The turntable: a plate with a glowing edge; its top is where the bike stands.
    MeshKit table;
    const float plateTop = R.renderplace.y;
    // Wider than the plate by 0.05 but thinner, so the plate covers all but a narrow rim.
    table.disc(ring, {0, 0, 0}, R.turntableRadius + 0.05f, 0.08f, 48);
    table.disc(plate, {0, 0, 0}, R.turntableRadius, 0.1f, 48);
    SceneObject* turntable = s.createObject("turntable");
    turntable->transform().setPosition({R.renderplace.x, (plateTop + floor) / 2, R.renderplace.z});
    turntable->transform().setLocalEulerAngles({0, 0, 90}); // the disc's axis up
    table.attach(turntable, "turntable");

    // The camera on its pivot; child 0 of the camera is what the menus switch off.
    SceneObject* pivot = s.createObject("camerapivot");
    pivot->transform().setPosition(R.pivot);
    SceneObject* cam = s.createObject("Main Camera", pivot);
    cam->tag = "MainCamera";
    // Local to the pivot, so turning the pivot swings the camera round the bike. Over 4.4 m the 6
    // degree pitch drops about 0.46, nearly cancelling the 0.5 height, which keeps the pivot near
    // mid-view.
    cam->transform().setLocalPosition(R.cameraOffset);
    cam->transform().setLocalEulerAngles({R.cameraPitch, 0, 0});
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = R.fieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 80;
    camera->backgroundColor = Color::rgb8(20, 22, 28);
    // Must stay the first object created under the camera, because it is reached by index.
    s.createObject("camerafx", cam);

    SceneObject* sun = s.createObject("Directional Light");
    // Shines down and towards the back wall, lighting the sides that face the camera.
    sun->transform().setRotation(Quaternion::lookRotation(Vector3{-0.35f, -0.85f, 0.45f}.normalized()));
    auto* light = sun->addComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.92f);
    light->intensity = 1.1f;
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.6f;
}

} // namespace content::garage
