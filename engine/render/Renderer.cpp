/*
 * Turns the scene into one frame's draw lists and runs the frame from there to the screen.
 * render() calls gather(), which picks the camera, lists meshes, sprites, particles and a light in
 * frame_ and fills stats_; the backend's draw() then consumes frame_, pixels are read back if
 * asked for, and present() ends the frame. Static batches are settled inside gatherMeshes(), where
 * each one is drawn either as merged parts or as its separate renderers. The lists hold raw
 * pointers into scene components, so those must stay alive and unchanged between gather and draw.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/StaticBatch.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

Renderer::Renderer(Context& ctx, RenderSettings s) : settings(s), ctx_(ctx) {}
Renderer::~Renderer() = default;

// A usable camera named "Main Camera" wins wherever it comes in the list; otherwise the first
// usable one is taken.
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
    // The error is written only on failure, and render() takes a non-empty one to mean this
    // screenshot failed, so an old message must not linger.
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
    // A disabled system is still stepped: it emits nothing, but its particles in flight finish
    // their lives. Under an inactive object they freeze.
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
    // Without a camera the lists stay empty, but size and overlay are already set for draw().
    if (!f.camera || !scene) return;

    const Transform& ct = f.camera->transform();
    f.cameraPosition = ct.position();
    f.view = f.camera->viewMatrix();
    f.projection = f.camera->projectionMatrix(f.height > 0 ? static_cast<float>(f.width) / f.height : 1.0f);
    f.background = f.camera->backgroundColor;
    Vector3 camForward = ct.forward();

    auto shown = [](const Component* c) { return !c->destroyed() && c->object().activeInHierarchy(); };
    gatherMeshes();
    for (SpriteRenderer* sr : scene->componentsOfType<SpriteRenderer>()) {
        if (!shown(sr) || !sr->enabled) continue;
        const Transform& t = sr->transform();
        Vector3 p = t.position();
        // Depth is measured along the camera's forward, not straight to the sprite: one 3 to the
        // side and 4 ahead has depth 4, not 5.
        f.sprites.push_back(
            {sr, Matrix4::trs(p, t.rotation(), t.lossyScale()), Vector3::dot(p - f.cameraPosition, camForward)});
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
    if (f.sprites.size() > 1)
        std::stable_sort(f.sprites.begin(), f.sprites.end(), [](const auto& a, const auto& b) {
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            // Farther sprites go first so nearer ones blend over them; the stable sort keeps ties
            // in gathering order from frame to frame.
            return a.depth > b.depth;
        });

    stats_.camera = true;
    for (auto& m : f.meshes) {
        const auto& mats = *m.materials;
        for (int s = 0; s < m.mesh->submeshCount(); ++s)
            if (s < static_cast<int>(mats.size()) && mats[s]) {
                // A section with no material, or a null one, is left out of the counts.
                ++stats_.sections;
                stats_.triangles += static_cast<int>(m.mesh->submeshes[s].size() / 3);
            }
        if (m.castShadows) ++stats_.shadowCasters;
        if (m.inView) ++stats_.visibleMeshes;
    }
    stats_.sprites = static_cast<int>(f.sprites.size());
    for (auto* p : f.particles) stats_.particles += p->particleCount();
}

// Needs a non-null mesh and this frame's view_. The item points at the renderer's own material
// list instead of copying it.
void Renderer::addMesh(MeshRenderer* mr) {
    RenderFrame& f = frame_;
    const Transform& t = mr->transform();
    RenderFrame::MeshItem item{
        mr->mesh.get(),  &mr->drawnMaterials(), Matrix4::trs(t.position(), t.rotation(), t.lossyScale()), {}, true,
        mr->castShadows, mr->receiveShadows};
    item.bounds = transformBounds(mr->mesh->cachedBounds(), item.model);
    item.inView = view_.touches(item.bounds);
    f.meshes.push_back(item);
}

// Every mesh is gathered with its world box: the camera's pass draws those in view, the shadow
// pass those in the sun's box, which reaches past the view. Scenery under a StaticBatch comes as
// the batch's merged parts while every renderer under it is as it was merged; otherwise (for the
// frame in which something changed) as the renderers themselves, and the batch merges again next
// frame.
void Renderer::gatherMeshes() {
    RenderFrame& f = frame_;
    Scene& scene = *ctx_.scene;
    auto shown = [](const Component* c) { return !c->destroyed() && c->object().activeInHierarchy(); };
    // Set before anything is listed, because addMesh() and the batch parts test their boxes
    // against it.
    view_ = Frustum::of(f.projection * f.view);
    batchList_.clear();
    members_.clear();
    if (settings.staticBatching)
        for (StaticBatch* sb : scene.componentsOfType<StaticBatch>()) {
            if (!shown(sb) || !sb->enabled) continue;
            if (sb->needsBuild()) sb->rebuild();
            sb->seen_ = 0;
            sb->drawParts_ = true;
            batchList_.push_back({sb->id_, sb});
        }
    // Ordered by id for the binary search in findBatch.
    std::sort(batchList_.begin(), batchList_.end());
    auto findBatch = [this](std::uint64_t id) -> StaticBatch* {
        auto it =
            std::lower_bound(batchList_.begin(), batchList_.end(), std::pair<std::uint64_t, StaticBatch*>{id, nullptr});
        return it != batchList_.end() && it->first == id ? it->second : nullptr;
    };
    auto spoil = [](StaticBatch* sb) {
        // The flag lasts for this frame only, as the next gather sets it again; invalidate() is
        // what brings on the new merge.
        sb->invalidate();
        sb->drawParts_ = false;
    };

    int renderers = 0;
    for (MeshRenderer* mr : scene.componentsOfType<MeshRenderer>()) {
        if (!shown(mr) || !mr->enabled || !mr->mesh || mr->mesh->vertices.empty()) continue;
        ++renderers;
        if (!batchList_.empty() && mr->stamp_.stays) {
            StaticBatch* sb = mr->stamp_.batch ? findBatch(mr->stamp_.batch) : nullptr;
            // Equal build numbers mean the stamp comes from the batch's latest merge; an older
            // stamp is handled below as a newcomer.
            if (sb && sb->build_ == mr->stamp_.build) {
                if (!mr->stamp_.merged) {
                    // That merge left this renderer out, so it draws alone without disturbing the
                    // batch.
                    addMesh(mr);
                    continue;
                }
                if (sb->draws(*mr)) {
                    ++sb->seen_;
                    // Held back, not listed yet: a renderer later in this loop may still spoil the
                    // batch.
                    members_.push_back({sb, mr});
                    continue;
                }
                // Moved or made over since the merge: on its own from now on, if it moved.
                if (mr->stamp_.pose != mr->transform().version() || mr->stamp_.mesh != mr->mesh->id ||
                    mr->stamp_.meshVersion != mr->mesh->version)
                    mr->stamp_.stays = false;
                // With only its materials changed, a renderer gets here with `stays` still true
                // and can be merged again. It was not put in members_, so the addMesh() below
                // lists it just once.
                spoil(sb);
            } else if (StaticBatch* root = mr->object().getComponentInParent<StaticBatch>();
                       root && findBatch(root->id_) == root) {
                // Shown under a batch that did not merge it: the batch merges again. One that
                // keeps coming and going (a blinking light) is left to draw on its own.
                if (sb == root && ++mr->stamp_.returns >= 3) mr->stamp_.stays = false;
                spoil(root);
            }
        }
        addMesh(mr);
    }
    stats_.meshes = renderers;

    // A batch missing some of its renderers (hidden, or gone) draws them one by one this frame.
    for (auto& [id, sb] : batchList_)
        if (sb->seen_ != sb->merged_) spoil(sb);
    // Has to follow the last spoil(), when drawParts_ is final; earlier, a renderer could be drawn
    // twice or not at all.
    for (auto& [sb, mr] : members_)
        if (!sb->drawParts_) addMesh(mr);
    for (auto& [id, sb] : batchList_) {
        if (!sb->drawParts_) continue;
        for (const StaticBatch::Part& p : sb->parts_) {
            // Merged vertices are already in world space, hence the identity matrix and the bounds
            // used as they are.
            RenderFrame::MeshItem item{
                p.mesh.get(),  &p.materials,    Matrix4::identity(), p.bounds, view_.touches(p.bounds),
                p.castShadows, p.receiveShadows};
            f.meshes.push_back(item);
            ++stats_.batches;
        }
        stats_.batchedMeshes += sb->merged_;
    }
}

void Renderer::render() {
    // Returning here leaves a pending capture or screenshot waiting for a frame that is drawn.
    if (settings.skipDraw || (!hasGpu() && !settings.headlessStats)) {
        stats_ = {};
        return;
    }
    gather();
    // Set after gather(), which resets stats_.
    stats_.overlayQuads = ctx_.overlay ? static_cast<int>(ctx_.overlay->quads.size()) : 0;
    draw(frame_);
    if (captureNext_) {
        captureNext_ = false;
        // A failed read leaves an empty image, not the previous capture.
        if (!readPixels(captured_)) captured_ = Image();
    }
    if (!screenshotPath_.empty()) {
        std::string path = std::move(screenshotPath_);
        // A moved-from string has unspecified contents; clearing it makes sure the request runs
        // once.
        screenshotPath_.clear();
        Image shot;
        if (!readPixels(shot)) {
            screenshotError_ = "no pixels to read: this world has no window";
        } else if (writePng(shot, path, &screenshotError_)) {
            if (ctx_.log) ctx_.log->info("screenshot written to " + path);
        }
        if (!screenshotError_.empty() && ctx_.log) ctx_.log->error("screenshot " + path + ": " + screenshotError_);
    }
    present();
}

} // namespace engine
