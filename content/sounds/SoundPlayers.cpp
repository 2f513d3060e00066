#include "content/sounds/SoundPlayers.hpp"

#include "content/sounds/RideClips.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/sound1.hpp"
#include "game/bike/sound5.hpp"
#include "game/bike/turbosound.hpp"

namespace content {

using engine::AudioSource;
using engine::SceneObject;

SceneObject* buildSoundPlayer(engine::Scene& scene) {
    SceneObject* o = scene.createObject("sound1");
    auto* source = o->addComponent<AudioSource>();
    // The source's own clip is the burnout squeal that `soitakumenpoltto` loops.
    source->clip = sounds::kumenpoltto();
    auto* p = o->addComponent<game::sound1>();
    p->record = sounds::fanfare(1);
    p->record2 = sounds::fanfare(2);
    p->record3 = sounds::fanfare(3);
    p->record4 = sounds::fanfare(4);
    p->blowoff = sounds::blowoff();
    p->rengasalas = sounds::rengasalas();
    p->moottoriminus = sounds::moottoriminus();
    p->cash = sounds::cash();
    p->licenceplate = sounds::licenceplate();
    p->licenceplate2 = sounds::licenceplate2();
    p->explosion = sounds::explosion();
    p->tail = sounds::tail();
    p->puu = sounds::puu();
    p->spray = sounds::spray();
    p->buttonpush = sounds::buttonpush();
    p->kissa1 = sounds::kissa(1);
    p->kissa2 = sounds::kissa(2);
    p->possu1 = sounds::possu(1);
    p->possu2 = sounds::possu(2);
    return o;
}

SceneObject* buildTurboSound(engine::Scene& scene) {
    SceneObject* o = scene.createObject("sound4");
    auto* source = o->addComponent<AudioSource>();
    source->clip = sounds::turboWhistle();
    source->loop = true;
    source->volume = 0.2f;
    o->addComponent<game::turbosound>();
    return o;
}

SceneObject* buildFirePlayer(engine::Scene& scene, std::string name) {
    SceneObject* o = scene.createObject(std::move(name));
    o->addComponent<AudioSource>();
    o->addComponent<game::sound5>()->fire = sounds::fire();
    return o;
}

game::BikeSounds buildEngineSounds(SceneObject& bikeObject, int bike) {
    sounds::EngineLayers clips = sounds::engineLayers(bike);
    engine::Scene& scene = bikeObject.scene();
    auto layer = [&](const char* name, const engine::ClipPtr& clip) {
        auto* s = scene.createObject(name, &bikeObject)->addComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->volume = 0;
        s->play();
        return s;
    };
    game::BikeSounds out;
    out.IdleEngine = layer("Idle", clips.idle);
    out.LowEngine = layer("Low", clips.low);
    out.HighEngine = layer("High", clips.high);
    auto* gear = scene.createObject("Gear", &bikeObject)->addComponent<AudioSource>();
    gear->clip = clips.gear;
    out.switchGear = gear;
    return out;
}

} // namespace content
