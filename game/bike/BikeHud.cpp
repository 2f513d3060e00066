/*
 * Shows the ride on screen: it takes speed, pitch, score and clock from the bike and writes them
 * into text widgets, sliders and trick button images. find() looks the widgets up by scene name
 * and keeps references, most of them in the bike's found_ record, and the show and update methods
 * then work through those. The counting texts go through a Line, which remembers the last key and
 * wording so that an unchanged value costs no formatting and no write. Bars and buttons take their
 * colours from the palette picked in find(), so find() has to come first. A widget the scene lacks
 * is skipped.
 */
#include "game/bike/BikeHud.hpp"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/LevelTargets.hpp"

namespace game {

namespace {

// Accepts null so that a failed scene lookup can be passed straight in; the reference being filled
// then ends up empty.
template <class T>
T* componentOf(engine::SceneObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

void appendInt(std::string& out, long long v) {
    // The longest long long takes 20 characters with its sign, so 24 are enough and the conversion
    // cannot run out of room.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, end);
}

void setColour(engine::UiImage* image, const engine::Color& c) {
    if (image && !(image->color == c)) image->color = c;
}

// The fill image of a bar: its second child's first child.
engine::UiImage* barFill(engine::SceneObject* bar) {
    if (!bar) return nullptr;
    // Either child may be absent; the result is then null, which setColour accepts.
    if (engine::Transform* c1 = bar->transform().getChild(1))
        if (engine::Transform* c10 = c1->getChild(0)) return c10->object().getComponent<engine::UiImage>();
    return nullptr;
}

} // namespace

// Besides the key, the widget's actual text is compared, because other methods write to the same
// widgets: after showTooFast has replaced the metres, the same metre count must be written again.
// A missing widget is never stale, so callers skip the formatting too.
bool BikeHud::Line::stale(const engine::Text* t, long long newKey) const {
    return t && !(valid && newKey == key && t->text == line);
}

void BikeHud::Line::put(engine::Text* t, long long newKey) {
    // The key is recorded even when the wording turns out the same, so two keys that give one
    // line, such as a clock at -1 and then -2, do not touch the widget.
    key = newKey;
    valid = true;
    if (!t || t->text == line) return;
    if (t->text.capacity() < kRoom) t->text.reserve(kRoom);
    t->text = line;
}

void BikeHud::find() {
    BikeControl& b = bike_;
    engine::Scene& sc = b.scene();
    b.found_.cointext.reset(componentOf<engine::Text>(sc.find("coins")));
    b.found_.combotext.reset(componentOf<engine::Text>(sc.find("timetogold3")));
    b.found_.tracktargettext1.reset(componentOf<engine::Text>(sc.find("tracktarget")));
    b.found_.tracktargettext2.reset(componentOf<engine::Text>(sc.find("tracktarget2")));
    b.found_.currentwheelie.reset(componentOf<engine::Text>(sc.find("current wheelie")));
    wheelieHint_.reset(componentOf<engine::Text>(sc.find("wheeliehint")));

    b.found_.speedslider.reset(componentOf<engine::Slider>(sc.find("speedslider")));
    b.found_.angleslider.reset(sc.find("angleslider1"));
    // Reads the angleslider reference set just above, as does the fill lookup after it, so the
    // order matters.
    b.found_.angleslidervalue.reset(componentOf<engine::Slider>(b.found_.angleslider.get()));
    b.found_.anglesliderchildcolor.reset(barFill(b.found_.angleslider.get()));
    engine::Slider* speedBar = b.found_.speedslider.get();
    speedFill_.reset(barFill(speedBar ? &speedBar->object() : nullptr));

    // Emptied first, so that a repeated search keeps no button from an earlier panel if the new
    // one has fewer children or is missing.
    for (size_t i = 0; i < trickButtons_.size(); ++i) {
        trickButtons_[i].reset(nullptr);
        trickImages_[i].reset(nullptr);
    }
    // stuntparentnew is not looked up here: it must already be set when find() runs, or the trick
    // buttons stay empty. Buttons are matched by child order, and the first gap ends the search.
    if (engine::SceneObject* panel = b.found_.stuntparentnew.get()) {
        for (int i = 0; i < static_cast<int>(trickButtons_.size()); ++i) {
            engine::Transform* button = panel->transform().getChild(i);
            if (!button) break;
            trickButtons_[i].reset(&button->object());
            engine::UiImage* image = button->object().getComponent<engine::UiImage>();
            if (!image) image = button->object().getComponentInChildren<engine::UiImage>(true);
            trickImages_[i].reset(image);
        }
    }
    palette_ = &HudPalette::chosen(b.prefs());
    for (auto [ref, name] : {std::pair{&speedLimit_, "speedlimit"}, std::pair{&angleLimit_, "anglelimit"}})
        ref->reset(componentOf<engine::Text>(sc.find(name)));
    // Every line the HUD writes fits in this room, made now rather than at the first write.
    for (engine::Text* t : {b.found_.cointext.get(), b.found_.combotext.get(), b.found_.tracktargettext1.get(),
                            b.found_.tracktargettext2.get(), b.found_.currentwheelie.get(), wheelieHint_.get(),
                            speedLimit_.get(), angleLimit_.get()})
        if (t && t->text.capacity() < Line::kRoom) t->text.reserve(Line::kRoom);
}

void BikeHud::setRanges(float topSpeed) {
    if (engine::Slider* s = bike_.found_.speedslider.get()) s->maxValue = topSpeed;
    // Only the starting range: updateAngleBar switches it between 110 for a wheelie and 90 for an
    // endo.
    if (engine::Slider* s = bike_.found_.angleslidervalue.get()) s->maxValue = 110;
}

// -- texts ----------------------------------------------------------------------------------------

void BikeHud::showCoins() {
    engine::Text* t = bike_.found_.cointext.get();
    if (!coinsLine_.stale(t, bike_.score.coins)) return;
    coinsLine_.line.clear();
    appendInt(coinsLine_.line, bike_.score.coins);
    coinsLine_.put(t, bike_.score.coins);
}

// "#" then " M": whole metres, and nothing but " M" until the first metre rounds up.
void BikeHud::showMetres(float metres) {
    engine::Text* t = bike_.found_.currentwheelie.get();
    // The key is the rounded metre, so 12.6 and 13.4 share key 13 and the text is left alone
    // between them.
    const long long key = std::llround(metres);
    if (!metresLine_.stale(t, key)) return;
    metresLine_.line.assign(engine::formatNumber(metres, "#"));
    metresLine_.line.append(" M");
    metresLine_.put(t, key);
}

void BikeHud::clearCurrentWheelie() {
    // metresLine_ stays valid here; the text comparison in stale() is what makes the next
    // showMetres write again.
    if (engine::Text* t = bike_.found_.currentwheelie.get(); t && !t->text.empty()) t->text.clear();
}

void BikeHud::showCombo() {
    engine::Text* t = bike_.found_.combotext.get();
    // Combos of 0 and 1 share key 0 and leave the text empty; 3 tricks show as "3X".
    const long long key = bike_.score.howmanytrick >= 2 ? bike_.score.howmanytrick : 0;
    if (!comboLine_.stale(t, key)) return;
    comboLine_.line.clear();
    if (key != 0) {
        appendInt(comboLine_.line, key);
        comboLine_.line.push_back('X');
    }
    comboLine_.put(t, key);
}

void BikeHud::showTimeLeft(float seconds) {
    const long long key = std::llround(seconds);
    if (engine::Text* t = bike_.found_.tracktargettext2.get(); timeLine_.stale(t, key)) {
        timeLine_.line.assign("Time left: ");
        // The clock runs on after a win; the line never shows less than nothing.
        // "#" writes nothing for zero; the clock at its end reads 0.
        const std::string whole = engine::formatNumber(std::fmax(seconds, 0.0f), "#");
        timeLine_.line.append(whole.empty() ? "0" : whole);
        timeLine_.put(t, key);
    }
}

void BikeHud::hideTimeLeft() {
    if (engine::Text* t = bike_.found_.tracktargettext2.get(); t && !t->text.empty()) t->text.clear();
    timeLine_.valid = false;
}

void BikeHud::showTarget(const LevelTarget& target, const RideTotals& totals, long long key) {
    // The caller's key must change whenever the target or totals would alter the wording, since an
    // equal key keeps the old line.
    if (engine::Text* t = bike_.found_.tracktargettext1.get(); targetLine_.stale(t, key)) {
        writeTargetLine(targetLine_.line, target, totals);
        targetLine_.put(t, key);
    }
}

void BikeHud::showTooFast(bool tooFast) {
    // Under the rule's own words, a line that says what to do about it.
    if (engine::Text* hint = wheelieHint_.get(); hint && hint->text.empty() == tooFast)
        hint->text = tooFast ? "Ease off the throttle to lift the front" : "";
    // The warning is not removed here; it stays in the metres' widget until showMetres or
    // clearCurrentWheelie replaces it.
    if (!tooFast) return;
    static constexpr std::string_view kText = "Too much speed to wheelie";
    if (engine::Text* t = bike_.found_.currentwheelie.get(); t && t->text != kText) t->text = kText;
}

void BikeHud::clearLanding() {
    if (engine::Text* t = bike_.found_.landingtext.get()) t->text.clear();
}

void BikeHud::setMenuText(std::string_view object, std::string_view text) {
    if (auto* t = componentOf<engine::Text>(bike_.scene().find(object))) t->text = text;
}

// -- bars -----------------------------------------------------------------------------------------

// A bar's fill in the player's palette; the colour-blind-safe one also says "LIMIT" beside it.
void BikeHud::barState(engine::UiImage* fill, engine::Text* label, bool atLimit) {
    setColour(fill, atLimit ? palette_->limit : palette_->ok);
    if (!label) return;
    const char* word = atLimit && palette_->labelled ? "LIMIT" : "";
    // Leaving the limit, or a palette without labels, empties the word again.
    if (label->text != word) label->text = word;
    if (atLimit) label->color = palette_->limit;
}

void BikeHud::updateAngleBar() {
    engine::Slider* bar = bike_.found_.angleslidervalue.get();
    if (!bar) return;
    const float k = bike_.input.kallistusarvo;
    // Tilts within 0.05 of level, and wheelies of 120 or more, fall to the last branch, which
    // keeps whichever range was set before.
    if (k > 0.05f && bike_.drive().Wheelie < 120 && !(bike_.drive().Endo < -1)) {
        bar->maxValue = 110;
        bar->setValue(bike_.drive().Wheelie);
    } else if (k < -0.05f) {
        bar->maxValue = 90;
        // Endo runs negative, so it is negated for the bar: -45 fills half of the 90 range, and
        // past -60 the fill takes the limit colour.
        bar->setValue(-bike_.drive().Endo);
        barState(bike_.found_.anglesliderchildcolor.get(), angleLimit_.get(), bike_.drive().Endo < -60);
    } else {
        bar->setValue(bike_.drive().Wheelie);
    }
}

void BikeHud::angleBarColour() {
    // Wheelie and endo share one fill. At a Wheelie of 1 or less nothing is coloured here, so the
    // colour updateAngleBar gave an endo stands.
    if (bike_.drive().Wheelie > 90) barState(bike_.found_.anglesliderchildcolor.get(), angleLimit_.get(), true);
    else if (bike_.drive().Wheelie > 1) barState(bike_.found_.anglesliderchildcolor.get(), angleLimit_.get(), false);
}

void BikeHud::updateSpeedBar() {
    if (engine::Slider* bar = bike_.found_.speedslider.get()) bar->setValue(bike_.drive().speed);
    barState(speedFill_.get(), speedLimit_.get(),
             bike_.drive().speed > static_cast<float>(bike_.performance.maxspeed) - 20);
}

// -- trick buttons --------------------------------------------------------------------------------

void BikeHud::showTrickButtons(bool shown) {
    for (const auto& b : trickButtons_)
        if (engine::SceneObject* o = b.get(); o && o->activeSelf() != shown) o->setActive(shown);
}

void BikeHud::colourTrickButtons(const engine::Color& c) {
    for (const auto& i : trickImages_)
        if (engine::UiImage* image = i.get()) image->color = c;
}

void BikeHud::trickButtonsIdle() { colourTrickButtons(palette_->trickIdle); }
void BikeHud::trickButtonsMissed() { colourTrickButtons(palette_->trickMissed); }

} // namespace game
