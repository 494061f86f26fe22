#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_clip.h"

namespace pf {

class AudioSource;
class AudioLimiter;

// The sound output. With a device it mixes through SDL_mixer; without one (audio off in the engine
// configuration, or no device could be opened) it keeps every source's play state and position on the
// game's unscaled clock, so the game behaves the same, silently.
//
// SDL_mixer plays on its own thread; nothing here is called from it. Whether a voice has finished is
// read once per frame (Update) on the main thread, so play state changes only at the start of a frame.
class Audio {
  public:
    explicit Audio(bool openDevice);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool HasDevice() const { return deviceGeneration != 0; }
    // Called by the engine once per frame, first thing, with the frame's unscaled time step.
    void Update(double unscaledDelta);

    // Used by AudioSource.
    struct Voice {
        uint64_t id = 0;
        AudioClipPtr clip;
        float volumeScale = 1;
        bool loop = false;
        bool paused = false;
        int channel = -1;     // mixer channel, -1 without a device
        double position = 0;  // seconds, kept without a device
    };
    bool Start(Voice& voice, float volume);
    void Stop(Voice& voice);
    void SetPaused(Voice& voice, bool paused);
    void SetVolume(const Voice& voice, float volume);
    // False once the voice has ended (it is then released).
    bool Advance(Voice& voice, double unscaledDelta);

    void Add(AudioSource* source);
    void Remove(AudioSource* source);

    // The app paused (engine.h): every sound holds where it is and goes on at the resume. A sound the
    // game paused itself stays paused, and one started meanwhile waits for the resume.
    void SetAppPaused(bool paused);

  private:
    bool Owns(const Voice& voice) const;

    uint32_t deviceGeneration = 0;  // 0: no device
    uint64_t nextVoice = 1;
    std::vector<uint64_t> channelOwner;  // voice id per mixer channel
    // Clips held per channel while they sound, so a chunk is never freed under the mixer.
    std::vector<AudioClipPtr> channelClip;
    bool appPaused = false;
    std::vector<int> heldChannels;  // channels the app's pause holds
    std::vector<AudioSource*> sources;
    std::unique_ptr<AudioLimiter> limiter;  // after the mix, on the mixer's thread
};

}  // namespace pf
