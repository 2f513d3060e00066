// The result check's texts and ranking, the room names and the start sequencer.
#include <gtest/gtest.h>

#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/race/RaceResults.hpp"
#include "game/race/gamelogic.hpp"

using namespace game::race;

// The end window names the own result: a win, a place among the finishers, or no finish.
TEST(RaceResults, TheEndWindowSaysThePlaceAndThePoints) {
    struct Row {
        std::vector<RaceRow> riders;
        const char* own;
        const char* title;
        const char* figures;
    };
    const Row rows[] = {
        {{{"Ann", -75'500}, {"Bo", -80'250}},
         "Ann",
         "You won!",
         "Place: 1 of 2 finishers\nRating points: +50\nCoins: +1000"},
        {{{"Ann", -75'500}, {"Bo", -80'250}}, "Bo", "2nd place", "Place: 2 of 2 finishers\nRating points: +20"},
        {{{"A", -1000}, {"B", -2000}, {"C", -3000}, {"D", -4000}},
         "D",
         "4th place",
         "Place: 4 of 4 finishers\nRating points: +0"},
        {{{"A", -1000}, {"B", -1000}}, "B", "1st place", "Place: 1 of 2 finishers\nRating points: +20"},
        {{{"Ann", -75'500}, {"Bo", 0}}, "Bo", "Race over", "Not finished\nRating points: +0"},
        {{{"Ann", -75'500}},
         "Ann",
         "1st place",
         "Place: 1 of 1 finisher\nRating points: +0\nRidden alone: no points or coins"},
    };
    for (const Row& r : rows) {
        RaceOutcome o = resultCheck(r.riders, r.own);
        EXPECT_EQ(endTitle(o), r.title) << r.own;
        EXPECT_EQ(endFigures(o, o.won ? 1000 : 0), r.figures) << r.own;
    }
}

TEST(RaceResults, TheListTheSlotsAndThePoints) {
    // Two riders who both finish: +50 and the win for the first, +20 for the second.
    auto first = resultCheck({{"Ann", -75'500}, {"Bo", -80'250}}, "Ann");
    EXPECT_EQ(first.menutext, "Ann: 75,500\n\nBo: 80,250\n\n");
    EXPECT_EQ(first.munnumero, 0);
    EXPECT_EQ(first.points, 50);
    EXPECT_TRUE(first.won);
    EXPECT_EQ(first.aikaa[2], -999'999);
    EXPECT_EQ(first.aikaa[3], -999'999);
    auto second = resultCheck({{"Ann", -75'500}, {"Bo", -80'250}}, "Bo");
    EXPECT_EQ(second.points, 20);
    EXPECT_FALSE(second.won);

    // A rider still out is listed with "-" and ranks behind every finisher.
    auto out = resultCheck({{"Ann", 0}, {"Bo", -80'250}, {"Cy", -90'000}}, "Bo");
    EXPECT_EQ(out.menutext, "Ann: -\n\nBo: 80,250\n\nCy: 90,000\n\n");
    EXPECT_EQ(out.aikaa[0], -999'999);
    EXPECT_TRUE(out.won);

    // Third of four gains nothing; a tie is not beaten.
    EXPECT_EQ(resultCheck({{"A", -1000}, {"B", -2000}, {"C", -3000}, {"D", -4000}}, "C").points, 0);
    auto tie = resultCheck({{"A", -1000}, {"B", -1000}}, "A");
    EXPECT_EQ(tie.points, 20);
    EXPECT_FALSE(tie.won);

    // The own slot is the last position with the local name, unless the room says which it is.
    EXPECT_EQ(resultCheck({{"noname5", -1000}, {"noname5", -2000}}, "noname5").munnumero, 1);
    auto byPlace = resultCheck({{"noname5", -1000}, {"noname5", -2000}}, "noname5", 0);
    EXPECT_EQ(byPlace.munnumero, 0);
    EXPECT_TRUE(byPlace.won);

    // Nobody else started: first, and nothing won, even with a rider who came in later listed.
    for (int started : {0, 1}) {
        auto alone = resultCheck({{"Ann", -75'500}, {"Bo", -80'250}}, "Ann", 0, started);
        EXPECT_FALSE(alone.won);
        EXPECT_EQ(alone.points, 0);
        EXPECT_EQ(alone.place, 1);
    }
    EXPECT_TRUE(resultCheck({{"Ann", -75'500}, {"Bo", -80'250}}, "Ann", 0, 2).won);

    // Chat shows in the name.
    EXPECT_EQ(scoreLines({{"Ann(hi)", -61'000}}), "Ann(hi): 61,000\n\n");
}

TEST(RaceResults, RoomNamesAndTracks) {
    EXPECT_EQ(roomNameFor("Sunday", 1, 4242), "x1t-Sunday");
    EXPECT_EQ(roomNameFor("Sunday", 3, 4242), "x3t-Sunday");
    EXPECT_EQ(roomNameFor("Sunday", 0, 4242), "Sunday");
    EXPECT_EQ(roomNameFor("", 2, 4242), "Room 4242");
    EXPECT_EQ(roomListEntry("x2t-Sunday", 3, 4), "Sunday 3 / 4");
    EXPECT_EQ(raceSceneFor(0), 6);
    EXPECT_EQ(raceSceneFor(2), 8);
    EXPECT_EQ(raceSceneFor(3), -1);
}

TEST(RaceStart, ReadySetGoAndTheReleaseWindow) {
    engine::Runtime rt;
    engine::Scene& s = rt.scene();
    auto* g = s.createObject("gamelogic")->addComponent<game::gamelogic>();
    g->textt = s.createObject("t")->addComponent<engine::Text>();
    g->starttii();
    struct Mark {
        int step;
        const char* text;
        int soi;
    };
    // Step n ends with mytimer = n * 0.02: "Ready" at 2 s, "Set" past 4, "Go!" past 6, then
    // released and emptied from 6.5 s.
    const Mark marks[] = {{99, "", 0}, {100, "Ready", 1}, {200, "Set", 2}, {300, "Go!", 3}, {330, "", 3}};
    int done = 0;
    for (auto& m : marks) {
        rt.runFixedSteps(m.step - done);
        done = m.step;
        EXPECT_EQ(g->textt->text, m.text) << m.step;
        EXPECT_EQ(g->soi, m.soi) << m.step;
    }
}
