/*
 * Connects the settings popup's two sound switches to SoundSwitch. Awake reads both states and
 * sets the button looks; each press toggles one and stores the result.
 */
#include "popups/popup_setting.h"

#include "popups/sound_switch.h"

namespace pf {

void PopupSetting::Awake() {
    PopupBase::Awake();
    sfxEnabled = SoundSwitch::Read("sfx");
    bgmEnabled = SoundSwitch::Read("bgm");
    // Set here, before the popup is shown, so the buttons never appear in the wrong state.
    SoundSwitch::ShowLook(bgmEnableButton, bgmDisableButton, bgmEnabled);
    SoundSwitch::ShowLook(sfxEnableButton, sfxDisableButton, sfxEnabled);
}

void PopupSetting::Show() {
    StandardShow(gameObject());
}

void PopupSetting::Close(bool forceDestroying) {
    Handle<PopupSetting> self(this);
    StandardClose(gameObject(), [self, forceDestroying] { self->TerminateInternal(forceDestroying); });
}

void PopupSetting::SFXButtonPress() {
    // The stored result is the starting state for the next press.
    sfxEnabled = SoundSwitch::Toggle("sfx", sfxEnabled, sfxEnableButton, sfxDisableButton);
}

void PopupSetting::BGMButtonPress() {
    bgmEnabled = SoundSwitch::Toggle("bgm", bgmEnabled, bgmEnableButton, bgmDisableButton);
}

}  // namespace pf
