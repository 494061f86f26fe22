/*
 * Plays sounds by two independent routes. AudioManager looks ids up in maps that Awake builds from
 * the clip table, then sends effects to one source and music to another; its static calls first
 * fetch the live instance. ManagerAudio instead searches a list of clips named by strings and
 * plays them on one shared source, each new sound cutting off the last. Since the maps are filled
 * only in Awake, the table has to be set before the object becomes active.
 */
#include "presentation/audio_manager.h"

#include "data/access_options.h"

#include "data/manager_save.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace pf {

Handle<AudioManager> AudioManager::instance;
Handle<ManagerAudio> ManagerAudio::current;
Handle<AudioSource> ManagerAudio::mainSource;

namespace {

// The first entry for a key wins: with A -> clip1 followed by A -> clip2, the map keeps clip1 and
// a warning is logged.
template <typename Key, typename Entry>
void BuildDictionary(const std::vector<Entry>& entries, std::map<Key, AudioClipPtr>& out) {
    out.clear();
    for (const auto& e : entries) {
        if (out.count(e.key)) {
            // Music ids are reported with the same text: one table, one kind of mistake.
            Log::Warning("SFXID duplicate: " + ToString(e.key));
            continue;
        }
        // A null clip is stored as well. Its id is then found without a warning, and the play
        // overload silently ignores it.
        out.emplace(e.key, e.clip);
    }
}

}  // namespace

AudioManager* AudioManager::Instance() {
    return instance.Live();
}

AudioManager* AudioManager::Create(std::shared_ptr<SFXDataTable> table, GameObject* parent) {
    GameObject* object = GameObject::Create("AudioManager", parent);
    // Built inactive so the table and sources are in place when the manager wakes.
    object->SetActive(false);
    auto* manager = object->AddComponent<AudioManager>();
    manager->clipTable = std::move(table);
    // Both sources are the same component type on one object, so these pointers are what tells
    // them apart.
    manager->sfxSource = object->AddComponent<AudioSource>();
    manager->musicSource = object->AddComponent<AudioSource>();
    manager->musicSource->loop = true;
    // Activation wakes the manager. If another one is already live, this object is destroyed, so
    // callers should then use Instance() and not keep the returned pointer.
    object->SetActive(true);
    return manager;
}

void AudioManager::Awake() {
    AudioManager* live = Instance();
    if (!live) {
        instance = this;
        // Sources are added only where missing, so a manager set up without Create works too.
        // Without a table the maps stay empty and each id requested logs a missing clip.
        if (!sfxSource) sfxSource = gameObject()->AddComponent<AudioSource>();
        if (!musicSource) {
            musicSource = gameObject()->AddComponent<AudioSource>();
            musicSource->loop = true;
        }
        if (clipTable) {
            BuildDictionary(clipTable->SFXData, sfxDictionary);
            BuildDictionary(clipTable->BGMData, bgmDictionary);
        }
    } else if (live != this) {
        // Returns early so that the duplicate is not also marked to survive scene loads.
        Destroy(gameObject());
        return;
    }
    if (!gameObject()->Parent()) DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
    // A duplicate is destroyed while the real instance lives on, so the handle is cleared only by
    // its owner.
    if (instance.Get() == this) instance.Reset();
}

void AudioManager::PlaySFX(SFXId key) {
    AudioManager* m = Instance();
    if (!m) return;
    auto it = m->sfxDictionary.find(key);
    if (it == m->sfxDictionary.end()) {
        Log::Warning("SFX clip missing: " + ToString(key));
        return;
    }
    // The clip type selects the member overload, not this static one again.
    m->PlaySFX(it->second);
}

void AudioManager::PlayBGM(BGMId key, bool forceReplay) {
    AudioManager* m = Instance();
    if (!m) return;
    auto it = m->bgmDictionary.find(key);
    if (it == m->bgmDictionary.end()) {
        Log::Warning("BGM clip missing: " + ToString(key));
        return;
    }
    m->PlayBGM(it->second, forceReplay);
}

void AudioManager::PlaySFX(const AudioClipPtr& clip) {
    if (sfxSource && clip) sfxSource->PlayOneShot(clip, 1.f);
}

void AudioManager::PlayBGM(const AudioClipPtr& clip, bool forceReplay) {
    if (!musicSource || !clip) return;
    // Asking for the track already playing lets it run on instead of starting over, unless a
    // replay is forced.
    if (!forceReplay && musicSource->isPlaying() && musicSource->clip == clip) return;
    musicSource->Stop();
    musicSource->clip = clip;
    musicSource->Play();
}

void AudioManager::SetSFXEnable(bool enabled) {
    if (AudioManager* m = Instance(); m && m->sfxSource) m->sfxSource->mute = !enabled;
}
void AudioManager::SetBGMEnable(bool enabled) {
    if (AudioManager* m = Instance(); m && m->musicSource) m->musicSource->mute = !enabled;
}
// Sets `gain`, while the fades move `volume`, so a fade does not overwrite the player's chosen
// level.
void AudioManager::SetSFXVolume(float level) {
    if (AudioManager* m = Instance(); m && m->sfxSource) m->sfxSource->gain = level;
}
void AudioManager::SetBGMVolume(float level) {
    if (AudioManager* m = Instance(); m && m->musicSource) m->musicSource->gain = level;
}
void AudioManager::StopMusic() {
    if (AudioManager* m = Instance(); m && m->musicSource) m->musicSource->Stop();
}
void AudioManager::StopEffect() {
    if (AudioManager* m = Instance(); m && m->sfxSource) m->sfxSource->Stop();
}
void AudioManager::PauseMusic() {
    if (AudioManager* m = Instance(); m && m->musicSource) m->musicSource->Pause();
}
void AudioManager::PauseEffect() {
    if (AudioManager* m = Instance(); m && m->sfxSource) m->sfxSource->Pause();
}
void AudioManager::ResumeMusic() {
    if (AudioManager* m = Instance(); m && m->musicSource) m->musicSource->UnPause();
}
void AudioManager::ResumeEffect() {
    if (AudioManager* m = Instance(); m && m->sfxSource) m->sfxSource->UnPause();
}

// Starts from the present volume. Afterwards the volume stays at 0, and PlayBGM does not raise it,
// so new music needs a FadeIn to be heard. With `stop` false the track keeps running silently.
TweenHandle AudioManager::FadeOut(float duration, bool stop) {
    if (!musicSource) return {};
    // The tween's functions hold a handle, not the raw pointer, and test it at each step because
    // the source may go before the fade ends.
    Handle<AudioSource> source = musicSource;
    auto fade = Tween::To<float>(
        gameObject(), [source] { return source ? source->volume : 0.f; },
        [source](float v) {
            if (source) source->volume = v;
        },
        0.f, duration);
    if (stop)
        fade.OnComplete([source] {
            if (source) source->Stop();
        });
    return fade;
}

// Changes only the volume; it does not start playback. A fade begun at 0.4 rises from 0.4, without
// a jump.
TweenHandle AudioManager::FadeIn(float duration) {
    if (!musicSource) return {};
    Handle<AudioSource> source = musicSource;
    return Tween::To<float>(
        gameObject(), [source] { return source ? source->volume : 0.f; },
        [source](float v) {
            if (source) source->volume = v;
        },
        1.f, duration);
}

// ---------------------------------------------------------------- ManagerAudio

ManagerAudio* ManagerAudio::Current() {
    if (ManagerAudio* m = current.Live()) return m;
    // Runs only when no live manager is remembered. A failed search is not remembered, so the next
    // call looks again.
    GameObject* object = Engine::Current().FindObject("ManagerAudio");
    ManagerAudio* found = object ? object->GetComponent<ManagerAudio>() : nullptr;
    current = found;
    return found;
}

// The source has its own object, so it does not depend on which ManagerAudio is current.
AudioSource* ManagerAudio::MainSource() {
    if (AudioSource* s = mainSource.Live()) return s;
    GameObject* object = GameObject::Create("ManagerAudioSource");
    DontDestroyOnLoad(object);
    AudioSource* s = object->AddComponent<AudioSource>();
    mainSource = s;
    return s;
}

void ManagerAudio::PlaySound(const std::string& soundID) {
    // The switch is read for each sound, so a change takes effect from the next one.
    if (!ManagerSave::GetBool("audio", false)) return;
    ManagerAudio* m = Current();
    if (!m) return;
    // The first entry with the id is played; an unknown id does nothing and logs nothing.
    for (const auto& entry : m->soundData) {
        if (entry.soundID != soundID) continue;
        AudioSource* source = MainSource();
        source->Stop();
        // The menus' clicks are effects: they follow the effects volume.
        source->gain = AccessOptions::EffectsGain();
        source->clip = entry.soundClip;
        source->Play();
        return;
    }
}

void ManagerAudio::OnDestroy() {
    if (current.Get() == this) current.Reset();
}

}  // namespace pf
