/*
 * Runs the pause menu, whose leaving buttons set a flag and then call CloseInternal, while Close
 * acts on that flag after the popup has terminated. The theme and sound buttons act at once and
 * leave the menu open.
 */
#include "popups/popup_game_pause.h"

#include "popups/popup_system.h"
#include "popups/sound_switch.h"
#include "settings/scene_loader.h"
#include "tiles/game_play_state.h"

namespace pf {

void PopupGamePause::Awake() {
    PopupBase::Awake();
    // The switches are read before ShowLook so that each button pair starts out matching its
    // stored setting.
    sfxEnabled = SoundSwitch::Read("sfx");
    bgmEnabled = SoundSwitch::Read("bgm");
    SoundSwitch::ShowLook(bgmEnableButton, bgmDisableButton, bgmEnabled);
    SoundSwitch::ShowLook(sfxEnableButton, sfxDisableButton, sfxEnabled);
}

void PopupGamePause::Show() {
    StandardShow(gameObject());
}

void PopupGamePause::Close(bool forceDestroying) {
    Handle<PopupGamePause> self(this);
    StandardClose(gameObject(), [self, forceDestroying] {
        PopupGamePause* p = self.Get();
        // The flags are copied out first because nothing may touch the popup after
        // TerminateInternal. If several are set, home wins over restart, and restart over
        // continue.
        bool home = p->loadHomeSceneOnClose, restart = p->restartGameOnClose, resume = p->continueGameOnClose;
        p->TerminateInternal(forceDestroying);
        if (home)
            LoadSceneUtility::LoadScene(LoadSceneUtility::HomeSceneName, nullptr, nullptr);
        else if (restart)
            GamePlayState::Restart();
        else if (resume)
            GamePlayState::Continue();
    });
}

void PopupGamePause::CloseButtonPress() {
    continueGameOnClose = true;
    CloseInternal();
}

void PopupGamePause::ContinueButtonPress() {
    continueGameOnClose = true;
    CloseInternal();
}

void PopupGamePause::RestartButtonPress() {
    restartGameOnClose = true;
    CloseInternal();
}

void PopupGamePause::HomeButtonPress() {
    loadHomeSceneOnClose = true;
    CloseInternal();
}

void PopupGamePause::ThemeButtonPress() {
    // Overlay opens the theme popup above this one without closing it, so no flag is set.
    if (PopupSystem* system = System())
        PopupOpenBuilder(system).SetType(PopupType::Theme).SetOpenMode(PopupOpenMode::Overlay).Open();
}

void PopupGamePause::SFXButtonPress() {
    // Toggle's result is kept because the next press passes it back in as the current state.
    sfxEnabled = SoundSwitch::Toggle("sfx", sfxEnabled, sfxEnableButton, sfxDisableButton);
}

void PopupGamePause::BGMButtonPress() {
    bgmEnabled = SoundSwitch::Toggle("bgm", bgmEnabled, bgmEnableButton, bgmDisableButton);
}

}  // namespace pf
