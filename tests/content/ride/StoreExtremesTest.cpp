// Whatever a progress file holds — brought in by `progress import` or by a recording — the
// game's scenes read it without undefined behaviour: every key the garage, the rides, the modes,
// the bicycle and the endless run read is set to the ends of its kind (the largest and smallest
// ints, NaN, the infinities, the largest floats, numbers as text too long for any int) and each
// scene runs a while. The sanitizer build (`make sanitize`) stops on the first overflow or bad
// conversion; the plain build still catches crashes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include "content/Content.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"

namespace {

using engine::StoreEntry;
using engine::ValueKind;

// A store that notes each key read and the kind it was read as.
class ReadNotingStore final : public engine::Store {
public:
    explicit ReadNotingStore(std::map<std::string, ValueKind, std::less<>>& read)
        : inner_(engine::makeMemoryStore()), read_(read) {}
    int getInt(std::string_view k) const override { return note(k, ValueKind::Int), inner_->getInt(k); }
    float getFloat(std::string_view k) const override { return note(k, ValueKind::Float), inner_->getFloat(k); }
    std::string getString(std::string_view k) const override {
        return note(k, ValueKind::String), inner_->getString(k);
    }
    void setInt(std::string_view k, int v) override { inner_->setInt(k, v); }
    void setFloat(std::string_view k, float v) override { inner_->setFloat(k, v); }
    void setString(std::string_view k, std::string_view v) override { inner_->setString(k, v); }
    bool hasKey(std::string_view k) const override { return inner_->hasKey(k); }
    void deleteKey(std::string_view k) override { inner_->deleteKey(k); }
    void deleteAll() override { inner_->deleteAll(); }
    std::vector<StoreEntry> entries() const override { return inner_->entries(); }
    bool replaceAll(const std::vector<StoreEntry>& e) override { return inner_->replaceAll(e); }

private:
    void note(std::string_view k, ValueKind kind) const {
        if (read_.find(k) == read_.end()) read_.emplace(std::string(k), kind);
    }
    std::unique_ptr<engine::Store> inner_;
    std::map<std::string, ValueKind, std::less<>>& read_;
};

// The garage, the five ride scenes, the mode rides, the two bicycle scenes and the endless run.
const int kScenes[] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 21};

const char* const kGaragePanels[] = {
    "recordsbutton",     "customisebutton",    "openupgradesmenu", "upgradeskehysback", "openpartsmenu",
    "partcategory3",     "buyparts2",          "partsmenuback",    "opensellmenu",      "sellmenuback",
    "openhelmetmenu",    "openpaintmenu",      "kustompohjaback",  "statsbutton",       "bikesbutton",
    "bikeselectionback", "achievementsbutton", "myachwindowback",  "settingsbutton",    "playbutton",
    "levelwindowback",   "modesbutton",
};

void runScenes(std::unique_ptr<engine::Store> store, int frames) {
    engine::RuntimeOptions o;
    o.echoLog = false;
    o.store = std::move(store);
    engine::Runtime rt(std::move(o));
    content::registerContent(rt);
    for (int scene : kScenes) {
        rt.scenes().loadNow(scene);
        rt.runFrames(frames, 0.02);
        if (scene != 0) continue;
        // The garage's panels read most of the store only when they open.
        for (const char* button : kGaragePanels) {
            if (engine::SceneObject* o = rt.scene().findAny(button))
                if (auto* b = o->getComponent<engine::Button>()) b->click();
            rt.runFrames(3, 0.02);
        }
    }
}

struct Extremes {
    const char* name;
    int i;
    float f;
    const char* s;
};

void PrintTo(const Extremes& e, std::ostream* os) { *os << e.name; }

const Extremes kExtremes[] = {
    {"max_int_nan", INT_MAX, std::numeric_limits<float>::quiet_NaN(), "99999999999999999999"},
    {"min_int_infinity", INT_MIN, std::numeric_limits<float>::infinity(), "-99999999999999999999"},
    {"minus_one_minus_infinity", -1, -std::numeric_limits<float>::infinity(), "x"},
    {"max_int_largest_float", INT_MAX, std::numeric_limits<float>::max(), ""},
    {"min_int_lowest_float", INT_MIN, std::numeric_limits<float>::lowest(), "\xff\xfe"},
};

class StoreExtremes : public ::testing::TestWithParam<Extremes> {};

TEST_P(StoreExtremes, EveryKeyTheScenesReadAtTheEndsOfItsKind) {
    // First which keys the scenes read, on a fresh store; a store full of extremes takes other
    // paths and reads more, so those are noted on a second pass and swept as well.
    std::map<std::string, ValueKind, std::less<>> read;
    runScenes(std::make_unique<ReadNotingStore>(read), 150);
    ASSERT_GT(read.size(), 100u) << "the scenes read far more keys than that";
    const Extremes& x = GetParam();
    auto filled = [&] {
        auto store = std::make_unique<ReadNotingStore>(read);
        std::vector<StoreEntry> all;
        for (auto& [key, kind] : read) all.push_back({key, kind, x.i, x.f, x.s});
        store->replaceAll(all);
        return store;
    };
    const size_t firstPass = read.size();
    runScenes(filled(), 150);
    if (read.size() > firstPass) runScenes(filled(), 150);
}

INSTANTIATE_TEST_SUITE_P(Values, StoreExtremes, ::testing::ValuesIn(kExtremes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
