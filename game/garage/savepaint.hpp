#pragma once
// The older priced colour picker: eleven colours for the body, the rims and the chassis, each
// priced by the bike's class, bought together with one button. The colours are the materials of
// `paintcolors` on "paintcolors"; a choice shows on the bike on show at once, and only a purchase
// keeps it.
//
// A bought colour is also written as the area's three paint channels, so the turntable and the
// ride (which paint from the channels) show what was paid for; the colour numbers are stored as
// well ("<N>bodycolor", "<N>rimcolor", "<N>chassiscolor").
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class paintcolors : public engine::Behaviour {
public:
    // Colour k (1 to 11) is entry k - 1.
    std::vector<engine::MaterialPtr> rimcolors;
    engine::MaterialPtr tire, disk, reff, defaultmusta;
};

// The price of colour `k` on bike `n`; 0 for a number above 11 (no change).
int colourPrice(int k, int n);

class savepaint : public engine::Behaviour {
public:
    int hinta = 0, hinta2 = 0, hinta3 = 0; // body, rims, chassis
    int savedbody = 0, savedrim = 0, savedchassis = 0;

    void paint1(int k);
    void paint2(int k);
    void paint3(int k);
    void loadmopo();
    void clear();
    void savepainttomopo();
    const engine::MessageTable* messages() const override;

private:
    void showTotal();
    int bike() const;
};

// A colour button: `isrim` 0 body, 1 rims, 2 chassis; `colornumber` 1 to 11, 12 for no change.
class selectpaint : public engine::Behaviour {
public:
    int isrim = 0;
    int colornumber = 1;
    void select();
    const engine::MessageTable* messages() const override;
};

// The lock over the dearer colours: gone once "unlockedcolors" is 1.
class lockedcolor : public engine::Behaviour {
public:
    static constexpr int Price = 20000;
    void start() override;
    void buymee();
    const engine::MessageTable* messages() const override;
};

} // namespace game
