/*
 * Builds cars from boxes and one wheel mesh, laid out facing +Z and then turned as asked. Body
 * meshes, the wheel mesh and the common materials sit in function statics, so they last beyond a
 * single scene and cars of the same look share them. Cached or freshly built, a body is in place
 * before its wheels are added, because wheels are found by child index.
 */
#include "content/city/CarModels.hpp"

#include <string>

#include "content/bikemodels/MeshKit.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"

namespace content::city {

using namespace engine;

namespace {

// Name and colour together are the key, so one name in two colours gives two materials. A repeat
// call returns the same object, and changing it changes every car that holds it.
MaterialPtr shared(const char* name, Color c) {
    static std::vector<MaterialPtr> made;
    for (auto& m : made)
        if (m->name == name && m->color == c) return m;
    made.push_back(makeMaterial(name, c));
    return made.back();
}

void addWheels(Scene& s, SceneObject* root, SceneObject* holder, Quaternion turn) {
    static MeshPtr wheelMesh;
    MaterialPtr dark = shared("car trim", Color(0.1f, 0.1f, 0.1f));
    if (!wheelMesh) {
        MeshKit wheel;
        wheel.disc(dark, {0, 0, 0}, 0.36f, 0.25f, 12);
        // At 0.27 the bar stands 0.01 proud of each face of the 0.25 wide disc, so it shows from
        // both sides.
        wheel.box(shared("car rim", Color(0.7f, 0.7f, 0.72f)), {0, 0, 0}, {0.27f, 0.5f, 0.12f});
        wheelMesh = wheel.mesh("car wheel");
    }
    // Front pair first, then rear: wheelCar takes children 1 and 2 as the front axle, 3 and 4 as
    // the rear.
    const Vector3 at[] = {
        {0.85f, 0.36f, 1.35f}, {-0.85f, 0.36f, 1.35f}, {0.85f, 0.36f, -1.35f}, {-0.85f, 0.36f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = s.createObject("wheel" + std::to_string(i + 1), holder);
        Vector3 p = at[i];
        // Wheels on the root are siblings of the turned body and don't inherit its turn, so it is
        // applied here: at 90 degrees the first goes from (0.85, 0.36, 1.35) to (1.35, 0.36,
        // -0.85).
        if (holder == root) {
            w->transform().setLocalPosition(turn * p);
            w->transform().setLocalRotation(turn);
        } else {
            w->transform().setLocalPosition(p);
        }
        w->addComponent<MeshRenderer>(wheelMesh,
                                      std::vector<MaterialPtr>{dark, shared("car rim", Color(0.7f, 0.7f, 0.72f))});
    }
}

} // namespace

SceneObject* carModel(Scene& s, const char* name, Color paint, WheelLayout layout, bool alongX, SceneObject* parent) {
    SceneObject* root = s.createObject(name, parent);
    SceneObject* holder = root;
    const Quaternion turn = alongX ? Quaternion::euler(0, 90, 0) : Quaternion{};
    // Everything is laid out along Z and then turned.
    SceneObject* body = s.createObject("body", root);
    body->transform().setLocalRotation(turn);
    if (layout == WheelLayout::OnModel) holder = body;

    // One body mesh per paint and look, made the first time: the lane traffic makes cars as it
    // rides and would otherwise build the same mesh again each time.
    struct Body {
        Color paint;
        bool shell;
        MeshPtr mesh;
        std::vector<MaterialPtr> materials;
    };
    static std::vector<Body> bodies;
    const bool onShell = layout == WheelLayout::OnModel;
    SceneObject* shell = onShell ? s.createObject("shell", body) : body;
    for (const Body& b : bodies)
        if (b.paint == paint && b.shell == onShell) {
            shell->addComponent<MeshRenderer>(b.mesh, b.materials);
            addWheels(s, root, holder, turn);
            return root;
        }
    MeshKit kit;
    MaterialPtr paintM = makeMaterial("car paint", paint);
    MaterialPtr glass = shared("car glass", Color(0.15f, 0.2f, 0.28f));
    MaterialPtr dark = shared("car trim", Color(0.1f, 0.1f, 0.1f));
    MaterialPtr lamp = shared("car lamp", Color(1.0f, 0.95f, 0.7f));
    kit.box(paintM, {0, 0.65f, 0}, {1.8f, 0.6f, 4.2f});
    kit.box(paintM, {0, 1.15f, -0.3f}, {1.6f, 0.45f, 2.2f});
    // The glass is 0.02 wider than the cabin but 0.2 shorter, so it shows only as side windows.
    kit.box(glass, {0, 1.15f, -0.3f}, {1.62f, 0.36f, 2.0f});
    kit.box(dark, {0, 0.42f, 2.12f}, {1.7f, 0.2f, 0.1f});
    kit.box(dark, {0, 0.42f, -2.12f}, {1.7f, 0.2f, 0.1f});
    kit.box(lamp, {0.6f, 0.72f, 2.11f}, {0.3f, 0.15f, 0.05f});
    kit.box(lamp, {-0.6f, 0.72f, 2.11f}, {0.3f, 0.15f, 0.05f});
    // On a model that carries its wheels, the mesh goes on a first child so that the wheels are
    // children 1 to 4.
    MeshRenderer* r = kit.attach(shell, "car body");
    bodies.push_back({paint, onShell, r->mesh, r->sharedMaterials});
    addWheels(s, root, holder, turn);
    return root;
}

} // namespace content::city
