#pragma once
#include <map>
#include <memory>

#include "engine/audio_source.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "presentation/sfx_data_table.h"

namespace pf {

// Plays the game's sound effects and music by id. One manager lives for the whole run: the first one
// created becomes the instance and survives scene loads; any later one destroys its own object. Static
// entry points act on the instance and do nothing when there is none, so any code can play a sound.
//
// Effects overlap on `sfxSource`; the music plays one clip at a time on `musicSource`. Muting is set on
// the sources (SetSFXEnable, SetBGMEnable) by the scenes and sound toggles from the "sfx" and "bgm"
// preferences; the manager itself never reads preferences.
class AudioManager : public Component {
  public:
    std::shared_ptr<SFXDataTable> clipTable;
    AudioSource* sfxSource = nullptr;
    AudioSource* musicSource = nullptr;
    std::map<SFXId, AudioClipPtr> sfxDictionary;
    std::map<BGMId, AudioClipPtr> bgmDictionary;

    static AudioManager* Instance();

    static void PlaySFX(SFXId key);
    static void PlayBGM(BGMId key, bool forceReplay);
    static void SetSFXEnable(bool enabled);
    static void SetBGMEnable(bool enabled);
    // The player's volume levels (0 .. 1) on the effect and music sources; the on/off switches mute
    // on top of them. Set by the scenes and the options menu from the saved options, like the mutes.
    static void SetSFXVolume(float level);
    static void SetBGMVolume(float level);
    static void StopMusic();
    static void StopEffect();
    static void PauseMusic();
    static void PauseEffect();
    static void ResumeMusic();
    static void ResumeEffect();

    // Music volume to 0 over `duration`; with `stop` the music stops when the fade completes.
    TweenHandle FadeOut(float duration, bool stop);
    // Music volume to 1 over `duration`.
    TweenHandle FadeIn(float duration);
    void PlaySFX(const AudioClipPtr& clip);
    void PlayBGM(const AudioClipPtr& clip, bool forceReplay);

    // The authored set-up: an object "AudioManager" with an effect source and a looping music source,
    // holding `table`. Becomes the instance unless one is already live (then it destroys itself).
    static AudioManager* Create(std::shared_ptr<SFXDataTable> table, GameObject* parent = nullptr);

    void Awake() override;
    void OnDestroy() override;

  private:
    static Handle<AudioManager> instance;
};

// A small player of clips named by strings, through one shared source, heard only while the save
// store's "audio" switch is on.
class ManagerAudio : public Component {
  public:
    struct SoundData {
        std::string soundID;
        AudioClipPtr soundClip;
    };
    std::vector<SoundData> soundData;

    // The manager found once by the scene object name "ManagerAudio" (null when none).
    static ManagerAudio* Current();
    // The shared source, made on first use on an object that survives scene loads.
    static AudioSource* MainSource();
    static void PlaySound(const std::string& soundID);

    void OnDestroy() override;

  private:
    static Handle<ManagerAudio> current;
    static Handle<AudioSource> mainSource;
};

}  // namespace pf
