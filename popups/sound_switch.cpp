/*
 * Keeps a switch's stored value, its two buttons and the audio manager in step.
 */
#include "popups/sound_switch.h"

#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/ui/button.h"
#include "presentation/audio_manager.h"

namespace pf {

bool SoundSwitch::Read(const std::string& key) {
    // Any stored value other than 1 reads as off.
    return PlayerPrefs::GetInt(key, 1) == 1;
}

void SoundSwitch::ShowLook(Button* enableButton, Button* disableButton, bool enabled) {
    if (enableButton) enableButton->gameObject()->SetActive(enabled);
    if (disableButton) disableButton->gameObject()->SetActive(!enabled);
}

bool SoundSwitch::Toggle(const std::string& key, bool enabled, Button* enableButton, Button* disableButton) {
    // The caller passes the present state, since the store is not read here, and should keep the
    // returned one for the next call.
    enabled = !enabled;
    PlayerPrefs::SetInt(key, enabled ? 1 : 0);
    ShowLook(enableButton, disableButton, enabled);
    if (key == "sfx")
        AudioManager::SetSFXEnable(enabled);
    else
        AudioManager::SetBGMEnable(enabled);
    AudioManager::PlaySFX(SFXId::Button);
    return enabled;
}

}  // namespace pf
