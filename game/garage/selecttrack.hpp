#pragma once
// The level choosers of the level window: the level series buttons, the drift and lava
// choosers with their arrows, the challenge buttons and the online track toggles. Each writes
// the level number "maa" the next ride reads.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

// A level button of the series; child 0 is its number.
class selecttrack : public engine::Behaviour {
public:
    int maanumero = 1;
    int unlocked = 0;
    int prize = 10000;
    int coinsis = 0;
    // Clickable once "maxlevel" reaches it; never locks a button.
    void check();
    // Stores "maa" and brings up the bike choice the ride starts from.
    void click();
    const engine::MessageTable* messages() const override;
};

// The online race track toggles: "levua" 0 to 2.
class leveltoggle : public engine::Behaviour {
public:
    int selectedlevel = 0;
    void start() override;
    void setlevel(int levua);
    const engine::MessageTable* messages() const override;
};

// The drift and the lava chooser share their steps; child 0 is the minus arrow, child 1 the plus.
class LevelChooser : public engine::Behaviour {
public:
    int selectedlevel = 1;
    int maxlevel = 1;
    // The scene a chosen level rides in when its ride is not the ride scene's (-1: the ride
    // scene the level number belongs to).
    int ridescene = -1;

    void start() override;
    void click();
    void minuslevel();
    void pluslevel();
    const engine::MessageTable* messages() const override;

protected:
    struct Rules {
        const char* maxKey;
        int offset;
        int readFrom, readTo;
        int highest;
        const char* caption;
    };
    virtual const Rules& rules() const = 0;

private:
    void caption();
    void arrows(bool plusOpen);
};

class selectdriftlevel : public LevelChooser {
protected:
    const Rules& rules() const override;
};

class selectlavalevel : public LevelChooser {
protected:
    const Rules& rules() const override;
};

// A challenge start button.
class startchallenge : public engine::Behaviour {
public:
    int challengenumber = 1;
    int islocked = 1;
    float myrecord = 999;
    int targettimetogold = 10;
    int islava = 0;
    // The scene the challenge rides in; the challenges' own scene comes with them.
    int ridescene = 1;
    // A locked challenge opens once level `unlocklevel` is finished ("maxlevel" above it); 0
    // keeps the lock set on the button. Open, its label reads `opentext`; while locked the text
    // object `note` says how to open it.
    int unlocklevel = 0;
    std::string opentext, note;
    void start() override;
    void click();
    const engine::MessageTable* messages() const override;
};

} // namespace game
