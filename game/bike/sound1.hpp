#pragma once
// The ride's shared one-shot player on "sound1": bangs, scrapes, fanfares and the garage's
// purchase and button sounds, all over the object's own audio source.
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class sound1 : public engine::Behaviour {
public:
    engine::ClipPtr record, record2, record3, record4;
    engine::ClipPtr blowoff;
    engine::ClipPtr rengasalas;
    engine::ClipPtr moottoriminus;
    engine::ClipPtr cash;
    engine::ClipPtr licenceplate, licenceplate2;
    engine::ClipPtr explosion;
    engine::ClipPtr tail;
    engine::ClipPtr puu;
    engine::ClipPtr spray;
    engine::ClipPtr buttonpush;
    engine::ClipPtr kissa1, kissa2;
    engine::ClipPtr possu1, possu2;

    void soitapauke();
    void soitalicence2();
    void soitalicence();
    void lopetatail();
    void soitarengas();
    void soitaennatys();
    void soitablowoff();
    void soitaosto();
    void soitaalennus();
    void soitabuttonpush();
    void soitaspray();
    void soitapuu();
    void soitatail();
    void soitapaukku();
    void soitakissa();
    void soitapossu();
    void soitakumenpoltto();
    void lopetakumenpoltto();
    void idlesounds();

    const engine::MessageTable* messages() const override;

private:
    engine::AudioSource* source() const;
    // Cuts whatever plays and plays `clip` once at its own pitch.
    void plain(const engine::ClipPtr& clip);
    void plainIfSilent(const engine::ClipPtr& clip);
    engine::Routine idleAfterASecond();
};

} // namespace game
