/*
 * Assembles canvas elements out of scene objects and components. element() makes the object, its
 * local position and its UiRect; image() and text() add one graphic to that, and the widget
 * builders nest these, then point the widget component at the parts it drives. The order in which
 * children are created matters: Gui draws later nodes over earlier ones, and callers may rely on
 * the child indexes.
 */
#include "engine/ui/Build.hpp"

namespace engine::ui {

// For a root canvas, layout ignores the anchors and size of this UiRect and gives it the whole
// window; the rect is there to report the result through screenRect().
Canvas* canvas(Scene& scene, std::string name) {
    SceneObject* o = scene.createObject(std::move(name));
    o->addComponent<UiRect>();
    return o->addComponent<Canvas>();
}

UiRect* element(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size) {
    SceneObject* o = scene.createObject(std::move(name), parent);
    o->transform().setLocalPosition({pos.x, pos.y, 0});
    auto* r = o->addComponent<UiRect>();
    r->size = size;
    return r;
}

UiImage* image(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, Color color) {
    auto* r = element(scene, std::move(name), parent, pos, size);
    auto* img = r->object().addComponent<UiImage>();
    img->color = color;
    return img;
}

Text* text(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string content,
           float fontSize, TextAnchor alignment) {
    auto* r = element(scene, std::move(name), parent, pos, size);
    auto* t = r->object().addComponent<Text>();
    t->text = std::move(content);
    t->fontSize = fontSize;
    t->alignment = alignment;
    return t;
}

Button* button(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string label,
               Color color) {
    UiImage* img = image(scene, std::move(name), parent, pos, size, color);
    auto* b = img->object().addComponent<Button>();
    b->targetGraphic = img;
    if (!label.empty()) {
        // The zero size is only a placeholder, since fill() stretches the text over the button.
        // The font follows the height: a button 50 high gets a label of size 20.
        Text* t = text(scene, "Text", &img->object(), {0, 0}, {0, 0}, std::move(label), size.y * 0.4f);
        t->object().getComponent<UiRect>()->fill();
        t->color = Color::black();
    }
    return b;
}

Slider* slider(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, float minValue,
               float maxValue, float value) {
    auto* r = element(scene, std::move(name), parent, pos, size);
    SceneObject* o = &r->object();
    image(scene, "Background", o, {0, 0}, {0, 0}, Color(0.2f, 0.2f, 0.2f, 1))->object().getComponent<UiRect>()->fill();
    auto* area = element(scene, "Fill Area", o, {0, 0}, {0, 0});
    area->fill();
    auto* fill = image(scene, "Fill", &area->object(), {0, 0}, {0, 0}, Color(0.2f, 0.8f, 0.2f, 1));
    fill->object().getComponent<UiRect>()->fill();
    auto* handleArea = element(scene, "Handle Slide Area", o, {0, 0}, {0, 0});
    handleArea->fill();
    // As wide as the slider is high, so a 200 by 20 slider has a handle 20 wide. The height of 0
    // adds nothing to the span of its anchors.
    auto* handle = image(scene, "Handle", &handleArea->object(), {0, 0}, {size.y, 0});
    auto* s = o->addComponent<Slider>();
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->fillRect = fill->object().getComponent<UiRect>();
    s->handleRect = handle->object().getComponent<UiRect>();
    s->targetGraphic = handle;
    // Goes last, when the range and both rects are already in place.
    s->setValueWithoutNotify(value);
    return s;
}

Toggle* toggle(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string label,
               bool on) {
    auto* r = element(scene, std::move(name), parent, pos, size);
    SceneObject* o = &r->object();
    // A square box at the left end, the label in the rest. For 200 by 40 the box is centred at -80
    // and covers -100 to -60; the label is 152 wide, centred at 24, and covers -52 to 100, which
    // leaves a gap of 8.
    float box = size.y;
    auto* bg = image(scene, "Background", o, {-size.x * 0.5f + box * 0.5f, 0}, {box, box});
    auto* check =
        image(scene, "Checkmark", &bg->object(), {0, 0}, {box * 0.6f, box * 0.6f}, Color(0.1f, 0.6f, 0.1f, 1));
    Text* t = text(scene, "Label", o, {box * 0.6f, 0}, {size.x - box * 1.2f, size.y}, std::move(label), size.y * 0.6f,
                   TextAnchor::MiddleLeft);
    (void)t;
    auto* tg = o->addComponent<Toggle>();
    tg->graphic = check;
    tg->targetGraphic = bg;
    tg->setIsOnWithoutNotify(on);
    return tg;
}

InputField* inputField(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size,
                       std::string placeholder) {
    UiImage* bg = image(scene, std::move(name), parent, pos, size);
    SceneObject* o = &bg->object();
    // The anchors set below stretch the text with the field, and the size of -16 then takes 8 off
    // each side: 284 in a field 300 wide. fill() would not do here, because it resets the size to
    // 0.
    Text* ph =
        text(scene, "Placeholder", o, {0, 0}, {-16, 0}, std::move(placeholder), size.y * 0.5f, TextAnchor::MiddleLeft);
    ph->object().getComponent<UiRect>()->anchorMin = {0, 0};
    ph->object().getComponent<UiRect>()->anchorMax = {1, 1};
    ph->color = Color(0.5f, 0.5f, 0.5f, 1);
    Text* t = text(scene, "Text", o, {0, 0}, {-16, 0}, {}, size.y * 0.5f, TextAnchor::MiddleLeft);
    t->object().getComponent<UiRect>()->anchorMin = {0, 0};
    t->object().getComponent<UiRect>()->anchorMax = {1, 1};
    t->color = Color::black();
    // Gui places the caret by the unwrapped width of the last typed line, so wrapped text would
    // part from its caret.
    t->wrap = false;
    auto* f = o->addComponent<InputField>();
    f->textComponent = t;
    f->placeholder = ph;
    f->targetGraphic = bg;
    return f;
}

ScrollRect* scrollList(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size,
                       float contentHeight) {
    UiImage* view = image(scene, std::move(name), parent, pos, size, Color(0, 0, 0, 0.3f));
    SceneObject* o = &view->object();
    auto* content = element(scene, "Content", o, {0, 0}, {0, contentHeight});
    // Both anchors lie on the viewport's top edge and the pivot on the content's own, so the
    // content hangs down from there: 1000 high in a view of 400, it reaches 600 below the bottom.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    auto* sr = o->addComponent<ScrollRect>();
    sr->content = content;
    return sr;
}

} // namespace engine::ui
