#pragma once
// The in-ride menu buttons that restart the ride (or go on to the next level) and go back to
// the garage, and the gas counter of the refill window.
#include "engine/core/Vector.hpp"
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class restart : public engine::Behaviour {
public:
    int howmany = 0;
    int maxnumber = 10;
    engine::Vector3 gasposition;
    int isoldnow = 0;
    std::string onlineLobby = "lobby"; // the scene a race's garage button returns to, by name

    void restart2();
    void togaragee();
    void showmenu();
    void closemenua();
    void plusone();
    void minusone();
    void fill5();
    void isold();
    void removeall();
    const engine::MessageTable* messages() const override;

    // The ride scene a restart loads for this level number.
    static int sceneForLevel(int maa);

private:
    engine::Routine toLobbyAfter(float seconds);
};

class gamemenu : public engine::Behaviour {
public:
    int gears = 0;
    int isnewplayer = 0;

    void togaragee();
    void changegears();
    void lobbystapois();
    const engine::MessageTable* messages() const override;

    // The scene the gear switch loads, or -1 for none.
    static int sceneForGearChange(int maa);
};

} // namespace game
