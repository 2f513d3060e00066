/*
 * Compares stored records with a fixed table of targets and drives one entry of the achievements
 * window from the result. check() brings the entry up to date: claimed, ready to claim, or still
 * in progress. take() repeats the test for itself, marks the entry as claimed and adds the coins.
 * The "achidone" key with the entry's number is the lasting mark that both go by, so a claimed
 * entry stays claimed whatever the records say later.
 */
#include "game/services/achi.hpp"

#include <cstdint>

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/sound1.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game {

using namespace engine;

namespace {

// Float records first (strict tests), then the counters (at least the target).
constexpr Achievement Table[] = {
    {1, "myrecord", true, 999, "1000", "#"},
    {2, "myrecord", true, 4999, "5000", "#"},
    {3, "myrecord", true, 10000, "10000", "#"},
    {4, "myrecord", true, 50000, "50000", "#"},
    {5, "myrecord2", true, 99, "100", "#"},
    {6, "myrecord2", true, 199, "200", "#"},
    {7, "myrecord2", true, 499, "500", "#"},
    {8, "myrecord2", true, 999, "1000", "#"},
    {9, "totalwheelies", true, 0.99f, "1", "#.#"},
    {10, "totalwheelies", true, 9.99f, "10", "#.#"},
    {11, "totalwheelies", true, 99.99f, "100", "#.#"},
    {12, "totalwheelies", true, 999.99f, "1000", "#.#"},
    {13, "stuntsrecord", false, 50, "50", ""},
    {14, "stuntsrecord", false, 200, "200", ""},
    {15, "stuntsrecord", false, 1000, "1000", ""},
    {16, "stuntsrecord", false, 5000, "5000", ""},
    {17, "fliprecord", false, 5, "5", ""},
    {18, "fliprecord", false, 20, "20", ""},
    {19, "fliprecord", false, 100, "100", ""},
    {20, "fliprecord", false, 500, "500", ""},
    {21, "donutsrecord", false, 5, "5", ""},
    {22, "donutsrecord", false, 20, "20", ""},
    {23, "donutsrecord", false, 100, "100", ""},
    {24, "donutsrecord", false, 500, "500", ""},
    {25, "looprecord", false, 5, "5", ""},
    {26, "looprecord", false, 20, "20", ""},
    {27, "looprecord", false, 100, "100", ""},
    {28, "looprecord", false, 500, "500", ""},
    {29, "challengeopened", false, 10, "10", ""},
    {30, "challengeopened", false, 50, "50", ""},
    {31, "challengeopened", false, 100, "100", ""},
    {32, "challengeopened", false, 200, "200", ""},
    {33, "paidpart", false, 10, "10", ""},
    {34, "paidpart", false, 50, "50", ""},
    {35, "paidpart", false, 100, "100", ""},
    {36, "paidpart", false, 200, "200", ""},
    {37, "paidmoped", false, 10, "10", ""},
    {38, "paidmoped", false, 20, "20", ""},
    {39, "videorecord", false, 10, "10", ""},
    {40, "videorecord", false, 20, "20", ""},
    {41, "videorecord", false, 50, "50", ""},
    {42, "videorecord", false, 100, "100", ""},
    {43, "laprecord", false, 5, "5", ""},
    {44, "laprecord", false, 20, "20", ""},
    {45, "laprecord", false, 50, "50", ""},
    {46, "laprecord", false, 100, "100", ""},
    {47, "fastest", false, 100, "100", ""},
    {48, "fastest", false, 200, "200", ""},
    {49, "fastest", false, 300, "300", ""},
    {50, "fastest", false, 400, "400", ""},
    {51, "bowlings", false, 10, "10", ""},
    {52, "bowlings", false, 20, "20", ""},
    {53, "bowlings", false, 50, "50", ""},
    {54, "bowlings", false, 100, "100", ""},
};

// Gives null for an index past the last child, so an entry built with fewer children is simply
// left partly updated.
Transform* child(Transform& t, int i) { return i < t.childCount() ? t.getChild(i) : nullptr; }

// The claim button's own label, when it has one, says what a press does.
void setButtonLabel(Transform& button, const char* text) {
    if (auto* t = button.object().getComponentInChildren<Text>(true)) t->text = text;
}

} // namespace

// Numbers start at 1 and rows at 0, so the table must stay in number order without gaps: 13 reads
// Table[12], the first "stuntsrecord" row. Adding a row means raising the 54 here as well.
const Achievement* achievement(int number) { return number >= 1 && number <= 54 ? &Table[number - 1] : nullptr; }

// Float records must exceed the target and counters need only meet it. Row 3 therefore needs more
// than 10000, while row 13 is reached at exactly 50.
bool achievementReached(const Achievement& a, const Store& store) {
    // The stored float itself, not its rounded text: 4999.2 m is past 4999 even though it reads
    // "4999", and 0.96 km is short of 0.99 even though it reads "1".
    if (a.floatKey) return store.getFloat(a.key) > a.target;
    // The counter targets are whole numbers small enough for a float to hold exactly, so the cast
    // loses nothing.
    return store.getInt(a.key) >= static_cast<int>(a.target);
}

// A reached target hides the real figure: with a total of 50, a count of 9 reads "9/50", but 50
// and 73 both read "50/50".
std::string achievementText(const Achievement& a, const Store& store) {
    if (achievementReached(a, store)) return std::string(a.total) + "/" + a.total;
    std::string v =
        a.floatKey ? formatNumber(store.getFloat(a.key), a.floatFormat) : std::to_string(store.getInt(a.key));
    return v + "/" + a.total;
}

// Puts the entry in its final state: no progress text, the done picture, and a button that can't
// be pressed and has no label. Each part is looked up separately, so a missing one does not stop
// the others.
void achi::showClaimed() {
    if (Transform* t = child(transform(), 2))
        if (auto* text = t->object().getComponent<Text>()) text->text.clear();
    if (Transform* b = child(transform(), 0)) {
        if (auto* image = b->object().getComponent<UiImage>()) image->sprite = done;
        if (auto* button = b->object().getComponent<Button>()) button->interactable = false;
        setButtonLabel(*b, "");
    }
}

void achi::check() {
    // An entry with working at 0 is left just as the scene has it.
    if (working == 0) return;
    // Tested before the records, so a claimed entry doesn't get its Claim button back although its
    // target is still reached.
    if (prefs().getInt(keys::suffixed("achidone", achinumber)) == 1) {
        showClaimed();
        return;
    }
    const Achievement* a = achievement(achinumber);
    if (!a) return;
    Text* text = nullptr;
    if (Transform* t = child(transform(), 2)) text = t->object().getComponent<Text>();
    if (text) text->text = achievementText(*a, prefs());
    // This only lights the button. For a target not yet reached, the button keeps the state,
    // picture and label it already had.
    if (achievementReached(*a, prefs()))
        if (Transform* b = child(transform(), 0)) {
            if (auto* button = b->object().getComponent<Button>()) button->interactable = true;
            if (auto* image = b->object().getComponent<UiImage>()) image->sprite = cash;
            setButtonLabel(*b, "Claim");
        }
}

// Pays the reward for one entry. The claim mark and the new balance are written within one batch,
// so a stored claim cannot be left without its coins.
void achi::take() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    // The button is lit only when the reward is due, but a second press in the same frame or a
    // call by name must not pay again, nor pay for a target not reached.
    const std::string key = keys::suffixed("achidone", achinumber);
    const Achievement* a = achievement(achinumber);
    if (!a || prefs().getInt(key) == 1 || !achievementReached(*a, prefs())) return;
    // The mark is set before the coins are added, so a repeated call finds it and returns.
    prefs().setInt(key, 1);
    showClaimed();
    // Added in a wider type because the sum can pass the int range: 2147480000 plus 50000 is
    // 2147530000, which is then held at 2147483647.
    const long long sum = static_cast<long long>(prefs().getInt("coins")) + Reward;
    coins = sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
    prefs().setInt("coins", coins);
    // The sound and the coin label are optional; the reward is already in the store by this point.
    if (SceneObject* s = scene().find("sound1"))
        if (auto* player = s->getComponent<sound1>()) player->soitaosto();
    if (SceneObject* c = scene().findAny("coins"))
        if (auto* text = c->getComponent<Text>()) text->text = coinText(coins);
}

const MessageTable* achi::messages() const {
    // Built on the first call and shared by all entries, which is possible because it holds method
    // bindings and nothing of a single entry.
    static const MessageTable t = Messages<achi>().on("check", &achi::check).on("take", &achi::take).table;
    return &t;
}

} // namespace game
