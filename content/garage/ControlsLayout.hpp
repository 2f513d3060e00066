#pragma once
// Where everything of the controls panel is, in reference pixels (1280x720, from the centre,
// y up), as GarageLayout.hpp does for the rest of the garage.
#include "content/garage/GarageLayout.hpp"

namespace content::garage {

struct ControlsLayout {
    // The button in the settings dialog that opens the panel.
    Place opener{{155, -120}, {300, 52}}; // the settings panel's last row, beside "Share usage data"
    // The panel fills the screen; opening puts its centre on the screen's, and the top bar
    // stays drawn over its upper edge.
    Place panel{{0, 0}, {1280, 640}};
    Place title{{0, 262}, {600, 44}};
    // Which page the table shows: the motorbike's actions or the bicycle's.
    Place page{{-470, 262}, {260, 44}};
    // Across from it: the on-screen buttons' switch (auto, on, off).
    Place touch{{470, 262}, {260, 44}};
    // Two columns of up to nine actions: a label, the key and the pad button.
    float columnX[2] = {-315, 315};
    float headerY = 218, firstRowY = 172, rowStep = 44;
    int rowsPerColumn = 9;
    Place label{{-200, 0}, {190, 42}};
    Place key{{5, 0}, {190, 42}};
    Place pad{{205, 0}, {190, 42}};
    // Under the table: the clash or the "press a key" line, then the settings and the way out.
    Place notice{{0, -222}, {1200, 36}};
    Place palette{{-415, -272}, {390, 52}};
    Place textScale{{-30, -272}, {250, 52}};
    Place reset{{235, -272}, {250, 52}};
    Place back{{490, -272}, {170, 52}};
};

inline const ControlsLayout kControls;

} // namespace content::garage
