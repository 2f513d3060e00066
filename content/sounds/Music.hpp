#pragma once
// The three music loops of the garage and the rides, synthesised once per process: each over a
// minute long, a whole number of bars so it loops without a seam, in its own key and tempo.
#include "engine/audio/AudioClip.hpp"

namespace content {

struct MusicStyle {
    const char* name;
    float bpm;
    int rootMidi; // the key's tonic
    bool minor;
    int progression[4]; // scale degrees (0-based) of the four chords, one bar each
};

// Track 1..3; anything else is a programmer's mistake.
const MusicStyle& musicStyle(int track);
engine::ClipPtr musicTrack(int track);

} // namespace content
