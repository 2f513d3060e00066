#pragma once
// A bike's garage details, carried by every bike template: its name, unlock price and base
// values. On the turntable it shows whether the bike is owned, computes the stat totals from
// the installed parts and the tuning, and stores the base values the next ride reads.
#include <array>
#include <string>

#include "engine/scene/Component.hpp"
#include "game/garage/GarageRules.hpp"

namespace engine {
class Store;
}

namespace game {

class rendertiedot : public engine::Behaviour {
public:
    std::string name = "Scooter 50cc";
    int prize = 100000;
    int unlocked = 0; // bike 0's owned flag, set on the template
    int mopo = 0;
    int speed = 60, acc = 50, wheelie = 50, endo = 50, grip = 100, braking = 30, turning = 80, stability = 30;
    int totalspeed = 0, totalacc = 0, totalwheelie = 0, totalgrip = 0, totalturning = 0, totalstability = 0,
        totalbraking = 0, totalendo = 0;
    float nitroamount = 1, camshaftamount = 1, wheelamount = 1, airamount = 1;
    // Entry k holds the installed option of category k + 1; entry 19 stays 0.
    std::array<int, 20> paidparts{};
    int loadfrompre = 1;

    void start() override;

    void checkstatus();
    void calculatepowers3();
    void tallennastatsit();
    void savetunes();
    void resettunes();
    // Shows the installed options of every visible part category on this bike.
    void showinstalled();
    const engine::MessageTable* messages() const override;

    garagerules::BaseValues baseValues() const;
    // The top speed in km/h this bike rides to as the store holds its build (garagerules::topSpeedKmh).
    int topspeed() const;
    // The six base values "arvospeed" ... "arvobraking" a ride reads.
    static void storeBaseValues(engine::Store& prefs, const garagerules::BaseValues& base);
    // Bike 0 is owned by its template's flag, every other bike by "unlocked" + N.
    static bool owned(const engine::Store& prefs, int bike, int templateUnlocked);
};

} // namespace game
