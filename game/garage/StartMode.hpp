#pragma once
// A mode button of the garage: stores what its ride reads first, puts up the loading indicator
// and loads the ride's scene. The fields come from the mode table the `--mode` option reads too.
#include "engine/scene/Component.hpp"
#include "engine/store/Store.hpp"

namespace game {

// What a mode's start stores: "maa", "mopo" (the mode's own bike, else `bike` when 0 or more)
// and "dailyevent", each only when the mode names one. The garage and `--mode` both use it.
inline void storeModeStart(engine::Store& p, int maa, int mopo, int dailyevent, long bike) {
    if (maa >= 0) p.setInt("maa", maa);
    if (mopo >= 0) p.setInt("mopo", mopo);
    else if (bike >= 0) p.setInt("mopo", static_cast<int>(bike));
    if (dailyevent >= 0) p.setInt("dailyevent", dailyevent);
}

class StartMode : public engine::Behaviour {
public:
    int ridescene = -1;
    int maa = -1;
    int mopo = -1;
    int dailyevent = -1;
    // A bicycle ride takes no motorbike: the bike on show is not stored for it.
    bool bicycle = false;

    void click();
    const engine::MessageTable* messages() const override;
};

} // namespace game
