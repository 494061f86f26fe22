#pragma once
#include <cstdint>

namespace pf {

// The last stage of the sound output. Channels are mixed at kHeadroom of their volume, so that
// several loud sounds at once (music, a match, a win fanfare) add up below full scale where the
// mixer would clip them; this stage then brings the level back up by kMakeup and holds every peak
// under kCeiling: the gain drops at once when a peak would pass it and recovers over kReleaseSeconds.
// A single sound at full volume (kHeadroom * kMakeup = 0.8) passes untouched.
//
// It runs on the mixer's thread (SDL_mixer's post-mix hook) and touches nothing but its own state.
class AudioLimiter {
  public:
    static constexpr float kHeadroom = 0.4f;
    static constexpr float kMakeup = 2.0f;
    static constexpr float kCeiling = 0.89f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.12f;

    AudioLimiter(int sampleRate, int channels);
    // Interleaved 16-bit samples, `frames` frames of `channels` each, in place.
    void Process(int16_t* samples, int frames);
    float Gain() const { return gain; }
    int Channels() const { return channels; }

  private:
    int channels;
    float release;  // per-frame step towards the target gain
    float gain = 1.f;
};

}  // namespace pf
