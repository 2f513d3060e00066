#pragma once
// Where everything of the controls panel is, in reference pixels (1280x720, from the centre,
// y up), as GarageLayout.hpp does for the rest of the garage.
#include "content/garage/GarageLayout.hpp"

namespace content::garage {

struct ControlsLayout {
    // The button in the settings dialog that opens the panel.
    Place opener{{0, -40}, {340, 50}};
    // The panel fills the screen under the top bar.
    Place panel{{0, -30}, {1280, 660}};
    // Two columns of eight actions: a label, the key and the pad button.
    float columnX[2] = {-315, 315};
    float headerY = 236, firstRowY = 190, rowStep = 50;
    int rowsPerColumn = 8;
    Place label{{-200, 0}, {190, 42}};
    Place key{{5, 0}, {190, 42}};
    Place pad{{205, 0}, {190, 42}};
    // Under the table: the clash or the "press a key" line, then the settings and the way out.
    Place notice{{0, -220}, {1200, 36}};
    Place palette{{-415, -285}, {390, 52}};
    Place textScale{{-30, -285}, {250, 52}};
    Place reset{{235, -285}, {250, 52}};
    Place back{{490, -285}, {170, 52}};
};

inline const ControlsLayout kControls;

} // namespace content::garage
