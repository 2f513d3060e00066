#include "engine/audio/Limiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Limiter::configure(int sampleRate, int channels, LimiterSettings s) {
    channels_ = std::max(1, channels);
    // Aimed a hair under the ceiling: a sample times ceiling / peak may round one step above it.
    ceiling_ = (std::isfinite(s.ceiling) && s.ceiling > 0 ? s.ceiling : 1.0f) * 0.99999f;
    // The frames the look-ahead spans, the frame itself among them: at a very low rate (a
    // test's 1 kHz) that is the one frame, and the limiter works without delay.
    window_ = std::max(1, static_cast<int>(s.lookAheadSeconds * static_cast<float>(sampleRate)));
    const float releaseFrames = std::max(1.0f, s.releaseSeconds * static_cast<float>(sampleRate));
    release_ = 1.0f - std::exp(-1.0f / releaseFrames);
    delay_.assign(static_cast<size_t>(window_) * channels_, 0.0f);
    needed_.assign(static_cast<size_t>(window_), 1.0f);
    smooth_.assign(static_cast<size_t>(window_), 1.0f);
    minima_.assign(static_cast<size_t>(window_), Need{0, 1.0f});
    minHead_ = minCount_ = 0;
    sum_ = window_;
    held_ = lastGain_ = 1.0f;
    frame_ = 0;
}

void Limiter::process(float* out, int frames) {
    const int L = window_;
    const size_t ch = static_cast<size_t>(channels_);
    for (int f = 0; f < frames; ++f, ++frame_) {
        float* x = out + static_cast<size_t>(f) * ch;
        float peak = 0.0f;
        for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(x[c]));
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // The smallest gain any frame in the window needs: a ring kept falling from the front.
        while (minCount_ > 0 && minima_[(minHead_ + minCount_ - 1) % L].gain >= need) --minCount_;
        minima_[(minHead_ + minCount_) % L] = {frame_, need};
        ++minCount_;
        while (minima_[minHead_].frame <= frame_ - L) {
            minHead_ = (minHead_ + 1) % L;
            --minCount_;
        }
        const float windowMin = minima_[minHead_].gain;

        // Down at once to what the window needs, back up slowly; averaging that over the window
        // turns each drop into a ramp that has arrived by the time its peak leaves the delay.
        held_ = std::min(windowMin, held_ + (1.0f - held_) * release_);
        const size_t slot = static_cast<size_t>(frame_ % L);
        sum_ += static_cast<double>(held_) - smooth_[slot];
        smooth_[slot] = held_;
        // The running sum is renewed now and then, so rounding never builds up over an hour.
        if ((frame_ & 0xFFFF) == 0) {
            sum_ = 0;
            for (float g : smooth_) sum_ += g;
        }
        float gain = static_cast<float>(sum_ / L);

        // Into the delay, and out comes the frame from L - 1 frames ago with the gain it needs.
        const size_t readSlot = static_cast<size_t>((frame_ + 1) % L);
        needed_[slot] = need;
        gain = std::min({gain, needed_[readSlot], 1.0f});
        for (size_t c = 0; c < ch; ++c) {
            delay_[slot * ch + c] = x[c];
            x[c] = delay_[readSlot * ch + c] * gain;
        }
        lastGain_ = gain;
    }
}

} // namespace engine
