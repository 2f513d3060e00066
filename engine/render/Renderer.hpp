#pragma once
// Draws the active scene from its camera, then the frame's 2D overlay, and presents.
// Two backends behind one API: OpenGL 3.3 in a window, and a null one for headless worlds
// that still walks the scene (so tests can see what would be drawn) but owns no GPU.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Draw2D.hpp"
#include "engine/core/Image.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Matrix4.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/Context.hpp"
#include "engine/scene/System.hpp"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class StaticBatch;

struct RenderSettings {
    Color ambient = Color(0.36f, 0.38f, 0.44f);
    bool shadows = true;          // off: no light casts shadows, whatever it asks for
    int shadowMapSize = 512;      // texels a side of each map; the boxes are fitted to the view
    float shadowDistance = 60.0f; // metres from the camera that shadows reach
    // Metres of the view nearest the camera (where the bike rides) that get a second, finer
    // shadow map of their own; 0 (or not short of shadowDistance): one map for all of it.
    float shadowNearDistance = 12.0f;
    // Per cent of the window's pixels the 3D scene is drawn at (50..100) before it is scaled up
    // to the window; the canvas and overlay are always drawn at the window's full size.
    int renderScale = 100;
    // Edges smoothed by a pass over the finished scene; with a render scale below 100 it rides
    // along with the stretch to the window. Off by default: on a software renderer it costs a
    // fifth to a quarter of a frame.
    bool antiAliasing = false;
    // Highlights, reflections of the sky and the sky's sun; off: plain diffuse light, cheaper.
    bool specular = true;
    // Scenery under a StaticBatch is drawn from its merged meshes; off: every renderer on its own.
    bool staticBatching = true;
    // A headless world still walks the scene each frame to fill lastFrame() for tests; runs
    // that only want speed (long headless rides) can skip that walk.
    bool headlessStats = true;
    // Frames go on but none is drawn or shown: a replay running ahead to where the viewer seeks.
    bool skipDraw = false;
};

// What the last frame drew: tests read it, and it is cheap enough to keep always.
struct FrameStats {
    bool camera = false;
    int meshes = 0;
    int sections = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int sprites = 0;
    int particles = 0;
    int overlayQuads = 0;
    // Of `meshes`: how many lie in the camera's view and are drawn, and how many cast into the
    // shadow map (GPU backends only).
    int visibleMeshes = 0;
    int shadowMeshes = 0;
    // Shadow maps drawn this frame: 0 without shadows, 2 with the near map beside the whole one.
    int shadowMaps = 0;
    // Mesh draw calls of both passes (GPU backends only).
    int drawCalls = 0;
    // Merged scenery meshes in the frame (of `visibleMeshes`: those in view are counted there
    // too), and how many renderers they stand for.
    int batches = 0;
    int batchedMeshes = 0;
    // The 3D scene's own size in pixels (the window's, times the render scale).
    int sceneWidth = 0, sceneHeight = 0;
};

// One frame's worth of things to draw, gathered from the scene.
struct RenderFrame {
    // A renderer's mesh, or a merged scenery mesh (with the identity as its model).
    struct MeshItem {
        const Mesh* mesh;
        const std::vector<MaterialPtr>* materials; // one per section
        Matrix4 model;
        Bounds bounds;      // in the world
        bool inView = true; // touches the camera's frustum
        bool castShadows = true;
        bool receiveShadows = true;
    };
    struct SpriteItem {
        const SpriteRenderer* renderer;
        Matrix4 model;
        float depth;
    };
    const Camera* camera = nullptr;
    Matrix4 view, projection;
    Vector3 cameraPosition;
    Color background = Color::black();
    const Light* light = nullptr;
    Vector3 lightDirection{0, -1, 0};
    std::vector<MeshItem> meshes;
    std::vector<SpriteItem> sprites; // back to front
    std::vector<const ParticleSystem*> particles;
    const DrawList2D* overlay = nullptr;
    int width = 0, height = 0;
};

class Renderer : public System {
public:
    explicit Renderer(Context& ctx, RenderSettings settings = {});
    ~Renderer() override;

    RenderSettings settings;

    virtual bool hasGpu() const = 0;
    // Size of what is drawn, in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // "Main Camera" when it has an enabled camera, else the first enabled camera; or nullptr.
    Camera* currentCamera() const;
    const FrameStats& lastFrame() const { return stats_; }

    // Writes the next frame as a PNG into `path`. Without a GPU this fails and logs why.
    void requestScreenshot(std::string path);
    // Result of the last requested screenshot: empty when it was written, else the reason.
    const std::string& screenshotError() const { return screenshotError_; }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // Keeps a copy of the next frame's pixels; read it with capturedFrame() after that frame.
    void captureNextFrame() { captureNext_ = true; }
    const Image* capturedFrame() const { return captured_.width > 0 ? &captured_ : nullptr; }

    void beginFrame() override;
    void animate() override;
    void render() override;
    void redraw() override { render(); }

protected:
    Context& ctx_;
    FrameStats& stats() { return stats_; }
    // Draws the gathered frame and shows it.
    virtual void draw(const RenderFrame& frame) = 0;
    // The frame just drawn, top row first; false when there are no pixels to read.
    virtual bool readPixels(Image& out) = 0;
    virtual void present() = 0;

private:
    void gather();
    void gatherMeshes();
    void addMesh(MeshRenderer* mr);
    RenderFrame frame_;
    Frustum view_;
    // This frame's static batches by id, and the renderers they may draw.
    std::vector<std::pair<std::uint64_t, StaticBatch*>> batchList_;
    std::vector<std::pair<StaticBatch*, MeshRenderer*>> members_;
    FrameStats stats_;
    std::string screenshotPath_, screenshotError_;
    bool captureNext_ = false;
    Image captured_;
};

// The surface a window gives the GL backend: its sizes and how to show a finished frame.
struct GlSurface {
    std::function<void(int&, int&)> drawableSize; // pixels of the GL framebuffer
    std::function<void(int&, int&)> windowSize;   // the window's own units, as pointers report
    std::function<void()> present;
};

std::unique_ptr<Renderer> makeNullRenderer(Context& ctx, RenderSettings settings = {});
// Needs the window's GL 3.3 context current; nullptr (with the reason in `error`) when the
// context cannot run our shaders.
std::unique_ptr<Renderer> makeGlRenderer(Context& ctx, GlSurface surface, RenderSettings settings, std::string* error);

// PNG of an image; false with the reason in `error`.
bool writePng(const Image& image, const std::string& path, std::string* error = nullptr);

} // namespace engine
