// The OpenGL 3.3 core backend: a shadow pass from the sun, the lit meshes, the sky behind them,
// sprites and particles blended over them, the edges smoothed, then the 2D overlay in window pixels.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/GlShaders.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {
namespace {

// GPU copies not used for this many frames are let go: their Image or Mesh is likely gone.
constexpr std::uint64_t EvictAfterFrames = 300;

// A linked shader program with its uniform locations looked up once.
struct GlProgram {
    // Owned by this struct and deleted in its destructor, so a program must not be copied, and the
    // GL context must still be current when it goes. build overwrites the id, so it is meant to
    // run once.
    GLuint id = 0;
    std::unordered_map<const char*, GLint> locations; // keyed by the literal's address

    ~GlProgram() {
        if (id) glDeleteProgram(id);
    }
    // Remembers the location under the pointer, not the text, so name must be a string literal or
    // equally permanent; a reused buffer would hand back an older name's location. The same text
    // at two addresses merely costs a second entry. A name the linked program does not use gives
    // -1, which is remembered too and which glUniform calls ignore.
    GLint loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    // Gives the shader's name, or 0 after deleting it when it does not compile. The message buffer
    // holds 1023 characters and a terminator, so longer logs are cut.
    static GLuint compile(GLenum type, const char* src, std::string* error) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char logText[1024] = {};
            glGetShaderInfoLog(s, sizeof logText, nullptr, logText);
            if (error) *error = std::string("shader does not compile: ") + logText;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }
    bool build(const char* vertexSrc, const char* fragmentSrc, std::string* error) {
        GLuint vs = compile(GL_VERTEX_SHADER, vertexSrc, error);
        if (!vs) return false;
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSrc, error);
        if (!fs) {
            glDeleteShader(vs);
            return false;
        }
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        // Attached shaders are only marked for deletion here; GL keeps them until the program
        // itself goes.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char logText[1024] = {};
            glGetProgramInfoLog(id, sizeof logText, nullptr, logText);
            if (error) *error = std::string("shaders do not link: ") + logText;
            // The unlinked program stays in id for the destructor to delete.
            return false;
        }
        return true;
    }
};

// The GL names are plain numbers, so whoever erases an entry must delete them first, as
// evictUnused and ~GlRenderer do. version is the mesh version last uploaded, lastUsed the number
// of the frame that last asked for it.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<std::size_t, GLsizei>> sections; // byte offset, index count
    std::uint32_t version = 0;
    std::uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    std::uint64_t lastUsed = 0;
};

// Vertices of the blended passes (sprites, particles, overlay), built on the CPU each frame.
struct BatchVertex {
    // Nine packed floats, 36 bytes: position at 0, texture coordinates at 12, colour at 20. init
    // gives GL these offsets by hand and stretchScene fills the fields by position, so a change of
    // order or type here must be made there as well.
    float x, y, z, u, v, r, g, b, a;
};

// A run of consecutive vertices in verts_ that share a texture and a clip. first and count are in
// vertices, six a quad. The texture is borrowed, with null standing for plain white, and a clip
// without a positive width means no clipping.
struct Batch {
    const Image* texture;
    Rect clip;
    GLint first;
    GLsizei count;
};

// The 3x3 that carries normals: the inverse transpose of the model's upper 3x3.
void normalMatrix(const Matrix4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A matrix that flattens the mesh has no inverse; a zero factor then gives zero normals in
    // place of infinities. For a scale of (2, 1, 1) det is 2 and the first cofactor 1, so the
    // normal's x is multiplied by 0.5, which keeps it square to the stretched surface.
    float s = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Column-major inverse transpose: element (row, col) of inverse^T is cofactor(row, col) / det.
    float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    // Filled column by column, as glUniformMatrix3fv reads it with transpose off: row 1, column 2
    // lands in out[7].
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row][col] * s;
}

// Colours are picked by eye, as sRGB; light adds up in linear terms.
float toLinear(float c) {
    c = std::fmax(c, 0.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
Color toLinear(Color c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b), c.a}; }

void uniform(GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); }
Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }

class GlRenderer final : public Renderer {
public:
    GlRenderer(Context& ctx, GlSurface surface, RenderSettings s) : Renderer(ctx, s), surface_(std::move(surface)) {}
    ~GlRenderer() override;

    bool init(std::string* error);
    bool hasGpu() const override { return true; }
    int width() const override {
        int w = 0, h = 0;
        surface_.drawableSize(w, h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        surface_.drawableSize(w, h);
        return h;
    }

protected:
    void draw(const RenderFrame& f) override;
    bool readPixels(Image& out) override;
    void present() override { surface_.present(); }

private:
    GpuMesh& meshFor(const Mesh& m);
    GLuint textureFor(const Image* img);
    void evictUnused();
    bool ensureShadowMap(int size, int cascades);
    bool ensureSceneTarget(int w, int h);
    void stretchScene(bool smooth, int sceneW, int sceneH);
    void skyPass(const RenderFrame& f);
    void setLook(GlProgram& p, const RenderFrame& f);
    int findWheels(const RenderFrame& f);
    void setWheels(GlProgram& p);
    bool nearWheel(const Bounds& b) const;
    bool wantsSky(const RenderFrame& f) const;
    void lookOfTheSky(const RenderFrame& f);
    Matrix4 fitShadow(const RenderFrame& f, float nearZ, float farZ, float step, float& texelWorld);
    void shadowPass(const RenderFrame& f);
    void drawCasters(const RenderFrame& f, int cascade);
    void meshPass(const RenderFrame& f, int shadowMode);
    void blendedPass(const RenderFrame& f);
    void overlayPass(const RenderFrame& f);
    void flush(const std::vector<Batch>& batches, const Matrix4& mvp, bool clamp, float scaleX, float scaleY);

    GlSurface surface_;
    GlProgram lit_, litPlain_, depth_, flat_, sky_, smooth_;
    // The same two with the tyres' contact shadows, for what lies near a tyre: the term costs
    // every pixel it runs on, and most of the picture is nowhere near one.
    GlProgram litContact_, litPlainContact_;
    GLuint batchVao_ = 0, batchVbo_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0;
    GLsizei skyVertices_ = 0;
    std::size_t batchCapacity_ = 0;
    // The sun's depth, a square map a cascade side by side in one texture: the whole shadowed
    // reach of the view on the left and (when there are two) its near part, where the bike is,
    // at finer texels on the right. One target for both keeps the pass one render pass.
    static constexpr int MaxCascades = 2;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0, shadowMaps_ = 0;
    bool shadowOk_ = false;
    int cascades_ = 0;
    int maxTextureSize_ = 4096;
    Matrix4 cascadeViewProj_[MaxCascades];
    float cascadeOffset_[MaxCascades] = {}; // world metres the lookup moves off a surface
    std::vector<unsigned char> castsShadow_;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    bool sceneOk_ = false;
    GLuint samplerRepeat_ = 0, samplerClamp_ = 0, samplerShadowHard_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    Image white_{1, 1, Color::white()};
    Image dot_;
    std::vector<BatchVertex> verts_;
    std::vector<Batch> batches_;
    // One mesh section to draw in the lit pass, in drawing order.
    struct Drawn {
        int item, section;
        bool blended;
        float key;
    };
    std::vector<Drawn> order_;
    // This frame's tyres, for their contact shadows: the bike's two nearest the camera.
    static constexpr int MaxWheels = 2;
    struct Wheel {
        float distance;
        Vector3 centre, stretch;
        float radius;
    };
    Wheel wheels_[MaxWheels] = {};
    int wheelCount_ = 0;
    // This frame's sky in linear light: the zenith, the horizon (and the fog's colour), the sun.
    Color skyTop_, skyHorizon_, sunColor_;
    Vector3 sunDir_{0, 1, 0};
    bool skyShown_ = false;
    Vector3 camForward_{0, 0, 1};
    std::uint64_t frameNo_ = 0;
    int drawW_ = 0, drawH_ = 0;
};

GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (sceneFbo_) {
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteTextures(1, &sceneColor_);
        glDeleteRenderbuffers(1, &sceneDepth_);
    }
    glDeleteVertexArrays(1, &batchVao_);
    glDeleteBuffers(1, &batchVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
    glDeleteSamplers(1, &samplerRepeat_);
    glDeleteSamplers(1, &samplerClamp_);
    glDeleteSamplers(1, &samplerShadowHard_);
}

bool GlRenderer::init(std::string* error) {
    if (epoxy_gl_version() < 33) {
        if (error)
            *error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                     std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    std::string why;
    const std::string head = std::string("#version 330 core\n") + shaders::lookCommon;
    const std::string litSrc = head + shaders::litFragment;
    const std::string plain =
        std::string("#version 330 core\n#define PLAIN 1\n") + shaders::lookCommon + shaders::litFragment;
    const std::string contact = std::string("#version 330 core\n#define CONTACT 1\n") + shaders::lookCommon;
    const std::string litContactSrc = contact + shaders::litFragment;
    const std::string plainContact = std::string("#version 330 core\n#define CONTACT 1\n#define PLAIN 1\n") +
                                     shaders::lookCommon + shaders::litFragment;
    const std::string skyVertex = head + shaders::skyVertex;
    const std::string litVertex = head + shaders::litVertex;
    if (!lit_.build(litVertex.c_str(), litSrc.c_str(), &why) ||
        !litPlain_.build(litVertex.c_str(), plain.c_str(), &why) ||
        !litContact_.build(litVertex.c_str(), litContactSrc.c_str(), &why) ||
        !litPlainContact_.build(litVertex.c_str(), plainContact.c_str(), &why) ||
        !depth_.build(shaders::depthVertex, shaders::depthFragment, &why) ||
        !flat_.build(shaders::flatVertex, shaders::flatFragment, &why) ||
        !sky_.build(skyVertex.c_str(), shaders::skyFragment, &why) ||
        !smooth_.build(shaders::flatVertex, shaders::smoothFragment, &why)) {
        if (error) *error = why;
        return false;
    }

    glGenVertexArrays(1, &batchVao_);
    glGenBuffers(1, &batchVbo_);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // The sky's grid over the whole screen, in clip space: fine enough rows that the horizon,
    // where the ground meets the haze, stays a soft line and not a band.
    {
        constexpr int columns = 16, rows = 36;
        std::vector<float> grid;
        auto corner = [&](int c, int r) {
            grid.push_back(-1.0f + 2.0f * static_cast<float>(c) / columns);
            grid.push_back(-1.0f + 2.0f * static_cast<float>(r) / rows);
            grid.push_back(0.0f);
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                corner(c, r), corner(c + 1, r), corner(c + 1, r + 1);
                corner(c, r), corner(c + 1, r + 1), corner(c, r + 1);
            }
        skyVertices_ = static_cast<GLsizei>(grid.size() / 3);
        glGenVertexArrays(1, &skyVao_);
        glGenBuffers(1, &skyVbo_);
        glBindVertexArray(skyVao_);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }

    glGenSamplers(1, &samplerRepeat_);
    glSamplerParameteri(samplerRepeat_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(samplerRepeat_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(samplerRepeat_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(samplerRepeat_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &samplerClamp_);
    glSamplerParameteri(samplerClamp_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplerClamp_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplerClamp_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(samplerClamp_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    if (maxTexture > 0) maxTextureSize_ = maxTexture;
    // A hard shadow compares the one nearest texel; a soft one takes the shadow map's own
    // linear filter (no sampler).
    glGenSamplers(1, &samplerShadowHard_);
    glSamplerParameteri(samplerShadowHard_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glSamplerParameteri(samplerShadowHard_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float lit[4] = {1, 1, 1, 1};
    glSamplerParameterfv(samplerShadowHard_, GL_TEXTURE_BORDER_COLOR, lit);
    glSamplerParameteri(samplerShadowHard_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(samplerShadowHard_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(samplerShadowHard_, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(samplerShadowHard_, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    // A soft round spot for particles.
    dot_ = Image(32, 32, Color::clear());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
            float a = math::clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            dot_.set(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
    glFrontFace(GL_CW); // see the winding note in Mesh.hpp: left-handed, so fronts turn clockwise
    return true;
}

GpuMesh& GlRenderer::meshFor(const Mesh& m) {
    GpuMesh& g = meshes_[m.id];
    g.lastUsed = frameNo_;
    if (g.vao && g.version == m.version) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    g.version = m.version;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    std::vector<std::uint32_t> all;
    g.sections.clear();
    for (auto& s : m.submeshes) {
        g.sections.push_back({all.size() * sizeof(std::uint32_t), static_cast<GLsizei>(s.size())});
        all.insert(all.end(), s.begin(), s.end());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, occlusion)));
    glBindVertexArray(0);
    return g;
}

// Gives the texture name for an image, uploading it when new or changed. An upload binds to
// whichever unit is active and a cached texture is not bound at all, so callers make unit 0 active
// first and bind the result themselves.
GLuint GlRenderer::textureFor(const Image* img) {
    // A missing, empty or wrongly sized image becomes the white one, so glTexImage2D does not read
    // past the pixel data. Widening to size_t before multiplying keeps a large image from
    // overflowing int.
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->rgba.size() != static_cast<std::size_t>(img->width) * img->height * 4)
        img = &white_;
    GpuTexture& t = textures_[img->id];
    t.lastUsed = frameNo_;
    if (t.id && t.version == img->version) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.version = img->version;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return t.id;
}

// Looks on every 120th frame, so an entry last used in frame 100 goes in frame 480, the first
// check with more than 300 frames in between. It runs at the end of draw, once this frame's uses
// are stamped and no pass still holds a GpuMesh.
void GlRenderer::evictUnused() {
    if (frameNo_ % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frameNo_ - it->second.lastUsed > EvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frameNo_ - it->second.lastUsed > EvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Makes or resizes the offscreen target and tells whether it can be drawn to. The answer is
// remembered with the size, so a size that failed is not rebuilt each frame. A rebuild leaves the
// window's framebuffer bound; draw binds the target itself.
bool GlRenderer::ensureSceneTarget(int w, int h) {
    if (sceneFbo_ && sceneW_ == w && sceneH_ == h) return sceneOk_;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    // A texture, not a renderbuffer: it is stretched over the window as a quad, which the software
    // renderer draws faster than it blits.
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    sceneOk_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneW_ = w;
    sceneH_ = h;
    if (!sceneOk_ && ctx_.log)
        ctx_.log->errorOnce("render.scale", "the scaled scene target is incomplete; drawing at full size");
    return sceneOk_;
}

// The scene's target over the whole window, filtered (and its edges smoothed when asked), with
// nothing blended into it.
void GlRenderer::stretchScene(bool smooth, int sceneW, int sceneH) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawW_, drawH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const BatchVertex quad[6] = {{-1, -1, 0, 0, 0, 1, 1, 1, 1}, {1, -1, 0, 1, 0, 1, 1, 1, 1},
                                 {1, 1, 0, 1, 1, 1, 1, 1, 1},   {-1, -1, 0, 0, 0, 1, 1, 1, 1},
                                 {1, 1, 0, 1, 1, 1, 1, 1, 1},   {-1, 1, 0, 0, 1, 1, 1, 1, 1}};
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    if (batchCapacity_ < 6) {
        batchCapacity_ = 64;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchCapacity_ * sizeof(BatchVertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
    GlProgram& p = smooth ? smooth_ : flat_;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.loc("uMvp"), 1, GL_FALSE, Matrix4::identity().m);
    glUniform1i(p.loc("uTex"), 0);
    if (smooth) glUniform2f(p.loc("uTexel"), 1.0f / static_cast<float>(sceneW), 1.0f / static_cast<float>(sceneH));
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, samplerClamp_);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

// Sizes one depth texture for all the maps: 2048 with two cascades makes 4096 by 2048. It must
// come before fitShadow and shadowPass, which read shadowSize_. As with the scene target, a
// failure is remembered until another size or count is asked for.
bool GlRenderer::ensureShadowMap(int size, int cascades) {
    if (shadowTex_ && shadowSize_ == size && shadowMaps_ == cascades) return shadowOk_;
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size * cascades, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // Linear filtering of a comparing sampler compares the four nearest texels and blends the
    // answers: one lookup already gives a one-texel ramp in place of a step.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Outside the texture counts as lit, as with the hard sampler. This covers the outer edges;
    // the seam between two maps side by side has no border.
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, so colour drawing and reading are turned off; GL 3.3 can
    // otherwise call the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize_ = size;
    shadowMaps_ = cascades;
    shadowOk_ = ok;
    if (!ok && ctx_.log)
        ctx_.log->errorOnce("render.shadowmap", "the shadow map framebuffer is incomplete; shadows are off");
    return ok;
}

// An orthographic box from the sun around the slice of the camera's view from `nearZ` to `farZ`,
// fitted to that slice as the sun sees it (a sphere round it would waste most of the map on a
// wide side-on view). Its sides grow in steps of `step` metres and its centre moves in whole
// shadow-map texels, so shadow edges neither swim nor crawl as the camera moves.
Matrix4 GlRenderer::fitShadow(const RenderFrame& f, float nearZ, float farZ, float step, float& texelWorld) {
    const Camera& cam = *f.camera;
    const Transform& ct = cam.transform();
    float aspect = f.height > 0 ? static_cast<float>(f.width) / f.height : 1.0f;
    // Half the view's height at distance 1, so z * t is the half height at depth z.
    float t = std::tan(cam.fieldOfView * math::Deg2Rad * 0.5f);

    Vector3 dir = f.lightDirection;
    // With the sun almost straight overhead the world's up runs along dir and gives no sideways
    // axis, so forward takes its place.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Quaternion rot = Quaternion::lookRotation(dir, up);
    Vector3 right = rot * Vector3::right(), lup = rot * Vector3::up();
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    // The slice's eight corners, measured along the sun's right, up and direction. The extents
    // along dir are metres as long as lightDirection has unit length.
    for (float z : {nearZ, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                Vector3 c =
                    ct.position() + ct.right() * (sx * z * t * aspect) + ct.up() * (sy * z * t) + ct.forward() * z;
                Vector3 l{Vector3::dot(c, right), Vector3::dot(c, lup), Vector3::dot(c, dir)};
                lo = Vector3::min(lo, l);
                hi = Vector3::max(hi, l);
            }
    // A slice 37 m wide with a step of 4 gives 18.5 / 4 = 4.625, rounded up to 5, so a half width
    // of 20 m. On a 2048 map that is 40 / 2048, about 0.02 m a texel.
    float halfX = std::ceil((hi.x - lo.x) * 0.5f / step) * step;
    float halfY = std::ceil((hi.y - lo.y) * 0.5f / step) * step;
    float texelX = 2.0f * halfX / static_cast<float>(shadowSize_);
    float texelY = 2.0f * halfY / static_cast<float>(shadowSize_);
    // The coarser of the two axes, from which draw derives the lookup offset.
    texelWorld = std::fmax(texelX, texelY);
    // Rounding the centre to whole texels keeps the texel grid still in the world, but just while
    // the texel size stays the same, which is why the half sizes above are stepped first.
    float cx = std::floor((lo.x + hi.x) * 0.5f / texelX) * texelX;
    float cy = std::floor((lo.y + hi.y) * 0.5f / texelY) * texelY;

    // Casters up to this far towards the sun still throw shadows into the box: the tallest
    // scenery stands well inside it, and the fewer casters the box takes in, the cheaper the pass.
    const float pullBack = 50.0f;
    // The eye backs off 50 m from the nearest corner. With corners from -20 to 60 along dir it
    // stands at -70 and the box is 130 m deep, so its far side meets the last corner.
    Vector3 eye = right * cx + lup * cy + dir * (lo.z - pullBack);
    return Matrix4::orthographic(-halfX, halfX, -halfY, halfY, 0.0f, hi.z - lo.z + pullBack) * Matrix4::view(eye, rot);
}

// Draws the casters' depth into each map in turn. The shadow texture and cascadeViewProj_ must
// already be set for this frame. The viewport is left on the last map, so draw sets its own
// afterwards.
void GlRenderer::shadowPass(const RenderFrame& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Both sides of a face cast, so an open mesh throws a shadow whichever way it faces the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the sun, and more on sloping faces, so that a
    // surface does not shade itself.
    glPolygonOffset(1.5f, 3.0f);
    // A clear ignores the viewport, so this one empties both maps.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth_.id);
    FrameStats& st = stats();
    castsShadow_.assign(f.meshes.size(), 0);
    for (int k = 0; k < cascades_; ++k) {
        glViewport(k * shadowSize_, 0, shadowSize_, shadowSize_);
        drawCasters(f, k);
    }
    for (unsigned char c : castsShadow_) st.shadowMeshes += c;
    st.shadowMaps = cascades_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Expects depth_ in use and the viewport on this map. Meshes are tested against the sun's box and
// not the camera's view, since one off screen can still throw a shadow into it.
void GlRenderer::drawCasters(const RenderFrame& f, int cascade) {
    const Matrix4& lightViewProj = cascadeViewProj_[cascade];
    const Frustum sunBox = Frustum::of(lightViewProj);
    FrameStats& st = stats();
    for (std::size_t i = 0; i < f.meshes.size(); ++i) {
        const auto& item = f.meshes[i];
        if (!item.castShadows || !sunBox.touches(item.bounds)) continue;
        castsShadow_[i] = 1;
        const auto& mats = *item.materials;
        GpuMesh& g = meshFor(*item.mesh);
        Matrix4 mvp = lightViewProj * item.model;
        glUniformMatrix4fv(depth_.loc("uMvp"), 1, GL_FALSE, mvp.m);
        glBindVertexArray(g.vao);
        // Depth has no material: when every section is drawn, the sections (which lie one after
        // another in the index buffer) go in one call.
        bool all = true;
        GLsizei total = 0;
        for (std::size_t s = 0; s < g.sections.size(); ++s) {
            all = all && s < mats.size() && mats[s];
            total += g.sections[s].second;
        }
        // A section without a material casts nothing, which breaks the single run and leaves one
        // call for each remaining section. A mesh with no sections also lands here, with a total
        // of 0.
        if (all) {
            if (total > 0) {
                glDrawElements(GL_TRIANGLES, total, GL_UNSIGNED_INT, nullptr);
                ++st.drawCalls;
            }
            continue;
        }
        for (std::size_t s = 0; s < g.sections.size(); ++s)
            if (s < mats.size() && mats[s] && g.sections[s].second > 0) {
                glDrawElements(GL_TRIANGLES, g.sections[s].second, GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(g.sections[s].first));
                ++st.drawCalls;
            }
    }
}

void GlRenderer::setLook(GlProgram& p, const RenderFrame& f) {
    const Vector3 eye = f.cameraPosition;
    glUniform3f(p.loc("uEye"), eye.x, eye.y, eye.z);
    uniform(p.loc("uSkyTop"), skyTop_);
    uniform(p.loc("uSkyHorizon"), skyHorizon_);
    const float density = f.camera ? std::fmax(f.camera->fogDensity, 0.0f) : 0.0f;
    const float start = f.camera ? f.camera->fogStart : 0.0f;
    // The haze is thickest a little below the eye, where the road and the land are.
    // The shaders take powers of two; these are the rates per metre of e.
    constexpr float log2e = 1.4426950f;
    glUniform4f(p.loc("uFog"), density * log2e, start, 0.04f * log2e, eye.y - 2.0f);
    glUniform1f(p.loc("uExposure"), f.camera ? std::fmax(f.camera->exposure, 0.0f) : 1.0f);
}

// The two tyres in view nearest the camera, for their contact shadows. A tyre's mesh is the wheel
// (its rim and hub inside it), so its world box gives the wheel: upright, as tall as it is long,
// narrow along its axle.
int GlRenderer::findWheels(const RenderFrame& f) {
    wheelCount_ = 0;
    for (const auto& item : f.meshes) {
        if (!item.inView) continue;
        bool tyre = false;
        for (const MaterialPtr& m : *item.materials) tyre = tyre || (m && m->contactShadow);
        if (!tyre) continue;
        const Vector3 half = item.bounds.size() * 0.5f;
        const float radius = half.y;
        // Merged scenery that happens to hold a tyre is no wheel of a bike.
        if (radius < 0.05f || radius > 1.5f) continue;
        const bool alongX = half.x < half.z;
        const float squeeze = radius / (std::fmin(half.x, half.z) + 0.5f * radius);
        Wheel w{(item.bounds.center() - f.cameraPosition).sqrMagnitude(), item.bounds.center(),
                alongX ? Vector3{squeeze, 1, 1} : Vector3{1, 1, squeeze}, radius};
        if (wheelCount_ < MaxWheels) {
            wheels_[wheelCount_++] = w;
        } else {
            Wheel* farthest = std::max_element(wheels_, wheels_ + wheelCount_,
                                               [](const Wheel& x, const Wheel& y) { return x.distance < y.distance; });
            if (w.distance < farthest->distance) *farthest = w;
        }
    }
    return wheelCount_;
}

void GlRenderer::setWheels(GlProgram& p) {
    float centres[MaxWheels * 4] = {}, stretches[MaxWheels * 3] = {};
    for (int i = 0; i < wheelCount_; ++i) {
        const Wheel& w = wheels_[i];
        const float c[4] = {w.centre.x, w.centre.y, w.centre.z, w.radius};
        std::copy_n(c, 4, centres + i * 4);
        const float st[3] = {w.stretch.x, w.stretch.y, w.stretch.z};
        std::copy_n(st, 3, stretches + i * 3);
    }
    glUniform4fv(p.loc("uWheel"), MaxWheels, centres);
    glUniform3fv(p.loc("uWheelStretch"), MaxWheels, stretches);
}

// Whether a box reaches where a tyre darkens anything: within a wheel's width of it.
bool GlRenderer::nearWheel(const Bounds& b) const {
    for (int i = 0; i < wheelCount_; ++i) {
        const Wheel& w = wheels_[i];
        const float reach = w.radius * 2.0f;
        if (b.min.x <= w.centre.x + reach && b.max.x >= w.centre.x - reach && b.min.y <= w.centre.y + reach &&
            b.max.y >= w.centre.y - reach && b.min.z <= w.centre.z + reach && b.max.z >= w.centre.z - reach)
            return true;
    }
    return false;
}

void GlRenderer::meshPass(const RenderFrame& f, int shadowMode) {
    Matrix4 viewProj = f.projection * f.view;
    camForward_ = f.camera ? f.camera->transform().forward() : Vector3::forward();
    GlProgram& far = settings.specular ? lit_ : litPlain_;
    GlProgram& near = settings.specular ? litContact_ : litPlainContact_;
    const bool anyWheel = findWheels(f) > 0;
    for (GlProgram* program : {&near, &far}) {
        GlProgram& lit = *program;
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit.loc("uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniformMatrix4fv(lit.loc("uLightViewProj"), 1, GL_FALSE, cascadeViewProj_[0].m);
        glUniformMatrix4fv(lit.loc("uNearViewProj"), 1, GL_FALSE, cascadeViewProj_[cascades_ > 1 ? 1 : 0].m);
        glUniform1i(lit.loc("uShadowCascades"), cascades_);
        Vector3 ld = f.lightDirection;
        glUniform3f(lit.loc("uLightDir"), ld.x, ld.y, ld.z);
        Color lc = f.light ? f.light->color * f.light->intensity : Color::black();
        uniform(lit.loc("uLightColor"), lc);
        Color skyFill = f.light ? f.light->skyColor * f.light->skyIntensity : toLinear(settings.ambient);
        Color rim = f.light ? f.light->rimColor * f.light->rimIntensity : Color::black();
        // The ground throws back some of the sun and the sky onto whatever faces it.
        Color ground = toLinear(f.light ? f.light->groundColor : settings.ambient);
        Color groundFill = ground * add(lc * std::fmax(-ld.y, 0.0f), skyFill) * 0.6f;
        uniform(lit.loc("uSkyFill"), skyFill);
        uniform(lit.loc("uGroundFill"), groundFill);
        uniform(lit.loc("uRim"), rim);
        // Above the subject and beyond it, as the camera sees it.
        Vector3 rimDir = (camForward_ * 0.6f + Vector3::up()).normalized();
        glUniform3f(lit.loc("uRimDir"), rimDir.x, rimDir.y, rimDir.z);
        setLook(lit, f);
        glUniform1f(lit.loc("uShadowStrength"), f.light ? math::clamp01(f.light->shadowStrength) : 0.0f);
        glUniform2f(lit.loc("uNormalOffset"), cascadeOffset_[0], cascadeOffset_[cascades_ > 1 ? 1 : 0]);
        const float texel = shadowSize_ > 0 ? 1.0f / shadowSize_ : 0.0f;
        glUniform2f(lit.loc("uShadowTexel"), texel, cascades_ > 1 ? 0.5f : 1.0f);
        glUniform1i(lit.loc("uTex"), 0);
        glUniform1i(lit.loc("uShadow"), 1);
        if (program == &near) setWheels(near);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMode ? shadowTex_ : 0);
    glBindSampler(1, shadowMode == 1 ? samplerShadowHard_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, samplerRepeat_);

    // Opaque sections nearest first, so the depth test throws away hidden pixels before they are
    // shaded (a software rasteriser pays for every shaded pixel); see-through ones after them,
    // farthest first, so they blend over what is behind.
    order_.clear();
    for (std::size_t i = 0; i < f.meshes.size(); ++i) {
        const auto& item = f.meshes[i];
        if (!item.inView) continue;
        const auto& mats = *item.materials;
        float depth = Vector3::dot(item.bounds.center() - f.cameraPosition, camForward_);
        int sections = item.mesh->submeshCount();
        for (int k = 0; k < sections && k < static_cast<int>(mats.size()); ++k) {
            if (!mats[static_cast<std::size_t>(k)]) continue;
            bool blended = mats[static_cast<std::size_t>(k)]->color.a < 0.999f;
            order_.push_back({static_cast<int>(i), k, blended, blended ? -depth : depth});
        }
    }
    std::sort(order_.begin(), order_.end(), [](const Drawn& a, const Drawn& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.key != b.key) return a.key < b.key;
        if (a.item != b.item) return a.item < b.item;
        return a.section < b.section;
    });

    float nm[9];
    FrameStats& st = stats();
    int current = -1;
    GpuMesh* g = nullptr;
    GlProgram* active = &far; // the last one set up
    int cull = -1, blend = 0;
    bool skyDrawn = false;
    // The sky fills what the opaque sections left, so it shades only the pixels that show it,
    // and lies behind the see-through ones.
    auto drawSky = [&] {
        skyDrawn = true;
        if (!skyShown_) return;
        skyPass(f);
        glUseProgram(active->id);
        current = -1;
        cull = -1;
    };
    for (const Drawn& d : order_) {
        if (d.blended && !skyDrawn) drawSky();
        const auto& item = f.meshes[static_cast<std::size_t>(d.item)];
        if (d.item != current) {
            current = d.item;
            GlProgram* want = anyWheel && nearWheel(item.bounds) ? &near : &far;
            if (want != active) {
                active = want;
                glUseProgram(active->id);
            }
            g = &meshFor(*item.mesh);
            glUniformMatrix4fv(active->loc("uModel"), 1, GL_FALSE, item.model.m);
            normalMatrix(item.model, nm);
            glUniformMatrix3fv(active->loc("uNormalMat"), 1, GL_FALSE, nm);
            glUniform1i(active->loc("uShadowMode"), item.receiveShadows ? shadowMode : 0);
            glBindVertexArray(g->vao);
        }
        auto s = static_cast<std::size_t>(d.section);
        if (s >= g->sections.size() || g->sections[s].second == 0) continue;
        const Material& m = *(*item.materials)[s];
        const Color linear = toLinear(m.color);
        glUniform4f(active->loc("uColor"), linear.r, linear.g, linear.b, m.color.a);
        glUniform2f(active->loc("uSurface"), math::clamp01(m.roughness), math::clamp01(m.metallic));
        glUniform1i(active->loc("uUnlit"), m.unlit ? 1 : 0);
        // An untextured section skips the texture fetch in the shader altogether.
        glUniform1i(active->loc("uTextured"), m.texture ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textureFor(m.texture.get()));
        int wantCull = m.doubleSided ? 0 : 1;
        if (wantCull != cull) {
            cull = wantCull;
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        int wantBlend = d.blended ? 1 : 0;
        if (wantBlend != blend) {
            blend = wantBlend;
            if (blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
        }
        glDrawElements(GL_TRIANGLES, g->sections[s].second, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(g->sections[s].first));
        ++st.drawCalls;
    }
    if (blend) glDisable(GL_BLEND);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    if (!skyDrawn) drawSky();
}

bool GlRenderer::wantsSky(const RenderFrame& f) const {
    if (!f.camera) return false;
    switch (f.camera->sky) {
    case CameraSky::Sky: return true;
    case CameraSky::Solid: return false;
    case CameraSky::Auto: break;
    }
    // A daylight background: bright and bluer than it is red. A garage or a night stays plain.
    const Color c = f.background;
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return luma > 0.4f && c.b > c.r;
}

void GlRenderer::lookOfTheSky(const RenderFrame& f) {
    skyShown_ = wantsSky(f);
    const Color bg = f.background;
    if (skyShown_) {
        // Deep blue overhead, a pale haze at the horizon, both from the scene's own sky colour.
        skyHorizon_ = toLinear(Color::lerp(bg, Color(0.92f, 0.94f, 0.96f), 0.45f));
        skyTop_ = toLinear(Color(bg.r * 0.42f, bg.g * 0.6f, bg.b * 0.92f));
    } else {
        // A room: chrome and glossy paint mirror a showroom's bright walls and its lights
        // overhead (the room's own dark colour would turn chrome black).
        skyHorizon_ = toLinear(Color::lerp(bg, Color(0.75f, 0.75f, 0.78f), 0.6f));
        skyTop_ = Color(0.9f, 0.9f, 0.95f);
    }
    sunColor_ = f.light ? f.light->color * f.light->intensity : Color::black();
    // The sun shines from over the camera's shoulder, out of the picture. Its disc stands where a
    // player reads the light from instead: on the same side and high, turned to face the camera,
    // and kept inside the frame.
    const Camera& cam = *f.camera;
    const Transform& ct = cam.transform();
    const Vector3 fw = ct.forward(), right = ct.right(), up = ct.up();
    const Vector3 toSun = -f.lightDirection;
    const float aspect = f.height > 0 ? static_cast<float>(f.width) / f.height : 1.0f;
    const float t = std::tan(cam.fieldOfView * math::Deg2Rad * 0.5f);
    const float ahead = std::fmax(std::fabs(Vector3::dot(toSun, fw)), 0.2f);
    const float sx = std::clamp(Vector3::dot(toSun, right) / ahead / (t * aspect), -0.75f, 0.75f);
    const float sy = std::clamp(Vector3::dot(toSun, up) / ahead / t, 0.3f, 0.78f);
    sunDir_ = (fw + right * (sx * t * aspect) + up * (sy * t)).normalized();
}

void GlRenderer::skyPass(const RenderFrame& f) {
    const Camera& cam = *f.camera;
    const Transform& ct = cam.transform();
    const float aspect = f.height > 0 ? static_cast<float>(f.width) / f.height : 1.0f;
    const float t = std::tan(cam.fieldOfView * math::Deg2Rad * 0.5f);
    const Vector3 fw = ct.forward(), right = ct.right() * (t * aspect), up = ct.up() * t;
    glUseProgram(sky_.id);
    glUniform3f(sky_.loc("uForward"), fw.x, fw.y, fw.z);
    glUniform3f(sky_.loc("uRight"), right.x, right.y, right.z);
    glUniform3f(sky_.loc("uUp"), up.x, up.y, up.z);
    glUniform3f(sky_.loc("uSunDir"), sunDir_.x, sunDir_.y, sunDir_.z);
    uniform(sky_.loc("uSunColor"), sunColor_);
    Color lc = f.light ? f.light->color * f.light->intensity : Color::black();
    Color skyFill = f.light ? f.light->skyColor * f.light->skyIntensity : toLinear(settings.ambient);
    Color ground = toLinear(f.light ? f.light->groundColor : settings.ambient);
    uniform(sky_.loc("uGround"), ground * add(lc * std::fmax(-f.lightDirection.y, 0.0f), skyFill));
    glUniform1f(sky_.loc("uGroundDepth"), std::fmax(cam.groundDepth, 0.1f));
    setLook(sky_, f);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, skyVertices_);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Uploads the whole of verts_ and draws the batches in their order. scaleX and scaleY turn clip
// units into pixels and matter just for batches with a clip.
void GlRenderer::flush(const std::vector<Batch>& batches, const Matrix4& mvp, bool clamp, float scaleX, float scaleY) {
    if (verts_.empty()) return;
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    // Growing to twice the need spares a new allocation each time the count creeps up: 600
    // vertices in a buffer of 64 make room for 1200.
    if (verts_.size() > batchCapacity_) {
        batchCapacity_ = verts_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchCapacity_ * sizeof(BatchVertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts_.size() * sizeof(BatchVertex)), verts_.data());
    glUseProgram(flat_.id);
    glUniformMatrix4fv(flat_.loc("uMvp"), 1, GL_FALSE, mvp.m);
    glUniform1i(flat_.loc("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clamp ? samplerClamp_ : samplerRepeat_);
    for (auto& b : batches) {
        // With drawH_ 1440 and scaleY 2, a clip at y 100 and 50 high starts 1440 - 300 = 1140
        // pixels from the bottom and is 100 pixels high.
        if (b.clip.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            // Clip rects are in window units from the top; the scissor counts pixels from the bottom.
            glScissor(static_cast<GLint>(b.clip.x * scaleX),
                      static_cast<GLint>(drawH_ - (b.clip.y + b.clip.height) * scaleY),
                      static_cast<GLsizei>(b.clip.width * scaleX), static_cast<GLsizei>(b.clip.height * scaleY));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    // glClear obeys the scissor, so one left on would cut the next frame's clear down to a clip
    // rect.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// The corners go round the quad in order, with uv to match, and become two triangles sharing the
// diagonal from 0 to 2.
void pushQuad(std::vector<BatchVertex>& v, const Vector3 c[4], const Vector2 uv[4], Color col) {
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) v.push_back({c[i].x, c[i].y, c[i].z, uv[i].x, uv[i].y, col.r, col.g, col.b, col.a});
}

// A quad can join the last batch but no earlier one, even where the texture matches, so the
// drawing order that blending depends on is kept. Quads with textures A, A, B give a batch at 0
// with 12 vertices and one at 12 with 6.
void addToBatch(std::vector<Batch>& batches, const std::vector<BatchVertex>& verts, const Image* tex, Rect clip) {
    // Called after the vertices were pushed: they extend the last batch or start a new one.
    GLint size = static_cast<GLint>(verts.size());
    GLint start = 0;
    if (!batches.empty()) {
        Batch& last = batches.back();
        bool sameClip = last.clip.x == clip.x && last.clip.y == clip.y && last.clip.width == clip.width &&
                        last.clip.height == clip.height;
        if (last.texture == tex && sameClip) {
            last.count = size - last.first;
            return;
        }
        start = last.first + last.count;
    }
    batches.push_back({tex, clip, start, size - start});
}

// Needs f.camera, which draw checks before the call. Sprites go in first in the frame's order,
// then particles; nothing is sorted by depth here.
void GlRenderer::blendedPass(const RenderFrame& f) {
    if (f.sprites.empty() && f.particles.empty()) return;
    verts_.clear();
    batches_.clear();
    for (auto& s : f.sprites) {
        const SpriteRenderer& sr = *s.renderer;
        float hw = sr.size.x * 0.5f, hh = sr.size.y * 0.5f;
        Vector3 c[4] = {s.model.transformPoint({-hw, -hh, 0}), s.model.transformPoint({-hw, hh, 0}),
                        s.model.transformPoint({hw, hh, 0}), s.model.transformPoint({hw, -hh, 0})};
        // Images are uploaded top row first, so v 0 is the top of the picture and the lower
        // corners take v 1 unless flipY swaps them.
        float u0 = sr.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, vTop = sr.flipY ? 1.0f : 0.0f, vBottom = 1.0f - vTop;
        Vector2 uv[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
        pushQuad(verts_, c, uv, sr.color);
        addToBatch(batches_, verts_, sr.sprite.get(), {});
    }
    // Billboards face the camera: their corners lie along its right and up.
    const Transform& ct = f.camera->transform();
    Vector3 right = ct.right(), up = ct.up();
    for (auto* ps : f.particles) {
        for (auto& p : ps->particles()) {
            float h = p.size * 0.5f;
            Vector3 c[4] = {p.position - right * h - up * h, p.position - right * h + up * h,
                            p.position + right * h + up * h, p.position + right * h - up * h};
            Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            pushQuad(verts_, c, uv, p.color);
        }
        // One call for a whole particle system; an empty one adds no vertices to draw.
        addToBatch(batches_, verts_, &dot_, {});
    }
    glEnable(GL_DEPTH_TEST);
    // Meshes still hide these quads, but the quads write no depth, so a see-through edge does not
    // blot out a quad drawn later. The mask has to go back on below, since a depth clear does
    // nothing while it is off.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    flush(batches_, f.projection * f.view, true, 1, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::overlayPass(const RenderFrame& f) {
    if (!f.overlay || f.overlay->quads.empty()) return;
    int winW = drawW_, winH = drawH_;
    // Overlay rects are in window units, which can be larger than pixels: a window 1440 wide with
    // 2880 pixels gives a clip scale of 2. Without a windowSize callback the two are taken as
    // equal.
    if (surface_.windowSize) surface_.windowSize(winW, winH);
    if (winW <= 0 || winH <= 0) return;
    verts_.clear();
    batches_.clear();
    for (const Quad2D& q : f.overlay->quads) {
        const Rect& r = q.rect;
        Vector2 corners[4] = {{r.x, r.y + r.height}, {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}};
        if (q.rotationDeg != 0) {
            Vector2 mid{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            // Window y points down, so a positive angle turns anticlockwise as seen on screen.
            float a = -q.rotationDeg * math::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
            // At 90 degrees a corner 10 to the right of the middle, (10, 0), goes to (0, -10),
            // straight above it.
            for (auto& c : corners) {
                Vector2 d = c - mid;
                c = {mid.x + d.x * cs - d.y * sn, mid.y + d.x * sn + d.y * cs};
            }
        }
        Vector3 c[4] = {corners[0], corners[1], corners[2], corners[3]};
        const Rect& t = q.uv;
        Vector2 uv[4] = {{t.x, t.y + t.height}, {t.x, t.y}, {t.x + t.width, t.y}, {t.x + t.width, t.y + t.height}};
        pushQuad(verts_, c, uv, q.color);
        addToBatch(batches_, verts_, q.texture, q.clip);
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a quad of alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Bottom is winH and top is 0, so y runs down from the window's upper edge.
    Matrix4 ortho = Matrix4::orthographic(0, static_cast<float>(winW), static_cast<float>(winH), 0, -1, 1);
    flush(batches_, ortho, true, static_cast<float>(drawW_) / winW, static_cast<float>(drawH_) / winH);
    glDisable(GL_BLEND);
}

void GlRenderer::draw(const RenderFrame& f) {
    ++frameNo_;
    drawW_ = f.width;
    drawH_ = f.height;
    if (drawW_ <= 0 || drawH_ <= 0) return; // minimised

    int shadowMode = 0;
    cascades_ = 0;
    if (f.camera && f.light && settings.shadows && f.light->shadows != LightShadows::None) {
        const float nearZ = f.camera->nearClipPlane;
        const float farZ = std::fmin(f.camera->farClipPlane, settings.shadowDistance);
        const float split = settings.shadowNearDistance;
        const int size = std::clamp(settings.shadowMapSize, 256, 4096);
        // Two maps side by side need a texture twice as wide; a GPU that has none that wide
        // gets the one map.
        const int cascades = split > nearZ && split < farZ && 2 * size <= maxTextureSize_ ? 2 : 1;
        if (ensureShadowMap(size, cascades)) {
            cascades_ = cascades;
            float texel = 0;
            cascadeViewProj_[0] = fitShadow(f, nearZ, farZ, 4.0f, texel);
            cascadeOffset_[0] = 1.5f * texel;
            if (cascades_ > 1) {
                // The near box is small, so it follows the view in finer steps.
                cascadeViewProj_[1] = fitShadow(f, nearZ, split, 1.0f, texel);
                cascadeOffset_[1] = 1.5f * texel;
            }
            shadowMode = f.light->shadows == LightShadows::Soft ? 2 : 1;
            shadowPass(f);
        }
    }

    if (f.camera) lookOfTheSky(f);

    // Below 100 % the scene goes into a smaller target first and is stretched over the window;
    // smoothing the edges needs the scene in a target too, at whatever scale.
    const int scale = std::clamp(settings.renderScale, 50, 100);
    const bool smooth = f.camera && settings.antiAliasing;
    int sceneW = drawW_, sceneH = drawH_;
    bool scaled = false;
    if (f.camera && (scale < 100 || smooth)) {
        sceneW = std::max(1, (drawW_ * scale + 50) / 100);
        sceneH = std::max(1, (drawH_ * scale + 50) / 100);
        scaled = ensureSceneTarget(sceneW, sceneH);
        if (!scaled) sceneW = drawW_, sceneH = drawH_;
    }
    stats().sceneWidth = sceneW;
    stats().sceneHeight = sceneH;

    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFbo_ : 0);
    glViewport(0, 0, sceneW, sceneH);
    glDepthMask(GL_TRUE);
    Color bg = f.camera ? f.background : Color::black();
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (f.camera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        meshPass(f, shadowMode);
        blendedPass(f);
    }
    if (scaled) stretchScene(smooth, sceneW, sceneH);
    overlayPass(f);
    evictUnused();
}

// Reads the framebuffer draw left bound, the window's, so it belongs after draw and before
// present, as a swap may discard the back buffer. Gives false while the last frame had no size.
bool GlRenderer::readPixels(Image& out) {
    if (drawW_ <= 0 || drawH_ <= 0) return false;
    out = Image();
    out.width = drawW_;
    out.height = drawH_;
    out.rgba.resize(static_cast<std::size_t>(drawW_) * drawH_ * 4);
    std::vector<std::uint8_t> raw(out.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawW_, drawH_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first; images keep the top row first. A screenshot is opaque.
    std::size_t row = static_cast<std::size_t>(drawW_) * 4;
    // In an image of three rows, row 0 of out comes from row 2 of raw.
    for (int y = 0; y < drawH_; ++y) std::copy_n(raw.data() + (drawH_ - 1 - y) * row, row, out.rgba.data() + y * row);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    out.touch();
    return true;
}

} // namespace

// Needs the GL context current already. On failure it gives null, with the reason in error if one
// was passed; the surface was moved into the renderer and is destroyed with it.
std::unique_ptr<Renderer> makeGlRenderer(Context& ctx, GlSurface surface, RenderSettings settings, std::string* error) {
    auto r = std::make_unique<GlRenderer>(ctx, std::move(surface), settings);
    if (!r->init(error)) return nullptr;
    return r;
}

} // namespace engine
