#include "engine/render/Renderer.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

Renderer::Renderer(Context& ctx, RenderSettings s) : settings(s), ctx_(ctx) {}
Renderer::~Renderer() = default;

Camera* Renderer::currentCamera() const {
    Scene* scene = ctx_.scene;
    if (!scene) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : scene->componentsOfType<Camera>()) {
        if (c->destroyed() || !c->enabled || !c->object().activeInHierarchy()) continue;
        if (c->object().name == "Main Camera") return c;
        if (!first) first = c;
    }
    return first;
}

void Renderer::requestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
    screenshotError_.clear();
}

void Renderer::beginFrame() {
    // The canvas and immediate-mode drawing fill the overlay afresh every frame.
    if (ctx_.overlay) ctx_.overlay->clear();
}

void Renderer::animate() {
    Scene* scene = ctx_.scene;
    if (!scene || !ctx_.time) return;
    float dt = ctx_.time->deltaTime();
    for (ParticleSystem* ps : scene->componentsOfType<ParticleSystem>())
        if (!ps->destroyed() && ps->object().activeInHierarchy()) ps->simulate(dt);
}

void Renderer::gather() {
    RenderFrame& f = frame_;
    f.meshes.clear();
    f.sprites.clear();
    f.particles.clear();
    f.light = nullptr;
    f.width = width();
    f.height = height();
    f.overlay = ctx_.overlay;
    f.camera = currentCamera();
    stats_ = {};
    Scene* scene = ctx_.scene;
    if (!f.camera || !scene) return;

    const Transform& ct = f.camera->transform();
    f.cameraPosition = ct.position();
    f.view = f.camera->viewMatrix();
    f.projection = f.camera->projectionMatrix(f.height > 0 ? static_cast<float>(f.width) / f.height : 1.0f);
    f.background = f.camera->backgroundColor;
    Vector3 camForward = ct.forward();

    auto shown = [](const Component* c) { return !c->destroyed() && c->object().activeInHierarchy(); };
    // Every mesh is gathered with its world box: the camera's pass draws those in view, the
    // shadow pass those in the sun's box, which reaches past the view.
    const Frustum view = Frustum::of(f.projection * f.view);
    for (MeshRenderer* mr : scene->componentsOfType<MeshRenderer>()) {
        if (!shown(mr) || !mr->enabled || !mr->mesh || mr->mesh->vertices.empty()) continue;
        const Transform& t = mr->transform();
        RenderFrame::MeshItem item{mr, Matrix4::trs(t.position(), t.rotation(), t.lossyScale()), {}, true};
        item.bounds = transformBounds(mr->mesh->cachedBounds(), item.model);
        item.inView = view.touches(item.bounds);
        f.meshes.push_back(item);
    }
    for (SpriteRenderer* sr : scene->componentsOfType<SpriteRenderer>()) {
        if (!shown(sr) || !sr->enabled) continue;
        const Transform& t = sr->transform();
        Vector3 p = t.position();
        f.sprites.push_back({sr, Matrix4::trs(p, t.rotation(), t.lossyScale()), Vector3::dot(p - f.cameraPosition, camForward)});
    }
    for (ParticleSystem* ps : scene->componentsOfType<ParticleSystem>())
        if (shown(ps) && ps->enabled && ps->particleCount() > 0) f.particles.push_back(ps);
    for (Light* l : scene->componentsOfType<Light>())
        if (shown(l) && l->enabled) {
            f.light = l;
            f.lightDirection = l->transform().forward().normalized();
            break;
        }
    // Sorted only when there is something to order: stable_sort takes a buffer on every call.
    if (f.sprites.size() > 1) std::stable_sort(f.sprites.begin(), f.sprites.end(), [](const auto& a, const auto& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.depth > b.depth;
    });

    stats_.camera = true;
    stats_.meshes = static_cast<int>(f.meshes.size());
    for (auto& m : f.meshes) {
        const auto& mats = m.renderer->drawnMaterials();
        for (int s = 0; s < m.renderer->mesh->submeshCount(); ++s)
            if (s < static_cast<int>(mats.size()) && mats[s]) {
                ++stats_.sections;
                stats_.triangles += static_cast<int>(m.renderer->mesh->submeshes[s].size() / 3);
            }
        if (m.renderer->castShadows) ++stats_.shadowCasters;
        if (m.inView) ++stats_.visibleMeshes;
    }
    stats_.sprites = static_cast<int>(f.sprites.size());
    for (auto* p : f.particles)
        stats_.particles += p->particleCount();
}

void Renderer::render() {
    if (settings.skipDraw || (!hasGpu() && !settings.headlessStats)) {
        stats_ = {};
        return;
    }
    gather();
    stats_.overlayQuads = ctx_.overlay ? static_cast<int>(ctx_.overlay->quads.size()) : 0;
    draw(frame_);
    if (captureNext_) {
        captureNext_ = false;
        if (!readPixels(captured_)) captured_ = Image();
    }
    if (!screenshotPath_.empty()) {
        std::string path = std::move(screenshotPath_);
        screenshotPath_.clear();
        Image shot;
        if (!readPixels(shot)) {
            screenshotError_ = "no pixels to read: this world has no window";
        } else if (writePng(shot, path, &screenshotError_)) {
            if (ctx_.log) ctx_.log->info("screenshot written to " + path);
        }
        if (!screenshotError_.empty() && ctx_.log)
            ctx_.log->error("screenshot " + path + ": " + screenshotError_);
    }
    present();
}

} // namespace engine
