#pragma once
#include <string>

namespace pf {

class Button;

// One sound switch of the pause and settings popups: an on look and an off
// look, exactly one of them shown, stored in the preference store as 1 or 0
// under its key (absent counts as on).
namespace SoundSwitch {
bool Read(const std::string& key);
void ShowLook(Button* enableButton, Button* disableButton, bool enabled);
// Flips and stores the switch, shows its look, applies it to the audio manager
// (effects for "sfx", music for "bgm") and plays the button sound. Returns the
// new state.
bool Toggle(const std::string& key, bool enabled, Button* enableButton, Button* disableButton);
}  // namespace SoundSwitch

}  // namespace pf
