#pragma once
// The paint shop on "savepaintbutton": six areas of the bike on show, each mixed with three
// sliders, given the stock finish or a special paint; the colours are stored per bike. It also
// runs the first-run set-up of the progress store when it starts.
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"
#include "game/progress/BikePaint.hpp"

namespace game {

class sliderpaintchange : public engine::Behaviour {
public:
    int moponumero = 0;
    int partnumber = 0; // 0 chassis, 1 front rim, 2 rear rim, 3 body, 4 seat, 5 cage
    float color1 = 0, color2 = 0, color3 = 0;
    float storedchassis1 = 0, storedchassis2 = 0, storedchassis3 = 0;
    float storedrim11 = 0, storedrim12 = 0, storedrim13 = 0;
    float storedrim21 = 0, storedrim22 = 0, storedrim23 = 0;
    float storedbody1 = 0, storedbody2 = 0, storedbody3 = 0;
    float storedseat1 = 0, storedseat2 = 0, storedseat3 = 0;
    float storedcage1 = 0, storedcage2 = 0, storedcage3 = 0;
    // The bike on show's own materials of the six areas, found when it is shown.
    engine::MaterialPtr chassismaterial, vanne1material, vanne2material, bodymaterial, seatmaterial, cagematerial;
    // Paint number n is entry n - 1; set by the scene.
    std::vector<engine::MaterialPtr> specialpaints;
    int specialpaint = 0;

    void start() override;

    void ischassis();
    void isrim1();
    void isrim2();
    void isbody();
    void isseat();
    void iscage();
    void updatecolor();
    void ispaint0();
    void ispaint1(int painttii);
    void savecolor();
    void loadmopedcolors();
    // The routine's body: the stored special paints go on the bike on show.
    void lataavarit();

    const engine::MessageTable* messages() const override;

private:
    paint::BikeAreas areas_;
    float* stored(int area);
    void bindBike();
    void tint(const char* white, std::initializer_list<const char*> grey);
    void showBodyPanel(bool body);
    void cameraChild(bool on);
    void showArea();
};

} // namespace game
