// The three music loops: each over a minute, whole bars long, each its own key and tempo, and
// actually sounding all the way through.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/sounds/Music.hpp"

TEST(Music, ThreeLoopsOverAMinuteInTheirOwnKeysAndTempos) {
    std::set<int> keys;
    std::set<float> tempos;
    for (int t = 1; t <= 3; ++t) {
        const content::MusicStyle& s = content::musicStyle(t);
        keys.insert(s.rootMidi % 12);
        tempos.insert(s.bpm);
        engine::ClipPtr c = content::musicTrack(t);
        ASSERT_TRUE(c);
        EXPECT_GE(c->length(), 60.0f) << t;
        const float bar = 4 * 60.0f / s.bpm;
        const float bars = c->length() / bar;
        EXPECT_NEAR(bars, std::round(bars), 0.01f) << "track " << t << " ends mid-bar";
        // No silent stretch: every second has sound in it.
        for (int sec = 0; sec + 1 < static_cast<int>(c->length()); ++sec) {
            double energy = 0;
            for (int f = sec * c->sampleRate; f < (sec + 1) * c->sampleRate; ++f)
                energy += c->sample(f, 0) * c->sample(f, 0);
            EXPECT_GT(energy / c->sampleRate, 1e-4) << "track " << t << " second " << sec;
        }
        float peak = 0;
        for (float v : c->samples) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 0.95f);
        EXPECT_EQ(content::musicTrack(t), c) << "built once";
    }
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(tempos.size(), 3u);
}
