/*
 * Keeps one gain for all channels and carries it from frame to frame and from one Process call to
 * the next, so buffers must arrive in playing order.
 */
#include "engine/audio_limiter.h"

#include <algorithm>
#include <cmath>

namespace pf {

// The share of the remaining gap closed per frame: at 48000 Hz, 1 - exp(-1 / 5760), about 0.00017.
AudioLimiter::AudioLimiter(int sampleRate, int channelCount)
    : channels(std::max(channelCount, 1)),
      release(1.f - std::exp(-1.f / (std::max(sampleRate, 1) * kReleaseSeconds))) {}

void AudioLimiter::Process(int16_t* samples, int frames) {
    constexpr float kScale = 1.f / 32768.f;
    for (int f = 0; f < frames; ++f) {
        int16_t* frame = samples + static_cast<std::ptrdiff_t>(f) * channels;
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c] * kScale));
        peak *= kMakeup;
        // A frame peaking at -32768 gives peak 2.0 and target 0.445, so it leaves at 0.89 of full
        // scale.
        const float target = peak > kCeiling ? kCeiling / peak : 1.f;
        // Down at once (no sample may pass the ceiling), up slowly (no pumping, no distortion).
        gain = target < gain ? target : gain + (target - gain) * release;
        const float k = kMakeup * gain;
        for (int c = 0; c < channels; ++c) {
            const float v = std::clamp(frame[c] * k, -32768.f, 32767.f);
            frame[c] = static_cast<int16_t>(std::lround(v));
        }
    }
}

}  // namespace pf
