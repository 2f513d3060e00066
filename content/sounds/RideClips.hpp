#pragma once
// The ride's sounds, synthesised: every clip is built from numbers the first time a scene asks, so
// the game ships no sound files. The same call gives the same samples on every machine.
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Synth.hpp"

namespace content::sounds {

// The four record fanfares: 1 is `record`, 2 `record2`, 3 `record3`, 4 `record4`.
engine::ClipPtr fanfare(int which);
engine::ClipPtr blowoff();       // the turbo's blow-off valve
engine::ClipPtr rengasalas();    // the front tyre landing after a wheelie
engine::ClipPtr moottoriminus(); // a price going down
engine::ClipPtr cash();          // a purchase
engine::ClipPtr licenceplate();  // a short scrape
engine::ClipPtr licenceplate2(); // the tail dragging on the road
engine::ClipPtr explosion();     // the gear-down and backfire bang
engine::ClipPtr tail();          // a metal clank
engine::ClipPtr puu();           // wood breaking
engine::ClipPtr spray();         // the paint can
engine::ClipPtr buttonpush();
engine::ClipPtr kissa(int which); // 1 or 2: two different meows
engine::ClipPtr possu(int which); // 1 or 2: an oink and a double grunt
engine::ClipPtr kumenpoltto();    // a looping tyre squeal for burnouts
engine::ClipPtr fire();           // a burst of flame
engine::ClipPtr turboWhistle();   // the turbo's loop
engine::ClipPtr tyreSqueal();     // a loop: tyres sliding on tarmac
engine::ClipPtr wind();           // a loop: the air at speed
engine::ClipPtr landingThud();    // the bike coming down from a jump

// The takes of one engine from its note: idle, and the off- and on-throttle layers each as a
// low-rev take and a high-rev one that the revs crossfade between.
struct EngineTakes {
    engine::ClipPtr idle, offLow, offHigh, onLow, onHigh;
};
EngineTakes engineTakes(const engine::synth::EngineTone& note);

// The engine of one bike: three loops the revs pitch up and a gear-change clunk. Each bike
// number has its own note and timbre; numbers outside the range wrap onto it.
struct EngineLayers {
    engine::ClipPtr idle, low, high, gear;
};
EngineLayers engineLayers(int bike);

} // namespace content::sounds
