#pragma once
// One world's user interface: lays out the canvases, sends pointer and key events to their
// widgets, draws them into the frame's 2D overlay, then lets behaviours draw immediate-mode
// elements over them in their onDraw(). Immediate-mode calls work in window pixels (y down).
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Draw2D.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Font.hpp"

namespace engine {

class Selectable;
class ScrollRect;
class InputField;
class Button;

struct GuiSettings {
    FontSettings fonts;
    // Lay out and draw the canvases each frame. A headless ride that nobody watches turns it off;
    // widgets still take input and behaviours still get their immediate-mode calls.
    bool draw = true;
};

// How an immediate-mode label looks.
struct LabelStyle {
    float fontSize = 14.0f; // window pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
};

class Gui {
public:
    explicit Gui(Context& context, GuiSettings settings = {});
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    Fonts& fonts() { return fonts_; }
    // The player's text size for canvas texts, 1 to 2 (100 % to 200 %). Each text grows by it
    // as far as its box allows, so a larger size never spills over a neighbour.
    float textScale = 1.0f;
    void setTextScale(float s) { textScale = s < 1.0f ? 1.0f : s > 2.0f ? 2.0f : s; }
    // Whether the canvases are laid out and drawn each frame (see GuiSettings::draw).
    bool draws() const { return draw_; }
    // Text size in the units of `size`.
    Vector2 measureText(std::string_view text, float size, bool bold = false, float wrapWidth = 0.0f) {
        return fonts_.measure(text, size, bold, wrapWidth);
    }

    // -- immediate mode, valid inside onDraw() -----------------------------------------------------
    // Drawing depth of the calls that follow: lower is in front (reset to 0 each frame).
    int depth = 0;
    void label(Rect r, std::string_view text, const LabelStyle& style = {});
    void box(Rect r, Color color);
    void drawTexture(Rect r, const Image* texture, Color tint = Color::white());
    // A vertical slider: the pointer dragged on it moves the value from `top` (at the top edge)
    // to `bottom` (at the bottom edge); returns the new value.
    float verticalSlider(Rect r, float value, float top, float bottom);
    // True in the frame a pointer pressed on it comes up over it.
    bool button(Rect r, std::string_view text, const LabelStyle& style = {});

    // -- queries ----------------------------------------------------------------------------------
    // The widget the pointer is over (nullptr over nothing); window pixels.
    Selectable* widgetAt(Vector2 windowPos);
    InputField* focusedField() const;
    // Reference pixels to window pixels of the first canvas (1 without a canvas).
    float canvasScale() const { return lastScale_; }

    // -- driven by the runtime --------------------------------------------------------------------
    void processInput(); // after the frame's updates: pointers and keys reach the widgets
    void render();       // fills the overlay: canvases, then onDraw() drawing
    // Fills the overlay again for the frame as it stands: the canvases as they are now, and the
    // last frame's onDraw() drawing as it was (no behaviour runs).
    void redraw();
    void sceneUnloaded();

private:
    // One laid-out element and the UI components found on it, in component order.
    struct Node {
        SceneObject* object;
        Rect screen;
        Rect clip;                        // width 0: unclipped
        Vector2 scale;                    // reference to window pixels here
        Selectable* selectable = nullptr; // the first enabled one
        Button* button = nullptr;
        InputField* field = nullptr;
        ScrollRect* scroll = nullptr;
        bool raycastTarget = false;
        int drawFirst = 0, drawEnd = 0; // its graphics and fields in drawables_
    };
    struct Capture {
        Ref<Selectable> target;
        Ref<ScrollRect> scroll;
        Vector2 downPos;
        bool dragging = false;
    };
    struct ImmediateQuad {
        int depth;
        Quad2D quad;
    };
    bool widgetsIdle() const;
    void layoutAll();
    void layoutNode(SceneObject& o, Rect parentLocal, Vector2 origin, Vector2 scale, Rect clip, bool isRoot);
    void drawNodes();
    void drawText(const std::string& text, const TextStyle& style, Rect box, Color color, Rect clip);
    SceneObject* hit(Vector2 p);
    Selectable* handlerFor(SceneObject* o);
    ScrollRect* scrollFor(SceneObject* o);
    void emit(const Quad2D& q);
    void immediate(const Quad2D& q) { immediate_.push_back({depth, q}); }

    Context& ctx_;
    Fonts fonts_;
    std::vector<Node> nodes_;
    std::vector<Canvas*> canvases_;
    bool draw_ = true;
    bool keyHeldButton_ = false; // the last pass held a button down by its keys
    // What a component is to the canvas, cached by its type (a dynamic_cast per component
    // per frame was most of the layout's cost).
    enum class Kind : std::uint8_t {
        Other,
        Rect,
        Image,
        Text,
        Graphic,
        Button,
        Slider,
        InputField,
        Selectable,
        Scroll
    };
    Kind kindOf(Component* c);
    struct Drawable {
        Component* component;
        Kind kind;
    };
    std::vector<Drawable> drawables_;
    std::unordered_map<const void*, Kind> kinds_;
    std::map<int, Capture> captures_;
    Ref<InputField> focused_;
    std::vector<ImmediateQuad> immediate_;
    std::vector<ImmediateQuad> shown_; // the last frame's, for redraw()
    std::vector<GlyphQuad> glyphScratch_;
    std::map<int, int> immediateHot_; // pointer -> immediate control id
    int controlId_ = 0;
    float lastScale_ = 1.0f;
    Rect window_;
};

} // namespace engine
