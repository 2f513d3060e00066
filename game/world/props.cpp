/*
 * Turns, blinks, hides, drops in and removes scene objects, with several timers kept as counts of
 * physics steps instead of seconds. The tilt and the coin effect are armed by a message and
 * carried through by fixedUpdate, while the drop-ins and the map do their work inside the message.
 * One-time state is a field, lost with its object, or a stored preference read back at a later
 * start.
 */
#include "game/world/props.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

namespace {

void showPicture(SceneObject* o, const std::shared_ptr<Image>& picture) {
    if (auto* s = o->getComponent<SpriteRenderer>()) s->sprite = picture;
    if (auto* i = o->getComponent<UiImage>()) i->sprite = picture;
}

} // namespace

// Works once per object: liikkunut stays 1 after the tilt, and a message during the tilt changes
// nothing.
void ridiglaatta::kaantyy() {
    if (liikkunut == 0) liikkuu = 1;
}

void ridiglaatta::fixedUpdate() {
    if (liikkuu != 1) return;
    const float x = transform().localEulerAngles().x;
    // A plate starting just below zero, at 355 say, still counts as short of the end angle and
    // turns up through 0 instead of stopping at once.
    if (x < loppukulma || x > 300) {
        transform().rotate(Vector3{1, 0, 0});
    } else {
        liikkuu = 0;
        liikkunut = 1;
    }
}

const MessageTable* ridiglaatta::messages() const {
    static const MessageTable table = Messages<ridiglaatta>().on("kaantyy", &ridiglaatta::kaantyy).table;
    return &table;
}

void pyorii::update() {
    if (degreesPerSecond > 0) {
        const float sign = suunta == 111 ? 1.0f : -1.0f;
        // Unscaled time keeps this turning while timeScale is 0, and world space keeps the axis
        // vertical when the object itself is tilted.
        transform().rotate(Vector3::up(), sign * degreesPerSecond * time().unscaledDeltaTime(), Space::World);
        return;
    }
    if (suunta == 0) transform().rotate(Vector3{0, 0, -1});
    else if (suunta == 11) transform().rotate(Vector3{15, 0, 0});
    else transform().rotate(Vector3{0, 1, 0});
}

void pyoriirengas::update() { transform().rotate(Vector3{10, 0, 10}); }

void testirotatee::fixedUpdate() { transform().rotate(Vector3{0, 1, 0}); }

void animhiastaja::start() {
    if (auto* a = object().getComponent<Animator>()) a->setStateSpeed("Anim_WindTurbine_Play", 0.2f);
}

void explosion::fixedUpdate() {
    if (++mytimer > 200) scene().destroy(&object());
}

void poistaja::fixedUpdate() {
    if (++mytime > 200) world::remove(scene(), object());
}

void flarekoodi::fixedUpdate() {
    if (++mytime <= 20) return;
    mytime = 0;
    paalla = paalla == 1 ? 0.0f : 1.0f;
    if (auto* r = object().getComponent<MeshRenderer>()) r->enabled = paalla == 1;
}

void cointimer::startt() {
    playing = 1;
    timer = 0;
}

void cointimer::fixedUpdate() {
    if (playing != 1) return;
    if (++timer <= 200) return;
    playing = 0;
    for (const char* n : {"iapcamera2", "coinefektiparent"})
        if (SceneObject* o = scene().findAny(n))
            if (Transform* c = o->transform().getChild(0)) c->object().setActive(false);
}

const MessageTable* cointimer::messages() const {
    static const MessageTable table = Messages<cointimer>().on("startt", &cointimer::startt).table;
    return &table;
}

// The flag is set before the template is made, so a failed make is not tried again. The canvas
// gives the rotation, and the position too when `place` is not found.
void sikalaan::dropIn(const std::string& path, const char* place, const char* name) {
    if (hitted == 1) return;
    hitted = 1;
    SceneObject* canvas = scene().find("Canvas");
    SceneObject* made = world::make(scene(), path, canvas ? canvas->transform().position() : Vector3{},
                                    canvas ? canvas->transform().rotation() : Quaternion{});
    if (!made) return;
    if (SceneObject* spot = scene().find(place)) made->transform().setPosition(spot->transform().position());
    made->name = name;
}

void sikalaan::hitnow() { dropIn(pigsss, "pigplace", "pigs"); }

const MessageTable* sikalaan::messages() const {
    static const MessageTable table = Messages<sikalaan>().on("hitnow", &sikalaan::hitnow).table;
    return &table;
}

void tunneliin::hitnow() { dropIn(autot, "carplace", "cars"); }

// hitnow is not virtual, so this table has to name tunneliin's own; through the inherited table
// the message would drop the pigs.
const MessageTable* tunneliin::messages() const {
    static const MessageTable table = Messages<tunneliin>().on("hitnow", &tunneliin::hitnow).table;
    return &table;
}

void minimap::start() { startRoutine(wait()); }

Routine minimap::wait() {
    co_await WaitSeconds{1.0f};
    ready = 1;
}

SceneObject* minimap::named(Ref<SceneObject>& ref, const char* name) {
    if (!ref) ref.reset(scene().find(name));
    return ref.get();
}

// The map is the world turned a quarter: world -z runs along its x and world x along its y. With
// the defaults, a rider at x 500, z -300 puts the arrow at (300 / 10 - 10, 500 / 10 - 10), which
// is (20, 40).
void minimap::check() {
    SceneObject* rider = named(rider_, "mopo");
    SceneObject* arrow = named(arrow_, "mylocation");
    if (!rider || !arrow) return;
    arrow->transform().setLocalEulerAngles({0, 0, -90 - rider->transform().localEulerAngles().y});
    const Vector3 at = rider->transform().position();
    minimapx = at.x;
    minimapy = -at.z;
    if (SceneObject* finish = named(finish_, "maali")) {
        minimapx2 = finish->transform().position().x;
        minimapy2 = -finish->transform().position().z;
    }
    arrow->transform().setLocalPosition({minimapy / multiplier - plusminus, minimapx / multiplier - plusminus2, 0});
    if (SceneObject* mark = named(mark_, "mylocation2"))
        mark->transform().setLocalPosition(
            {minimapy2 / multiplier - plusminus, minimapx2 / multiplier - plusminus2, 0});
}

const MessageTable* minimap::messages() const {
    static const MessageTable table = Messages<minimap>().on("check", &minimap::check).table;
    return &table;
}

// The largest limit is tested first because a count past it passes the others too. With laskurr
// 10, steps 11 to 20 show kuva2, 21 to 30 kuva4, 31 to 40 kuva3 and 41 to 150 kuva2; step 151
// shows kuva1 and restarts the count.
void imagechange::fixedUpdate() {
    const float t = mytime + 1;
    mytime = t;
    const float L = static_cast<float>(laskurr);
    if (t > 15 * L) {
        showPicture(&object(), kuva1);
        mytime = 0;
    } else if (t > 4 * L) {
        showPicture(&object(), kuva2);
    } else if (t > 3 * L) {
        showPicture(&object(), kuva3);
    } else if (t > 2 * L) {
        showPicture(&object(), kuva4);
    } else if (t > L) {
        showPicture(&object(), kuva2);
    }
}

// The stored key is shared, so a click on one `move` object also hides the others at their next
// start.
void move::start() {
    if (prefs().getInt("showed") == 1) transform().setLocalPosition({9999, 9999, 0});
}

void move::clickme() {
    transform().setLocalPosition({9999, 9999, 0});
    showed = 1;
    prefs().setInt("showed", 1);
}

const MessageTable* move::messages() const {
    static const MessageTable table = Messages<move>().on("clickme", &move::clickme).table;
    return &table;
}

// Only switches the child on; for a higher `maa` it stays as the scene has it.
void townmaster::start() {
    if (prefs().getInt("maa") <= 0)
        if (Transform* c = transform().getChild(0)) c->object().setActive(true);
}

void stopall::start() { time().timeScale = 0; }

} // namespace game
