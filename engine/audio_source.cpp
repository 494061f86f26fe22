/*
 * Turns play requests into voices run by Audio: one main voice, replaced by each Play, and a list
 * of overlapping one-shots. Awake registers the source and OnDestroy removes it; outside that span
 * audio is null and play requests do nothing.
 */
#include "engine/audio_source.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace pf {

void AudioSource::Awake() {
    audio = &Engine::Current().GetAudio();
    audio->Add(this);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    // Comes after Stop, which needs audio to reach the sounding voices; with a null pointer it
    // only clears the records.
    if (audio) audio->Remove(this);
    audio = nullptr;
}

float AudioSource::EffectiveVolume() const {
    // Only gain is clamped: volume 0.5 with gain 1.5 gives 0.5.
    return mute ? 0.0f : volume * std::clamp(gain, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!audio) return;
    // Runs before the checks below, so a Play that is turned down still ends the previous sound.
    audio->Stop(main);
    if (!clip) {
        Log::Warning("AudioSource on " + gameObject()->name + ": Play without a clip");
        return;
    }
    if (!IsActiveAndEnabled()) return;
    main.clip = clip;
    main.loop = loop;
    if (!audio->Start(main, EffectiveVolume())) main = Audio::Voice{};
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!audio || !oneShot || !IsActiveAndEnabled()) return;
    Audio::Voice v;
    v.clip = oneShot;
    v.volumeScale = volumeScale;
    if (audio->Start(v, EffectiveVolume() * volumeScale)) oneShots.push_back(std::move(v));
}

void AudioSource::Pause() {
    if (!audio) return;
    if (main.id) audio->SetPaused(main, true);
    for (auto& v : oneShots) audio->SetPaused(v, true);
}

void AudioSource::UnPause() {
    if (!audio) return;
    if (main.id) audio->SetPaused(main, false);
    for (auto& v : oneShots) audio->SetPaused(v, false);
}

void AudioSource::Stop() {
    if (!audio) {
        main = Audio::Voice{};
        oneShots.clear();
        return;
    }
    audio->Stop(main);
    for (auto& v : oneShots) audio->Stop(v);
    oneShots.clear();
}

void AudioSource::Advance(double unscaledDelta) {
    audio->Advance(main, unscaledDelta);
    // Ended one-shots go first, so ApplyVolume only touches voices still held.
    std::erase_if(oneShots, [&](Audio::Voice& v) { return !audio->Advance(v, unscaledDelta); });
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    const float base = EffectiveVolume();
    audio->SetVolume(main, base);
    // The scale is kept per voice, so base 0.5 and scale 0.4 give 0.2 each time.
    for (auto& v : oneShots) audio->SetVolume(v, base * v.volumeScale);
}

}  // namespace pf
