/*
 * Declares a settings popup that keeps its own copy of the two sound states.
 */
#pragma once
#include "popups/popup_base.h"

namespace pf {

class Button;

// The home screen's settings: the same two sound switches.
class PopupSetting : public PopupBase {
public:
    Button* sfxEnableButton = nullptr;
    Button* sfxDisableButton = nullptr;
    Button* bgmEnableButton = nullptr;
    Button* bgmDisableButton = nullptr;
    // Both defaults hold only until Awake replaces them with the states read through SoundSwitch.
    bool sfxEnabled = true;
    bool bgmEnabled = true;

    void Awake() override;
    void Show() override;
    void Close(bool forceDestroying) override;

    void SFXButtonPress();
    void BGMButtonPress();
    void QuitGame() {}
    void ContactUsButtonPressed() {}
};

}  // namespace pf
