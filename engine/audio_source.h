#pragma once
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"

namespace pf {

// Plays clips: one main clip (Play, Pause, UnPause, Stop, isPlaying) and any number of overlapping
// one-shots. Volume and mute apply to everything the source plays, including one-shots already
// sounding (applied each frame); loop applies from the next Play. Stop and Pause act on the one-shots
// too. A disabled or destroyed source falls silent.
class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    float volume = 1;
    // A level set by the player (a volume slider), multiplied into `volume`. Kept apart from it so a
    // fade that tweens `volume` to 1 does not undo the player's choice.
    float gain = 1;
    bool mute = false;
    bool loop = false;

    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    // The main clip is sounding (not paused, not finished).
    bool isPlaying() const { return main.id != 0 && !main.paused; }
    bool isPaused() const { return main.id != 0 && main.paused; }
    // Seconds into the main clip (kept exactly without a device; with one it is the time played so far).
    double time() const { return main.position; }
    int OneShotCount() const { return static_cast<int>(oneShots.size()); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Audio;
    float EffectiveVolume() const;
    void Advance(double unscaledDelta);
    void ApplyVolume();

    Audio* audio = nullptr;
    Audio::Voice main;
    std::vector<Audio::Voice> oneShots;
};

}  // namespace pf
