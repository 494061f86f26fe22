/*
 * Ends a lost level and carries the player's choice past the close animation. The replay and home
 * buttons only set a flag and ask for the close; Close reads the flags once the animation has
 * ended, then restarts the level or loads the home scene.
 */
#include "popups/popup_game_lose.h"

#include "data/user_data.h"
#include "engine/engine.h"
#include "engine/i18n.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "services/manager_ads.h"
#include "settings/scene_loader.h"
#include "tiles/game_play_state.h"

namespace pf {

void PopupGameLose::SetLoseReason(LoseReason loseReason) {
    // Other values leave both reason objects as they were.
    if (loseReason != LoseReason::TimeUp && loseReason != LoseReason::BombExploded) return;
    bool timeUp = loseReason == LoseReason::TimeUp;
    if (loseReasonTimeUp) loseReasonTimeUp->SetActive(timeUp);
    if (loseReasonBomb) loseReasonBomb->SetActive(!timeUp);
}

void PopupGameLose::ReplayButtonPress() {
    replayOnClose = true;
    CloseInternal();
}

void PopupGameLose::HomeButtonPress() {
    goHomeOnClose = true;
    CloseInternal();
}

void PopupGameLose::again() {
    Log::Info("MANAGER ADS REWARD");
    Handle<PopupGameLose> self(this);
    ManagerAds::ShowRewardedAd([self] {
        if (PopupGameLose* p = self.Get()) p->CloseInternal();
    });
    Engine::Current().Scenes().LoadScene(0);
}

void PopupGameLose::Show() {
    int level = UserData::current ? UserData::current->userStatus.level : 1;
    if (levelText) levelText->SetFormat("LEVEL {0}", {std::to_string(level)});
    StandardShow(gameObject());
}

void PopupGameLose::Close(bool) {
    Handle<PopupGameLose> self(this);
    StandardClose(gameObject(), [self] {
        PopupGameLose* p = self.Get();
        // The flags are copied out first because TerminateInternal(true) destroys the popup's
        // object. Replay wins if both are set.
        bool replay = p->replayOnClose, home = p->goHomeOnClose;
        p->TerminateInternal(true);
        if (replay)
            GamePlayState::Restart();
        else if (home)
            LoadSceneUtility::LoadScene(LoadSceneUtility::HomeSceneName);
    });
}

}  // namespace pf
