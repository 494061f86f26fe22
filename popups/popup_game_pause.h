#pragma once
#include "popups/popup_base.h"

namespace pf {

class Button;

// The in-level pause menu: continue, restart, home, background theme, and the
// two sound switches.
class PopupGamePause : public PopupBase {
public:
    Button* sfxEnableButton = nullptr;
    Button* sfxDisableButton = nullptr;
    Button* bgmEnableButton = nullptr;
    Button* bgmDisableButton = nullptr;
    bool loadHomeSceneOnClose = false;
    bool restartGameOnClose = false;
    bool continueGameOnClose = false;
    bool sfxEnabled = true;
    bool bgmEnabled = true;

    void Awake() override;
    void Show() override;
    void Close(bool forceDestroying) override;

    void CloseButtonPress();
    void ContinueButtonPress();
    void RestartButtonPress();
    void HomeButtonPress();
    void ThemeButtonPress();
    void SFXButtonPress();
    void BGMButtonPress();
};

}  // namespace pf
