#pragma once
// The small props of the ride scenes: a plate that tilts once, spinning wheels and turbines,
// blinking flares and icons, timed clean-up, the coin effect timer, scenes of animals or cars
// dropped in by a switch, the minimap, one-time hints and the level switches.
#include <memory>
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"
#include "game/world/templatepool.hpp"

namespace engine {
struct Image;
}

namespace game {

// Tilts 1 degree a physics step about its own X until it stands at `loppukulma`.
class ridiglaatta : public engine::Behaviour {
public:
    int liikkunut = 0;
    int liikkuu = 0;
    float loppukulma = 10;

    void fixedUpdate() override;
    void kaantyy();
    const engine::MessageTable* messages() const override;
};

class pyorii : public engine::Behaviour {
public:
    int suunta = 0;
    // Ours: above 0, a turn about the vertical axis at this rate by real time (the garage's
    // turntable) instead of a fixed turn each frame.
    float degreesPerSecond = 0;
    void update() override;
};

class pyoriirengas : public engine::Behaviour {
public:
    void update() override;
};

class testirotatee : public engine::Behaviour {
public:
    void fixedUpdate() override;
};

class animhiastaja : public engine::Behaviour {
public:
    void start() override;
};

// `explosion` and `poistaja` remove their object after 200 physics steps.
class explosion : public engine::Behaviour {
public:
    float mytimer = 0;
    void fixedUpdate() override;
};

class poistaja : public engine::Behaviour, public Reusable {
public:
    int mytime = 0;
    void fixedUpdate() override;
    void reuse() override { mytime = 0; }
};

// Blinks: the mesh renderer goes on or off every 21st physics step.
class flarekoodi : public engine::Behaviour {
public:
    float mytime = 0;
    float paalla = 1;
    void fixedUpdate() override;
};

class cointimer : public engine::Behaviour {
public:
    int playing = 0;
    float timer = 0;
    void fixedUpdate() override;
    void startt();
    const engine::MessageTable* messages() const override;
};

// Drop a whole template in once: the pigs at "pigplace" or the cars at "carplace".
class sikalaan : public engine::Behaviour {
public:
    int hitted = 0;
    std::string pigsss;
    void hitnow();
    const engine::MessageTable* messages() const override;

protected:
    void dropIn(const std::string& path, const char* place, const char* name);
};

class tunneliin : public sikalaan {
public:
    std::string autot;
    void hitnow();
    const engine::MessageTable* messages() const override;
};

class minimap : public engine::Behaviour {
public:
    float minimapx = 0, minimapy = 0, minimapx2 = 0, minimapy2 = 0;
    int ready = 0;
    float multiplier = 10, plusminus = 10, plusminus2 = 10;

    void start() override;
    void check();
    const engine::MessageTable* messages() const override;

private:
    engine::Routine wait();
    // Looked up by name once and again only when gone: check runs every frame.
    engine::SceneObject* named(engine::Ref<engine::SceneObject>& ref, const char* name);
    engine::Ref<engine::SceneObject> rider_, arrow_, finish_, mark_;
};

class imagechange : public engine::Behaviour {
public:
    std::shared_ptr<engine::Image> kuva1, kuva2, kuva3, kuva4;
    float mytime = 0;
    int laskurr = 10;
    void fixedUpdate() override;
};

// A hint shown until it is clicked once, ever.
class move : public engine::Behaviour {
public:
    int showed = 0;
    void start() override;
    void clickme();
    const engine::MessageTable* messages() const override;
};

// Shows the town (child 0) on the free ride in the city, "maa" 0 or less.
class townmaster : public engine::Behaviour {
public:
    void start() override;
};

// Freezes the scene it stands in.
class stopall : public engine::Behaviour {
public:
    void start() override;
};

} // namespace game
