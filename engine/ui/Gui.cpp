#include "engine/ui/Gui.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // A clip that shuts everything out still needs a non-zero width, or it would mean "no clip".
    return {x0, y0, std::max(x1 - x0, 1e-6f), std::max(y1 - y0, 0.0f)};
}

bool inClip(const Rect& clip, Vector2 p) { return clip.width == 0 || clip.contains(p.x, p.y); }

} // namespace

Gui::Gui(Context& context, GuiSettings settings)
    : ctx_(context), fonts_(context.log, std::move(settings.fonts)), draw_(settings.draw) {}
Gui::~Gui() = default;

// -- layout ------------------------------------------------------------------------------------

Gui::Kind Gui::kindOf(Component* c) {
    // The type's name is one object per type, so its address keys the cache.
    const void* key = typeid(*c).name();
    if (auto it = kinds_.find(key); it != kinds_.end()) return it->second;
    Kind k = Kind::Other;
    if (dynamic_cast<UiRect*>(c)) k = Kind::Rect;
    else if (dynamic_cast<UiImage*>(c)) k = Kind::Image;
    else if (dynamic_cast<Text*>(c)) k = Kind::Text;
    else if (dynamic_cast<Graphic*>(c)) k = Kind::Graphic;
    else if (dynamic_cast<Button*>(c)) k = Kind::Button;
    else if (dynamic_cast<Slider*>(c)) k = Kind::Slider;
    else if (dynamic_cast<InputField*>(c)) k = Kind::InputField;
    else if (dynamic_cast<Selectable*>(c)) k = Kind::Selectable;
    else if (dynamic_cast<ScrollRect*>(c)) k = Kind::Scroll;
    kinds_.emplace(key, k);
    return k;
}

void Gui::layoutAll() {
    nodes_.clear();
    drawables_.clear();
    int w = ctx_.input ? ctx_.input->screenWidth() : 1280;
    int h = ctx_.input ? ctx_.input->screenHeight() : 720;
    window_ = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    if (!ctx_.scene) return;
    // Canvases are root objects or children of one; looking no deeper keeps this cheap in a
    // scene of thousands of objects. A canvas inside another canvas is one of its elements.
    std::vector<Canvas*>& canvases = canvases_;
    canvases.clear();
    for (Canvas* c : ctx_.scene->componentsOfType<Canvas>()) {
        Transform* parent = c->transform().parent();
        if (c->destroyed() || (parent && parent->parent()) || !c->object().activeInHierarchy()) continue;
        // A root's second canvas, or one below a root that has its own, is one of its elements.
        if (c->object().getComponent<Canvas>() != c) continue;
        if (parent && parent->object().getComponent<Canvas>()) continue;
        canvases.push_back(c);
    }
    if (canvases.size() > 1)
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    lastScale_ = 1.0f;
    bool first = true;
    for (Canvas* c : canvases) {
        float s = c->scaleFor(w, h);
        if (first) lastScale_ = s;
        first = false;
        float cw = w / s, ch = h / s;
        layoutNode(c->object(), {-cw * 0.5f, -ch * 0.5f, cw, ch}, {w * 0.5f, h * 0.5f}, {s, s}, {}, true);
    }
}

void Gui::layoutNode(SceneObject& o, Rect parentLocal, Vector2 origin, Vector2 scale, Rect clip, bool isRoot) {
    if (!o.activeSelf() || o.destroyed()) return;
    // One pass over the components; everything later reads the node instead of casting again.
    Node node{&o, {}, clip, {}};
    node.drawFirst = static_cast<int>(drawables_.size());
    UiRect* r = nullptr;
    Slider* slider = nullptr;
    for (auto& comp : o.components()) {
        Component* c = comp.get();
        Kind k = kindOf(c);
        switch (k) {
        case Kind::Other: break;
        case Kind::Rect:
            if (!r) r = static_cast<UiRect*>(c);
            break;
        case Kind::Image:
        case Kind::Text:
        case Kind::Graphic: {
            auto* g = static_cast<Graphic*>(c);
            if (!g->enabled()) break;
            if (k != Kind::Graphic) drawables_.push_back({c, k});
            if (g->raycastTarget) node.raycastTarget = true;
            break;
        }
        case Kind::Button:
        case Kind::Slider:
        case Kind::InputField:
        case Kind::Selectable: {
            auto* sel = static_cast<Selectable*>(c);
            if (!sel->enabled()) break;
            node.raycastTarget = true;
            if (node.selectable) break;
            node.selectable = sel;
            if (k == Kind::Button) node.button = static_cast<Button*>(c);
            if (k == Kind::Slider) slider = static_cast<Slider*>(c);
            if (k == Kind::InputField) {
                node.field = static_cast<InputField*>(c);
                drawables_.push_back({c, k});
            }
            break;
        }
        case Kind::Scroll:
            if (!node.scroll && static_cast<ScrollRect*>(c)->enabled()) node.scroll = static_cast<ScrollRect*>(c);
            break;
        }
    }
    node.drawEnd = static_cast<int>(drawables_.size());
    Rect local = parentLocal;
    Vector2 org = origin, sc = scale;
    if (!isRoot) {
        Vector2 amin{0.5f, 0.5f}, amax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, size{0, 0};
        if (r) {
            amin = r->anchorMin;
            amax = r->anchorMax;
            pivot = r->pivot;
            size = r->size;
        }
        Vector2 pmin{parentLocal.x, parentLocal.y};
        Vector2 a0{pmin.x + parentLocal.width * amin.x, pmin.y + parentLocal.height * amin.y};
        Vector2 a1{pmin.x + parentLocal.width * amax.x, pmin.y + parentLocal.height * amax.y};
        Vector2 span = a1 - a0;
        float ew = span.x + size.x, eh = span.y + size.y;
        Vector3 lp = o.transform().localPosition();
        Vector2 pivotPos{a0.x + span.x * pivot.x + lp.x, a0.y + span.y * pivot.y + lp.y};
        org = {origin.x + scale.x * pivotPos.x, origin.y - scale.y * pivotPos.y};
        Vector3 ls = o.transform().localScale();
        sc = {scale.x * ls.x, scale.y * ls.y};
        local = {-pivot.x * ew, -pivot.y * eh, ew, eh};
    }
    float x0 = org.x + sc.x * local.x, x1 = org.x + sc.x * (local.x + local.width);
    float y0 = org.y - sc.y * (local.y + local.height), y1 = org.y - sc.y * local.y;
    Rect screen{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    if (r) {
        r->screen_ = screen;
        r->scale_ = sc;
        r->local_ = local;
        r->laidOut_ = true;
    }
    // Widgets that drive their children's rects do so before the children are placed.
    if (slider) slider->updateVisuals();
    if (node.field) node.field->updateVisuals();
    node.screen = screen;
    node.scale = sc;
    nodes_.push_back(node);

    Rect childClip = clip;
    if (node.scroll) childClip = clip.width == 0 ? screen : intersect(clip, screen);
    // By index into the live list: nothing here reparents, and an index stays safe if it did.
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size(); ++i) layoutNode(children[i]->object(), local, org, sc, childClip, false);
}

// -- hit testing -------------------------------------------------------------------------------

SceneObject* Gui::hit(Vector2 p) {
    // Nothing off the window can be touched, however large it is.
    if (!window_.contains(p.x, p.y)) return nullptr;
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (it->raycastTarget && it->screen.contains(p.x, p.y) && inClip(it->clip, p)) return it->object;
    }
    return nullptr;
}

Selectable* Gui::handlerFor(SceneObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
        for (auto* s : t->object().getComponents<Selectable>())
            if (s->enabled()) return s;
        if (t->object().getComponent<Canvas>()) break;
    }
    return nullptr;
}

ScrollRect* Gui::scrollFor(SceneObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
        if (auto* s = t->object().getComponent<ScrollRect>(); s && s->enabled()) return s;
        if (t->object().getComponent<Canvas>()) break;
    }
    return nullptr;
}

Selectable* Gui::widgetAt(Vector2 p) {
    if (nodes_.empty()) layoutAll();
    return handlerFor(hit(p));
}

InputField* Gui::focusedField() const { return focused_.get(); }

// -- events ------------------------------------------------------------------------------------

// With nothing touched, typed or scrolled, and no key held that a button is bound to, there is
// nothing for a widget to hear and nothing a layout would change: a ride on autopilot, or one
// steered with the keys the ride reads itself, skips the work.
bool Gui::widgetsIdle() const {
    const Input& in = *ctx_.input;
    if (!in.pointers().empty() || !in.textThisFrame().empty() || in.scrollDelta().x != 0 || in.scrollDelta().y != 0)
        return false;
    // A button the keys held last time must hear them let go.
    if (!captures_.empty() || focused_.get() || keyHeldButton_) return false;
    if (in.quiet() || !ctx_.scene) return true;
    for (Button* b : ctx_.scene->componentsOfType<Button>()) {
        if (b->destroyed()) continue;
        // The player's own binding for the button's action counts as much as its fixed keys.
        if (b->action && in.bindings.held(in, *b->action)) return false;
        for (Key k : b->keys)
            if (in.getKey(k)) return false;
        for (GamepadButton g : b->gamepadButtons)
            if (in.getButton(g)) return false;
    }
    // A field focused from code takes the keys (a backspace types nothing) from the next pass.
    for (InputField* f : ctx_.scene->componentsOfType<InputField>())
        if (!f->destroyed() && f->isFocused()) return false;
    return true;
}

void Gui::processInput() {
    if (ctx_.input && widgetsIdle()) return;
    layoutAll();
    if (!ctx_.input) return;
    const Input& in = *ctx_.input;

    // Pointers that vanished without a release (a scene change, a lost window) let go quietly.
    for (auto it = captures_.begin(); it != captures_.end();) {
        if (!in.pointer(it->first)) {
            if (Selectable* s = it->second.target.get()) s->pointerCancel({it->first, {}});
            it = captures_.erase(it);
        } else {
            ++it;
        }
    }

    auto pointers = in.pointers();
    for (const Pointer& p : pointers) {
        PointerEvent ev{p.id, p.position};
        if (p.pressedThisFrame) {
            if (auto old = captures_.find(p.id); old != captures_.end()) {
                if (Selectable* s = old->second.target.get()) s->pointerCancel(ev);
                captures_.erase(old);
            }
            SceneObject* h = hit(p.position);
            Selectable* s = handlerFor(h);
            ScrollRect* sr = scrollFor(h);
            if (InputField* f = focused_.get(); f && f != s) {
                f->deactivate();
                focused_.reset();
            }
            Capture c;
            c.downPos = p.position;
            if (s && s->isInteractable()) {
                c.target.reset(s);
                s->pointerDown(ev);
            }
            if (sr) c.scroll.reset(sr);
            // Only a pointer that landed on a widget is the canvas's; others stay free for onDraw.
            if (c.target || c.scroll) captures_[p.id] = c;
        }
        auto it = captures_.find(p.id);
        if (it == captures_.end()) continue;
        Capture& c = it->second;
        ScrollRect* sr = c.scroll.get();
        if (sr && !c.dragging && !dynamic_cast<Slider*>(c.target.get()) &&
            Vector2::distance(p.position, c.downPos) > sr->dragThreshold) {
            // The press becomes a drag of the list: the button under the finger lets go unclicked.
            c.dragging = true;
            if (Selectable* s = c.target.get()) s->pointerCancel(ev);
            c.target.reset();
        }
        if (c.dragging && sr) {
            const UiRect* cr = sr->content;
            Vector2 s = cr ? cr->screenScale() : Vector2{lastScale_, lastScale_};
            if (s.x != 0 && s.y != 0) sr->scrollBy({p.delta.x / s.x, -p.delta.y / s.y});
        } else if (Selectable* s = c.target.get(); s && (p.down || p.releasedThisFrame)) {
            // A move and a release in one frame still reach a slider before it lets go.
            s->pointerDrag(ev);
        }
        if (p.releasedThisFrame) {
            if (Selectable* s = c.target.get()) s->pointerUp(ev, handlerFor(hit(p.position)) == s);
            captures_.erase(p.id);
        }
    }

    // Keys and gamepad buttons bound to buttons, a field's typing, the wheel over a list.
    keyHeldButton_ = false;
    for (const Node& n : nodes_) {
        if (!n.selectable) continue;
        if (Button* b = n.button; b && !(b->keys.empty() && b->gamepadButtons.empty() && !b->action)) {
            bool down = b->action && in.bindings.held(in, *b->action);
            // A button's own shortcut keys are for the button the player sees: panels are hidden
            // by moving them off screen, and a hidden "Restart" must not hear every Enter. An
            // action the player bound is a control of the ride and counts wherever it sits.
            if (overlaps(n.screen, window_)) {
                for (Key k : b->keys) down = down || in.getKey(k);
                for (GamepadButton g : b->gamepadButtons) down = down || in.getButton(g);
            }
            b->setKeyHeld(down && b->isInteractable());
            keyHeldButton_ = keyHeldButton_ || (down && b->isInteractable());
        }
        if (InputField* f = n.field; f && f->isFocused() && f != focused_.get()) {
            if (InputField* old = focused_.get()) old->deactivate();
            focused_.reset(f);
        }
    }
    if (InputField* f = focused_.get()) {
        if (f->isFocused() && f->isInteractable()) f->takeTyping(in);
        if (!f->isFocused()) focused_.reset();
    }
    if (in.scrollDelta().y != 0 || in.scrollDelta().x != 0) {
        if (ScrollRect* sr = scrollFor(hit(in.mousePosition())))
            sr->scrollBy({-in.scrollDelta().x * sr->scrollSensitivity, -in.scrollDelta().y * sr->scrollSensitivity});
    }
    for (const Node& n : nodes_)
        if (n.scroll) n.scroll->clampContent();
}

void Gui::sceneUnloaded() {
    captures_.clear();
    focused_.reset();
    immediateHot_.clear();
    nodes_.clear();
}

// -- drawing -----------------------------------------------------------------------------------

void Gui::emit(const Quad2D& q) {
    if (!ctx_.overlay) return;
    // Panels parked at x = 9990 cost nothing to draw.
    if (!overlaps(q.rect, window_) && q.rotationDeg == 0) return;
    if (q.clip.width != 0 && !overlaps(q.rect, q.clip)) return;
    ctx_.overlay->add(q);
}

void Gui::drawText(const std::string& text, const TextStyle& style, Rect box, Color color, Rect clip) {
    if (text.empty() || color.a <= 0) return;
    glyphScratch_.clear();
    fonts_.layout(text, style, box, glyphScratch_);
    for (auto& g : glyphScratch_) {
        Quad2D q;
        q.rect = g.rect;
        q.uv = g.uv;
        q.color = color;
        q.texture = &fonts_.atlas();
        q.clip = clip;
        emit(q);
    }
}

void Gui::drawNodes() {
    double now = ctx_.time ? ctx_.time->unscaledTime() : 0.0;
    for (const Node& n : nodes_) {
        if (n.selectable) n.selectable->applyTint();
        if (n.drawFirst == n.drawEnd) continue;
        // Off the window (a panel parked at x = 9990) nothing is laid out; text gets a margin
        // for what spills out of its rect.
        Rect reach = n.screen;
        float margin = 256.0f * std::max(n.scale.x, n.scale.y);
        reach = {reach.x - margin, reach.y - margin, reach.width + 2 * margin, reach.height + 2 * margin};
        if (!overlaps(reach, window_) || (n.clip.width != 0 && !overlaps(reach, n.clip))) continue;
        for (int i = n.drawFirst; i < n.drawEnd; ++i) {
            const Drawable& d = drawables_[static_cast<size_t>(i)];
            if (d.kind == Kind::Image) {
                auto* img = static_cast<UiImage*>(d.component);
                Quad2D q;
                q.rect = n.screen;
                q.color = img->drawColor();
                q.texture = img->sprite.get();
                q.clip = n.clip;
                q.rotationDeg = img->rotationDeg;
                if (q.color.a <= 0) continue;
                float f = math::clamp01(img->fillAmount);
                if (img->fill == UiImage::Fill::Horizontal) {
                    q.rect.width *= f;
                    q.uv.width *= f;
                } else if (img->fill == UiImage::Fill::Vertical) {
                    q.rect.y += q.rect.height * (1 - f);
                    q.rect.height *= f;
                    q.uv.y += q.uv.height * (1 - f);
                    q.uv.height *= f;
                }
                if (q.rect.width > 0 && q.rect.height > 0) emit(q);
            } else if (d.kind == Kind::Text) {
                auto* t = static_cast<Text*>(d.component);
                TextStyle st = t->style();
                st.size = t->shownFontSize() * n.scale.y;
                drawText(t->text, st, n.screen, t->drawColor(), n.clip);
            } else if (d.kind == Kind::InputField) {
                auto* f = static_cast<InputField*>(d.component);
                // The caret blinks after the last character while the field has the keyboard.
                if (!f->isFocused() || std::fmod(now, 1.0) >= 0.5) continue;
                Text* t = f->textComponent;
                const UiRect* tr = t ? t->object().getComponent<UiRect>() : nullptr;
                if (!t || !tr) continue;
                float px = t->shownFontSize() * tr->screenScale().y;
                std::string last =
                    f->text().substr(f->text().rfind('\n') == std::string::npos ? 0 : f->text().rfind('\n') + 1);
                float w = fonts_.measure(last, px, t->bold).x;
                const Rect& b = tr->screenRect();
                int col = static_cast<int>(t->alignment) % 3;
                float x = col == 0 ? b.x + w : col == 1 ? b.x + (b.width + w) * 0.5f : b.x + b.width;
                float lh = fonts_.lineHeight(px, t->bold);
                int row = static_cast<int>(t->alignment) / 3;
                float y = row == 0 ? b.y : row == 1 ? b.y + (b.height - lh) * 0.5f : b.y + b.height - lh;
                Quad2D q;
                q.rect = {x + 1, y, std::max(1.0f, px * 0.08f), lh};
                q.color = t->color;
                q.clip = n.clip;
                emit(q);
            }
        }
    }
}

void Gui::render() {
    if (ctx_.overlay) ctx_.overlay->clear();
    if (draw_) {
        layoutAll();
        drawNodes();
    }

    depth = 0;
    controlId_ = 0;
    immediate_.clear();
    if (ctx_.input) std::erase_if(immediateHot_, [&](const auto& kv) { return !ctx_.input->pointer(kv.first); });
    // Each behaviour starts at depth 0: one script's depth does not leak into the next one's.
    if (ctx_.scene) ctx_.scene->drawGui([this](Behaviour&) { depth = 0; });
    // Lower depth is in front: draw the deepest first, keeping call order within one depth.
    if (immediate_.size() > 1)
        std::stable_sort(immediate_.begin(), immediate_.end(),
                         [](const ImmediateQuad& a, const ImmediateQuad& b) { return a.depth > b.depth; });
    for (auto& q : immediate_) emit(q.quad);
    // Kept for a redraw; the two lists trade places, so neither allocates once grown.
    shown_.swap(immediate_);
    immediate_.clear();
    depth = 0;
}

void Gui::redraw() {
    if (ctx_.overlay) ctx_.overlay->clear();
    if (draw_) {
        layoutAll();
        drawNodes();
    }
    for (auto& q : shown_) emit(q.quad);
}

// -- immediate mode ----------------------------------------------------------------------------

void Gui::label(Rect r, std::string_view text, const LabelStyle& style) {
    if (text.empty() || style.color.a <= 0) return;
    glyphScratch_.clear();
    TextStyle ts{style.fontSize, style.alignment, style.bold, style.wrap, 1.0f};
    fonts_.layout(text, ts, r, glyphScratch_);
    for (auto& g : glyphScratch_) {
        Quad2D q;
        q.rect = g.rect;
        q.uv = g.uv;
        q.color = style.color;
        q.texture = &fonts_.atlas();
        immediate(q);
    }
}

void Gui::box(Rect r, Color color) {
    Quad2D q;
    q.rect = r;
    q.color = color;
    immediate(q);
}

void Gui::drawTexture(Rect r, const Image* texture, Color tint) {
    Quad2D q;
    q.rect = r;
    q.color = tint;
    q.texture = texture;
    immediate(q);
}

float Gui::verticalSlider(Rect r, float value, float top, float bottom) {
    int id = ++controlId_;
    if (ctx_.input) {
        for (const Pointer& p : ctx_.input->pointers()) {
            // A finger already working a canvas widget does not also drag this.
            if (p.pressedThisFrame && r.contains(p.position.x, p.position.y) && !captures_.count(p.id))
                immediateHot_[p.id] = id;
            auto it = immediateHot_.find(p.id);
            if (it == immediateHot_.end() || it->second != id) continue;
            if (p.down || p.releasedThisFrame) {
                float t = r.height > 0 ? math::clamp01((p.position.y - r.y) / r.height) : 0.0f;
                value = math::lerpUnclamped(top, bottom, t);
            }
            if (p.releasedThisFrame) immediateHot_.erase(it);
        }
    }
    float lo = std::min(top, bottom), hi = std::max(top, bottom);
    if (std::isfinite(value)) value = math::clamp(value, lo, hi);
    float t = top != bottom ? math::clamp01((value - top) / (bottom - top)) : 0.0f;
    float trackW = std::max(2.0f, r.width * 0.25f);
    box({r.x + (r.width - trackW) * 0.5f, r.y, trackW, r.height}, Color(0.1f, 0.1f, 0.1f, 0.7f));
    float thumbH = std::min(r.height, std::max(8.0f, r.width * 0.8f));
    box({r.x, r.y + (r.height - thumbH) * t, r.width, thumbH}, Color(0.85f, 0.85f, 0.85f, 1.0f));
    return value;
}

bool Gui::button(Rect r, std::string_view text, const LabelStyle& style) {
    int id = ++controlId_;
    bool clicked = false, held = false;
    if (ctx_.input) {
        for (const Pointer& p : ctx_.input->pointers()) {
            bool inside = r.contains(p.position.x, p.position.y);
            if (p.pressedThisFrame && inside && !captures_.count(p.id)) immediateHot_[p.id] = id;
            auto it = immediateHot_.find(p.id);
            if (it == immediateHot_.end() || it->second != id) continue;
            held = held || p.down;
            if (p.releasedThisFrame) {
                clicked = clicked || inside;
                immediateHot_.erase(it);
            }
        }
    }
    box(r, held ? Color(0.35f, 0.35f, 0.35f, 0.9f) : Color(0.2f, 0.2f, 0.2f, 0.8f));
    LabelStyle centred = style;
    centred.alignment = TextAnchor::MiddleCenter;
    label(r, text, centred);
    return clicked;
}

} // namespace engine
