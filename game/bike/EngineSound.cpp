#include "game/bike/EngineSound.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Math.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

namespace math = engine::math;

float enginePitchFactor(int mopo) {
    switch (mopo) {
    case 1:
    case 2: return 1.6f;
    case 7:
    case 11:
    case 12: return 0.8f;
    case 8:
    case 9: return 1.4f;
    case 4: return 1.7f;
    default: return 1.0f;
    }
}

float engineRevShare(const BikeControl& bike) {
    const BikeSetting& set = bike.bikeSetting;
    float span = set.shiftUpRPM - set.idleRPM;
    if (!(span > 0)) return 0.0f;
    return math::clamp01((bike.drive().motorRPM - set.idleRPM) / span);
}

namespace {

// A source's volume lives in 0..1; the idle target goes below zero at high revs and must not
// leave the layer owing a long climb back before it is heard again.
void easeVolume(engine::AudioSource* s, float target, float t) {
    if (s) s->volume = math::clamp01(math::lerp(s->volume, target, t));
}

} // namespace

void updateEngineSound(BikeControl& bike) {
    const BikeSetting& set = bike.bikeSetting;
    float span = set.shiftUpRPM - set.idleRPM;
    // A template with no rev range gets the idle note rather than a NaN.
    float p = span > 0 ? (bike.drive_.motorRPM - set.idleRPM) / span + 1.2f : 1.2f;
    p = math::clamp(p, 1.0f, 10.0f);
    bike.drive_.Pitch = p * enginePitchFactor(bike.level.mopo);

    bike.drive_.shiftTime = math::moveTowards(bike.drive_.shiftTime, 0.0f, 0.1f);

    BikeSounds& layers = bike.bikeSounds;
    easeVolume(layers.IdleEngine, 1.8f - bike.drive_.Pitch, 0.1f);

    bool pulling = (bike.drive_.Pitch > bike.drive_.PitchDelay || bike.drive_.accel > 0) && bike.drive_.shiftTime == 0;
    float highTarget = pulling ? 0.5f : 0.0f;
    float lowTarget = pulling ? 0.0f : 0.5f;
    easeVolume(layers.LowEngine, lowTarget, 0.2f);
    easeVolume(layers.HighEngine, highTarget, 0.2f);

    if (layers.HighEngine) layers.HighEngine->pitch = bike.drive_.Pitch;
    if (layers.LowEngine) layers.LowEngine->pitch = bike.drive_.Pitch;
    // Pitch alone makes a low-revving engine sound sped up at the top: both layers also move
    // over from their low-rev take to their high-rev one as the revs climb.
    const float revs = engineRevShare(bike);
    if (layers.HighEngine) layers.HighEngine->crossfade = revs;
    if (layers.LowEngine) layers.LowEngine->crossfade = revs;
    bike.drive_.PitchDelay = bike.drive_.Pitch;
}

} // namespace game
