#include <gtest/gtest.h>

#include "engine/store/Store.hpp"
#include "game/progress/BikeBuild.hpp"

using namespace game::bikebuild;

namespace {

BaseValues bikeSeven() { return {125, 60, 55, 50, 80, 50, 80, 30}; }

} // namespace

// A build nobody touched (stock parts, tuning amounts of 1 or never stored, level 1 everywhere)
// comes to the base values, so a fresh profile rides as the bike's table says.
TEST(BikeBuild, AnUntouchedBuildIsItsBaseValues) {
    for (BaseValues b : {BaseValues{}, bikeSeven(), BaseValues{0, 0, 0, 0, 0, 0, 0, 0},
                         BaseValues{275, 130, 35, 40, 85, 75, 80, 30}}) {
        for (Tuning t : {Tuning{1, 1, 1, 1}, Tuning{0, 0, 0, 0}}) {
            Build build;
            build.base = b;
            build.tuning = t;
            const Totals x = totals(build);
            EXPECT_EQ(x.speed, b.speed);
            EXPECT_EQ(x.acc, b.acc);
            EXPECT_EQ(x.wheelie, b.wheelie);
            EXPECT_EQ(x.endo, b.endo);
            EXPECT_EQ(x.grip, b.grip);
            EXPECT_EQ(x.turning, b.turning);
            EXPECT_EQ(x.stability, b.stability);
            EXPECT_EQ(x.braking, b.braking);
            EXPECT_EQ(topSpeedKmh(build), b.speed);
        }
    }
}

// Each upgrade raises the figures it names, a little per level, and leaves the others alone.
TEST(BikeBuild, UpgradeLevelsRaiseTheirOwnFigures) {
    struct Case {
        const char* row;
        int Upgrades::*level;
        bool speed, acc, endo, stability;
    };
    const Case cases[] = {{"motor", &Upgrades::motor, true, true, false, false},
                          {"revs", &Upgrades::rpm, false, true, false, false},
                          {"suspension", &Upgrades::suspension, false, false, true, true},
                          {"turbo", &Upgrades::turbo, true, false, false, false}};
    Build stock;
    stock.base = bikeSeven();
    const Totals s = totals(stock);
    for (const Case& c : cases) {
        Totals last = s;
        for (int level = 2; level <= 10; ++level) {
            Build b = stock;
            b.upgrades.*c.level = level;
            const Totals t = totals(b);
            auto check = [&](int now, int before, int base, bool raises, const char* what) {
                if (!raises) EXPECT_EQ(now, base) << c.row << " " << level << " " << what;
                else EXPECT_GE(now, before) << c.row << " " << level << " " << what;
            };
            check(t.speed, last.speed, s.speed, c.speed, "speed");
            check(t.acc, last.acc, s.acc, c.acc, "acc");
            check(t.endo, last.endo, s.endo, c.endo, "endo");
            check(t.stability, last.stability, s.stability, c.stability, "stability");
            EXPECT_EQ(t.wheelie, s.wheelie);
            EXPECT_EQ(t.grip, s.grip);
            last = t;
        }
        // Ten levels make the bike quicker, not another bike.
        if (c.speed) {
            EXPECT_GT(last.speed, s.speed) << c.row;
            EXPECT_LE(last.speed, s.speed * 1.15) << c.row;
        }
        if (c.acc) {
            EXPECT_GT(last.acc, s.acc) << c.row;
            EXPECT_LE(last.acc, s.acc * 1.3) << c.row;
        }
    }
    // Levels the store cannot hold count as the nearest it can.
    Build wild = stock;
    wild.upgrades = {0, -4, 99, 10};
    Build sane = stock;
    sane.upgrades = {1, 1, 10, 10};
    EXPECT_EQ(totals(wild).speed, totals(sane).speed);
    EXPECT_EQ(totals(wild).endo, totals(sane).endo);
}

// The store's keys of one bike make its build; other bikes' keys do not enter it, and a bike
// past the garage's own (the test drive's) rides what was stored for it.
TEST(BikeBuild, TheRideReadsTheBuildOfItsOwnBike) {
    auto p = engine::makeMemoryStore();
    p->setInt("arvospeed", 125);
    p->setInt("arvoacc", 60);
    p->setInt("arvowheelie", 55);
    p->setInt("arvoendo", 50);
    p->setInt("arvogrip", 80);
    RideValues plain = rideValues(*p, 7);
    EXPECT_EQ(plain.speed, 125);
    EXPECT_EQ(plain.acc, 60);
    EXPECT_EQ(plain.wheelie, 55);
    EXPECT_EQ(plain.endo, 50);
    EXPECT_EQ(plain.grip, 80);

    p->setInt("mopo7motor", 3);
    p->setInt("7parts3", 2); // the exhaust, 2 acceleration an option
    p->setFloat("7wheelamount", 1.2f);
    p->setInt("mopo8turbo", 10);
    p->setInt("8parts4", 5);
    Build expected;
    expected.base = {125, 60, 55, 50, 80, 0, 80, 30};
    expected.parts[2] = 2;
    expected.tuning.wheel = 1.2f;
    expected.upgrades.motor = 3;
    const Totals t = totals(expected);
    const RideValues built = rideValues(*p, 7);
    EXPECT_EQ(built.speed, t.speed);
    EXPECT_EQ(built.acc, t.acc);
    EXPECT_EQ(built.grip, t.grip);
    EXPECT_EQ(built.speed, topSpeedKmh(*p, 7, expected.base));
    // 125 x 1.2 (gearing) = 150, + 2 % for two motor levels = 153.
    EXPECT_EQ(built.speed, 153);
    EXPECT_LT(built.acc, plain.acc) << "tall gearing costs more acceleration than the motor gives";

    for (const char* k : {"mopo17motor", "mopo17turbo"}) p->setInt(k, 10);
    p->setFloat("17wheelamount", 1.2f);
    const RideValues testDrive = rideValues(*p, 17);
    EXPECT_EQ(testDrive.speed, 125);
    EXPECT_EQ(testDrive.acc, 60);
    EXPECT_EQ(topSpeedKmh(*p, 17, expected.base), 125);
}
