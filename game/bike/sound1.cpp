/*
 * Plays sounds on request through the single audio source of its own object, each request arriving
 * as a message with the method's name. Some sounds first stop the source, some are laid over what
 * it is playing, and the burnout and idle loop the source's own clip. Because loop, pitch and
 * volume belong to that shared source, a setting left by one sound carries over to the next unless
 * the next one sets it.
 */
#include "game/bike/sound1.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneObject.hpp"

namespace game {

using engine::AudioSource;
using engine::ClipPtr;

AudioSource* sound1::source() const { return object().getComponent<AudioSource>(); }

void sound1::plain(const ClipPtr& clip) {
    AudioSource* s = source();
    if (!s) return;
    // Loop may still be on from the burnout or the idle, so it is cleared along with the stop. An
    // empty clip still silences the source.
    s->loop = false;
    s->stop();
    s->pitch = 1;
    if (clip) s->playOneShot(clip);
}

// The tail scrape is asked for every step it lasts; restarting it each time would only stutter.
void sound1::plainIfSilent(const ClipPtr& clip) {
    // The check is on the source, so any sound still playing on it holds the scrape back, not just
    // the same clip.
    AudioSource* s = source();
    if (s && !s->isPlaying()) plain(clip);
}

void sound1::soitapauke() { plain(explosion); }
void sound1::soitalicence2() { plainIfSilent(licenceplate2); }
void sound1::soitalicence() { plainIfSilent(licenceplate); }

// Stops the source whoever started it, so it ends a burnout or idle loop as well as a scrape.
void sound1::lopetatail() {
    if (AudioSource* s = source()) {
        s->loop = false;
        s->stop();
    }
}

void sound1::soitarengas() { plain(rengasalas); }

void sound1::soitaennatys() {
    // Four fanfares, the last one twice as likely as the others.
    switch (random().range(0, 5)) {
    case 1: plain(record2); break;
    case 2: plain(record); break;
    case 3: plain(record3); break;
    // Draws 0 and 4 both land here, which gives record4 two chances in five and the others one
    // each.
    default: plain(record4); break;
    }
}

void sound1::soitablowoff() {
    // plain() resets loop and pitch but not volume, so full volume is set here, and it stays set
    // for the sounds that follow.
    if (AudioSource* s = source()) s->volume = 1;
    plain(blowoff);
}

void sound1::soitaosto() { plain(cash); }
void sound1::soitaalennus() { plain(moottoriminus); }
void sound1::soitabuttonpush() { plain(buttonpush); }
void sound1::soitaspray() { plain(spray); }
void sound1::soitapuu() { plain(puu); }

void sound1::soitatail() {
    AudioSource* s = source();
    if (!s) return;
    // Clearing loop before the check means a looping sound is not cut but left to finish its
    // current pass; the scrape can start on a later call, once the source is silent.
    s->loop = false;
    s->pitch = 1;
    if (!s->isPlaying() && tail) s->playOneShot(tail);
}

// The same clip as soitapauke(), but laid over whatever is playing, with loop and pitch left
// alone.
void sound1::soitapaukku() {
    if (AudioSource* s = source(); s && explosion) s->playOneShot(explosion);
}

void sound1::soitakissa() {
    AudioSource* s = source();
    if (!s) return;
    s->pitch = 1;
    // The draw is 0 or 1, an even chance for each clip. Both are members, so the reference stays
    // valid without copying the pointer.
    const ClipPtr& c = random().range(0, 2) == 1 ? kissa1 : kissa2;
    if (c) s->playOneShot(c);
}

void sound1::soitapossu() {
    AudioSource* s = source();
    if (!s) return;
    s->pitch = 1;
    // An even draw as in soitakissa(); an empty pick stays silent and leaves the current sound
    // running.
    const ClipPtr& c = random().range(0, 2) == 1 ? possu1 : possu2;
    if (c) s->playOneShot(c);
}

// Loops the clip set on the source itself, not one of this class's clips, until something clears
// loop or stops the source.
void sound1::soitakumenpoltto() {
    AudioSource* s = source();
    if (!s) return;
    s->loop = true;
    s->play();
    s->pitch = 1;
}

void sound1::lopetakumenpoltto() { lopetatail(); }

void sound1::idlesounds() { startRoutine(idleAfterASecond()); }

// The source is looked up after the wait, so no pointer to it is held across that second.
engine::Routine sound1::idleAfterASecond() {
    co_await engine::WaitSeconds{1.0f};
    if (AudioSource* s = source()) {
        s->loop = true;
        s->play();
    }
}

// Built once, on the first call. Senders use these strings, as turbosound does with
// "soitablowoff", so a name changed here must change there too.
const engine::MessageTable* sound1::messages() const {
    static const engine::MessageTable t = engine::Messages<sound1>()
                                              .on("soitapauke", &sound1::soitapauke)
                                              .on("soitalicence2", &sound1::soitalicence2)
                                              .on("soitalicence", &sound1::soitalicence)
                                              .on("lopetatail", &sound1::lopetatail)
                                              .on("soitarengas", &sound1::soitarengas)
                                              .on("soitaennatys", &sound1::soitaennatys)
                                              .on("soitablowoff", &sound1::soitablowoff)
                                              .on("soitaosto", &sound1::soitaosto)
                                              .on("soitaalennus", &sound1::soitaalennus)
                                              .on("soitabuttonpush", &sound1::soitabuttonpush)
                                              .on("soitaspray", &sound1::soitaspray)
                                              .on("soitapuu", &sound1::soitapuu)
                                              .on("soitatail", &sound1::soitatail)
                                              .on("soitapaukku", &sound1::soitapaukku)
                                              .on("soitakissa", &sound1::soitakissa)
                                              .on("soitapossu", &sound1::soitapossu)
                                              .on("soitakumenpoltto", &sound1::soitakumenpoltto)
                                              .on("lopetakumenpoltto", &sound1::lopetakumenpoltto)
                                              .on("idlesounds", &sound1::idlesounds)
                                              .table;
    return &t;
}

} // namespace game
