/*
 * Builds the scene objects that make a ride's sounds and hands each one its synthesised clips. The
 * shared player, the turbo and the fire player are objects created on the scene itself, while both
 * engine builders hang their sources as children on the bike object they are given. Those two
 * return a record of the engine and gear sources, through which the caller reaches them
 * afterwards. Loops that depend on the ride start at volume zero, so the code that drives them
 * only has to change levels.
 */
#include "content/sounds/SoundPlayers.hpp"

#include <future>
#include <iterator>
#include <system_error>
#include <vector>

#include "content/sounds/RideClips.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeNoises.hpp"
#include "game/bike/sound1.hpp"
#include "game/bike/sound5.hpp"
#include "game/bike/turbosound.hpp"

namespace content {

using engine::AudioSource;
using engine::SceneObject;

SceneObject* buildSoundPlayer(engine::Scene& scene) {
    SceneObject* o = scene.createObject("sound1");
    auto* source = o->addComponent<AudioSource>();
    auto* p = o->addComponent<game::sound1>();
    // Twenty clips, each worked out alone: the first ride of a process makes them side by side
    // instead of one after the other (later rides find them made).
    struct Wanted {
        engine::ClipPtr* into;
        // A plain function pointer, so the lambdas in the table must capture nothing. Each
        // function may run on its own thread beside the others, four `fanfare` calls included, so
        // it must not touch the scene or the components.
        engine::ClipPtr (*make)();
    };
    const Wanted wanted[] = {
        {&source->clip, sounds::kumenpoltto}, // the source's own clip: the burnout squeal `soitakumenpoltto` loops
        {&p->record, [] { return sounds::fanfare(1); }},
        {&p->record2, [] { return sounds::fanfare(2); }},
        {&p->record3, [] { return sounds::fanfare(3); }},
        {&p->record4, [] { return sounds::fanfare(4); }},
        {&p->blowoff, sounds::blowoff},
        {&p->rengasalas, sounds::rengasalas},
        {&p->moottoriminus, sounds::moottoriminus},
        {&p->cash, sounds::cash},
        {&p->licenceplate, sounds::licenceplate},
        {&p->licenceplate2, sounds::licenceplate2},
        {&p->explosion, sounds::explosion},
        {&p->tail, sounds::tail},
        {&p->puu, sounds::puu},
        {&p->spray, sounds::spray},
        {&p->buttonpush, sounds::buttonpush},
        {&p->kissa1, [] { return sounds::kissa(1); }},
        {&p->kissa2, [] { return sounds::kissa(2); }},
        {&p->possu1, [] { return sounds::possu(1); }},
        {&p->possu2, [] { return sounds::possu(2); }},
    };
    std::vector<std::future<engine::ClipPtr>> making;
    making.reserve(std::size(wanted));
    for (const Wanted& w : wanted) {
        try {
            making.push_back(std::async(std::launch::async, w.make));
        } catch (const std::system_error&) {
            // No thread to be had: this one is made here and now.
            std::promise<engine::ClipPtr> now;
            // The clip is stored in a future that is already complete, which keeps `making` in
            // step with `wanted`: entry 5 of one still belongs to entry 5 of the other.
            now.set_value(w.make());
            making.push_back(now.get_future());
        }
    }
    // Only the calling thread writes the component fields. Each `get` waits for its clip and
    // rethrows whatever its maker threw, so a normal return means that every maker has finished.
    for (std::size_t i = 0; i < making.size(); ++i) *wanted[i].into = making[i].get();
    return o;
}

SceneObject* buildTurboSound(engine::Scene& scene) {
    SceneObject* o = scene.createObject("sound4");
    o->addComponent<AudioSource>()->configure(sounds::turboWhistle(), {.loop = true, .volume = 0.2f});
    o->addComponent<game::turbosound>();
    return o;
}

SceneObject* buildFirePlayer(engine::Scene& scene, std::string name) {
    SceneObject* o = scene.createObject(std::move(name));
    o->addComponent<AudioSource>();
    // The clip goes to the `sound5` component and not to the audio source, which is left
    // unconfigured here.
    o->addComponent<game::sound5>()->fire = sounds::fire();
    return o;
}

game::BikeSounds buildEngineSounds(SceneObject& bikeObject, int bike) {
    sounds::EngineLayers clips = sounds::engineLayers(bike);
    engine::Scene& scene = bikeObject.scene();
    auto layer = [&](const char* name, const engine::ClipPtr& clip) {
        auto* s = scene.createObject(name, &bikeObject)
                      ->addComponent<AudioSource>()
                      ->configure(clip, {.loop = true, .volume = 0});
        // All three loops are started here, at volume zero, rather than through `playOnStart`.
        s->play();
        return s;
    };
    game::BikeSounds out;
    out.IdleEngine = layer("Idle", clips.idle);
    out.LowEngine = layer("Low", clips.low);
    out.HighEngine = layer("High", clips.high);
    out.switchGear = scene.createObject("Gear", &bikeObject)->addComponent<AudioSource>()->configure(clips.gear);
    return out;
}

game::BikeSounds buildBikeSounds(SceneObject& bikeObject, const engine::synth::EngineTone& note) {
    engine::Scene& scene = bikeObject.scene();
    const engine::AudioPlayOptions onBike{.spatialBlend = 1, .minDistance = kBikeHearing};
    auto source = [&](const char* name, engine::ClipPtr clip, engine::AudioPlayOptions o) {
        // Placement is overwritten last, so the options passed in cannot give one of the bike's
        // sources a different blend or distance.
        o.spatialBlend = onBike.spatialBlend;
        o.minDistance = onBike.minDistance;
        return scene.createObject(name, &bikeObject)->addComponent<AudioSource>()->configure(std::move(clip), o);
    };
    sounds::EngineTakes takes = sounds::engineTakes(note);
    game::BikeSounds out;
    out.IdleEngine = source("Idle", takes.idle, {.loop = true, .volume = 1, .playOnStart = true});
    out.LowEngine = source("Low", takes.offLow, {.loop = true, .volume = 0, .playOnStart = true});
    // The source holds both takes of one throttle side: `offLow` as its clip and `offHigh` to fade
    // towards.
    out.LowEngine->crossfadeClip = takes.offHigh;
    out.HighEngine = source("High", takes.onLow, {.loop = true, .volume = 0, .playOnStart = true});
    out.HighEngine->crossfadeClip = takes.onHigh;

    engine::synth::NoiseBurst clunk;
    clunk.seconds = 0.12f;
    clunk.decay = 0.04f;
    clunk.lowPass = 0.3f;
    clunk.volume = 0.6f;
    // Derived from the note's seed, so a bike keeps its own clunk and crunch: seed 7 gives 107
    // here and 207 below.
    clunk.seed = note.seed + 100;
    out.switchGear = source("gear", engine::synth::noiseBurst(clunk), {});

    // The ride turns this one up once the bike is live.
    engine::synth::NoiseBurst crunch;
    crunch.seconds = 0.8f;
    crunch.decay = 0.35f;
    crunch.lowPass = 0.15f;
    crunch.seed = note.seed + 200;
    // The returned source is not kept in `out`, so the child's name matters to whoever looks it
    // up.
    source("LowCrashSound", engine::synth::noiseBurst(crunch), {.volume = 0});

    // A run nobody hears gets none of these: no objects, no steps, the same ride as before.
    if (!engine::synth::silent()) {
        auto* noises = bikeObject.addComponent<game::BikeNoises>();
        noises->squeal = source("Squeal", sounds::tyreSqueal(), {.loop = true, .volume = 0, .playOnStart = true});
        noises->wind = source("Wind", sounds::wind(), {.loop = true, .volume = 0, .playOnStart = true});
        // This source starts without a clip; the landing sound is handed to `BikeNoises`
        // separately.
        noises->thud = source("Thud", nullptr, {});
        noises->landing = sounds::landingThud();
    }
    return out;
}

} // namespace content
