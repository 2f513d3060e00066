#pragma once
// Variant pickers: each shows one child chosen at random. Parked cars (`randomautot`, three
// children) and street clutter (`randomjutut`, six) show only on the graphics settings 1 and 3
// of "shadow" and nothing on Low; a parked motorbike (`randommotor`) always shows.
// `cityparent` shows a city block and hides it once the bike is more than 1000 away.
#include "engine/scene/Component.hpp"

namespace game {

class randomautot : public engine::Behaviour {
public:
    int random = 0;

    void start() override;
    void checknow();

    const engine::MessageTable* messages() const override;

    // Whether the graphics setting shows the parked variants.
    static bool showsVariants(int shadow) { return shadow == 1 || shadow == 3; }

protected:
    virtual int variants() const { return 3; }
    void pick();
};

class randomjutut : public randomautot {
protected:
    int variants() const override { return 6; }
};

class randommotor : public engine::Behaviour {
public:
    int random = 0;
    void start() override;
};

class cityparent : public engine::Behaviour {
public:
    void activenow();
    void checkifgo();

    const engine::MessageTable* messages() const override;
};

} // namespace game
