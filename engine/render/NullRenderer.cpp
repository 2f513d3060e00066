// The renderer of headless worlds: it walks the scene like the real one, draws nothing.
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {
namespace {

class NullRenderer final : public Renderer {
public:
    using Renderer::Renderer;
    bool hasGpu() const override { return false; }
    int width() const override { return ctx_.input ? ctx_.input->screenWidth() : 1280; }
    int height() const override { return ctx_.input ? ctx_.input->screenHeight() : 720; }

protected:
    void draw(const RenderFrame&) override {}
    bool readPixels(Image&) override { return false; }
    void present() override {}
};

} // namespace

std::unique_ptr<Renderer> makeNullRenderer(Context& ctx, RenderSettings settings) {
    return std::make_unique<NullRenderer>(ctx, settings);
}

} // namespace engine
