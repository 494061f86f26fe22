/*
 * Paints the options menu from the saved values and turns taps and slider moves into saved
 * settings and sound levels. Opening the menu places every knob at once through Refresh, while a
 * tap stores the flipped flag first and then slides the knob with SwitchRoutine. The saved flag
 * therefore decides the state, and the knob only follows it. Slider moves reach the audio manager
 * straight away but are stored only on commit.
 */
#include "shell/ui_options.h"

#include <cmath>

#include "data/access_options.h"
#include "data/manager_save.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "presentation/audio_manager.h"

namespace pf {

void UI_Options::OpenMenu() {
    UI_Menu::OpenMenu();
    Refresh(hapticsRound, ManagerSave::GetBool("haptics", false));
    Refresh(soundRound, ManagerSave::GetBool("audio", false));
    for (const OptionSwitch& o : optionSwitches) Refresh(o.knob, AccessOptions::Flag(o.key));
    if (musicSlider) musicSlider->SetValue(AccessOptions::MusicGain(), false);
    if (effectsSlider) effectsSlider->SetValue(AccessOptions::EffectsGain(), false);
}

void UI_Options::OnClickOption(const std::string& key) {
    const bool on = !AccessOptions::Flag(key);
    AccessOptions::SetFlag(key, on);
    // The routine's flag means "move left, to off", so it gets the opposite of the new state.
    // Every switch listed under this key moves, and one without a knob is passed over.
    for (const OptionSwitch& o : optionSwitches)
        if (o.key == key && o.knob) StartRoutine(SwitchRoutine(Handle<GameObject>(o.knob), !on));
    ManagerAudio::PlaySound(kSwitchSound);
}

void UI_Options::OnMusicVolume(bool commit) {
    if (!musicSlider) return;
    // Rounded to a whole step before use, so the level heard is the level saved. With a maximum of
    // 10, a slider at 0.47 would give 5 and play at 0.5.
    const int volume = int(std::lround(musicSlider->value * float(AccessOptions::kMaxVolume)));
    AudioManager::SetBGMVolume(float(volume) / float(AccessOptions::kMaxVolume));
    if (commit) AccessOptions::SetVolume(AccessOptions::kMusicVolume, volume);
}

void UI_Options::OnEffectsVolume(bool commit) {
    if (!effectsSlider) return;
    const int volume = int(std::lround(effectsSlider->value * float(AccessOptions::kMaxVolume)));
    AudioManager::SetSFXVolume(float(volume) / float(AccessOptions::kMaxVolume));
    if (!commit) return;
    AccessOptions::SetVolume(AccessOptions::kEffectsVolume, volume);
    // The click at the new level lets the player hear where the slider was left.
    ManagerAudio::PlaySound(kSwitchSound);
}

// Jumps to the final look without a slide. A knob without an image still moves, just uncoloured.
void UI_Options::Refresh(GameObject* knob, bool on) {
    if (!knob) return;
    if (Image* image = knob->GetComponent<Image>()) image->color = on ? activatedColor : deactivatedColor;
    knob->EnsureRect().anchoredPosition.x = on ? kOnX : kOffX;
}

void UI_Options::OnClickHaptic() {
    const bool on = !ManagerSave::GetBool("haptics", false);
    ManagerSave::SetBool("haptics", on, true);
    if (hapticsRound) StartRoutine(SwitchRoutine(Handle<GameObject>(hapticsRound), !on));
    ManagerAudio::PlaySound(kSwitchSound);
}

void UI_Options::OnClickSound() {
    const bool on = !ManagerSave::GetBool("audio", false);
    ManagerSave::SetBool("audio", on, true);
    if (soundRound) StartRoutine(SwitchRoutine(Handle<GameObject>(soundRound), !on));
    // Switched on, it clicks at once, so the player hears what the switch does.
    ManagerAudio::PlaySound(kSwitchSound);
}

Routine UI_Options::SwitchRoutine(Handle<GameObject> targetRect, bool _posLeft) {
    GameObject* knob = targetRect.Get();
    if (!knob) co_return;
    if (Image* image = knob->GetComponent<Image>()) image->color = _posLeft ? deactivatedColor : activatedColor;
    // The move starts wherever the knob is, so a second tap mid-way turns it back from there.
    const float start = knob->EnsureRect().anchoredPosition.x;
    const float end = _posLeft ? kOffX : kOnX;
    for (int step = 0; step < kSteps; ++step) {
        // The knob can be destroyed during the wait, so the handle is read again on each step.
        knob = targetRect.Get();
        if (!knob) co_return;
        // The cast keeps the division from being a whole-number one, which would give 0 on every
        // step. From -48 to 48 the loop sets -48, -32, -16, 0, 16 and 32; the line after it sets
        // 48.
        knob->EnsureRect().anchoredPosition.x = start + (static_cast<float>(step) / kSteps) * (end - start);
        co_await FixedStep();
    }
    if ((knob = targetRect.Get())) knob->EnsureRect().anchoredPosition.x = end;
}

}  // namespace pf
