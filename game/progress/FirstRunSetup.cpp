/*
 * Fills the store with a new player's starting values, once: the key "varit" makes later calls
 * return false before they write. runFirstRunSetup does all its writing inside one batch, first
 * the bikes and then the general values and a generated name. multiplier serves the reading side,
 * where a 0 has to act as 1.
 */
#include "game/progress/FirstRunSetup.hpp"

#include <random>

#include "engine/store/Store.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game {

namespace {

// The values are in channel order, and mixedColor takes channel 3 as green and channel 2 as blue:
// 1.0, 0.0, 0.3683 means red 1, green 0.3683, blue 0.
void paintChannels(engine::Store& p, int n, const char* area, float c1, float c2, float c3) {
    p.setFloat(keys::bike(n, std::string(area) + "1"), c1);
    p.setFloat(keys::bike(n, std::string(area) + "2"), c2);
    p.setFloat(keys::bike(n, std::string(area) + "3"), c3);
}

} // namespace

int freshNameNumber() {
    std::random_device entropy;
    // Both ends of the distribution are included, so 99998 can be drawn.
    return std::uniform_int_distribution<int>(0, 99998)(entropy);
}

bool runFirstRunSetup(engine::Store& p, std::string* name, int (*nameNumber)()) {
    if (p.hasKey("varit")) return false;
    // "varit" says the set-up ran: it must never be on disk without the rest.
    engine::StoreBatch batch(p);

    // Bike 0's red paint.
    paintChannels(p, 0, "chassiscolor", 1.0f, 0.0f, 0.3683f);
    paintChannels(p, 0, "rim1color", 1.0f, 0.0f, 0.3683f);
    paintChannels(p, 0, "rim2color", 1.0f, 0.0f, 0.3683f);
    paintChannels(p, 0, "bodycolor", 0.1f, 0.1f, 0.1f);
    p.setInt("varit", 1);

    // Bikes 1 to 19: grey paint, neutral tuning and the stock turntable parts. Bike 0 gets none
    // of these and reads them as 0.
    for (int n = 1; n <= 19; ++n) {
        for (const char* area : {"chassiscolor", "rim1color", "rim2color", "bodycolor"})
            paintChannels(p, n, area, 0.1f, 0.1f, 0.1f);
        for (const char* t : {"nitroamount", "camshaftamount", "wheelamount", "airamount"})
            p.setFloat(keys::bike(n, t), 1.0f);
        for (const char* t : {"rim", "exhaust", "brake", "suspension", "turbo", "nitro", "rimpaid", "exhaustpaid",
                              "brakepaid", "suspensionpaid", "turbopaid", "nitropaid"})
            p.setInt(keys::bike(n, t), 1);
    }

    p.setFloat("reaction", 1.0f);
    for (const char* t : {"besttime4", "besttime4manual", "besttime8", "besttime1"}) p.setFloat(t, 666.0f);

    // A null nameNumber falls back to freshNameNumber.
    std::string generated = "Zodirevode" + std::to_string(nameNumber ? nameNumber() : freshNameNumber());
    p.setString("myname", generated);
    if (name) *name = generated;

    p.setInt("helmet", 0);
    p.setInt("coinskerroin", 1);
    p.setInt("expkerroin", 1);
    return true;
}

int multiplier(int stored) { return stored == 0 ? 1 : stored; }

} // namespace game
