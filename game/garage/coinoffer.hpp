#pragma once
// The offers of the garage: a gas refill for coins (coinoffer), the social-page gift
// (facebutton), the maker's web site (offer2), a dismissable reward panel (rewardd) and the
// expert-mode switch (expertmodee).
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class coinoffer : public engine::Behaviour {
public:
    int prize = 10000;
    int coins = 0;

    void open();
    void close();
    void openshop();
    void buygas();
    const engine::MessageTable* messages() const override;
};

class facebutton : public engine::Behaviour {
public:
    int coins = 0;
    bool paid = false;
    // Without a social page to visit the button hides itself.
    void start() override;
    // Pays once the link was handed to the desktop's opener.
    void buyy();
    const engine::MessageTable* messages() const override;
};

class offer2 : public engine::Behaviour {
public:
    // Without a web site to open the panel hides itself.
    void start() override;
    void buyy();
    void deletee();
    const engine::MessageTable* messages() const override;
};

class rewardd : public engine::Behaviour {
public:
    void click();
    void killme();
    const engine::MessageTable* messages() const override;
};

class expertmodee : public engine::Behaviour {
public:
    int paalla = 0;
    int ready = 0;

    void start() override;
    void click();
    const engine::MessageTable* messages() const override;
};

} // namespace game
