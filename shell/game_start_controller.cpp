/*
 * Starts the home music, then hooks the screen up to popup show and close events, profile renames
 * and the gold pig button. Popup events reach two static methods that pick a sound by popup type,
 * while a rename goes through ChangeName to both the label and the user data in memory. The popup
 * buttons share one overlay opener, and the gold pig's play action runs PlayButtonPress, which
 * clears any board request before loading the play scene.
 */
#include "shell/game_start_controller.h"

#include "data/statistics.h"
#include "data/user_data.h"
#include "engine/ui/text.h"
#include "popups/popup_message.h"
#include "popups/popup_profile.h"
#include "popups/popup_system.h"
#include "popups/popup_utility.h"
#include "presentation/audio_manager.h"
#include "settings/scene_loader.h"
#include "shell/button_gold_pig.h"
#include "tiles/board_request.h"

namespace pf {
namespace {

void OpenOverlay(PopupType type) { PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::Overlay).Open(); }

}  // namespace

void GameStartController::Awake() {
    AudioManager::PlayBGM(BGMId::BGM2, true);
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeIn(0.3f);
}

void GameStartController::Start() {
    instance = Handle<GameStartController>(this);
    PopupSystem* popups = PopupSystem::Instance();
    popupSounds += popups->PlaySFXOnShowEvent().Subscribe(&GameStartController::PlaySoundOnShow);
    popupSounds += popups->PlaySFXOnCloseEvent().Subscribe(&GameStartController::PlaySoundOnClose);
    nameChanged = PopupProfile::SubscribeNameChanged([this](const std::string& name) {
        if (!IsDestroying()) ChangeName(name);
    });
    if (buttonGoldPig) {
        Handle<GameStartController> self(this);
        // The action holds a handle, not a bare pointer, so a press after this controller is gone
        // finds null and does nothing.
        buttonGoldPig->PlayAction = [self] {
            if (GameStartController* c = self.Get()) c->PlayButtonPress();
        };
    }
    // The label gets the stored name only after this one-second wait, unless a rename fills it
    // sooner.
    StartRoutine(ChangeNameLater(1.0f));
    // A damaged progress or statistics file found when it was loaded is told once, over the home screen.
    Statistics::Current();
    std::string notice = UserData::TakeLoadNotice();
    // The line break goes in only between two notices: "A" and "B" end up on two lines, while "B"
    // alone gets no empty line above it.
    if (std::string stats = Statistics::TakeLoadNotice(); !stats.empty()) notice += (notice.empty() ? "" : "\n") + stats;
    if (!notice.empty())
        if (PopupMessage* message = PopupUtility::ShowPopupMessage()) message->SetMessage(notice);
}

Routine GameStartController::ChangeNameLater(float seconds) {
    co_await Seconds(seconds);
    InvokeChangeName();
}

void GameStartController::PlaySoundOnShow(PopupBase* popup) {
    if (!popup) return;
    switch (popup->GetType()) {
        // Opens silently, unlike the types in the default case, which get the button sound.
        case PopupType::AskContinue: break;
        case PopupType::GameWin: AudioManager::PlaySFX(SFXId::GameWin); break;
        case PopupType::GameLose: AudioManager::PlaySFX(SFXId::GameLose); break;
        default: AudioManager::PlaySFX(SFXId::Button); break;
    }
}

void GameStartController::PlaySoundOnClose(PopupBase* popup) {
    if (!popup) return;
    switch (popup->GetType()) {
        // These three close silently, although win and lose do have a sound on opening.
        case PopupType::AskContinue:
        case PopupType::GameWin:
        case PopupType::GameLose: break;
        default: AudioManager::PlaySFX(SFXId::Button); break;
    }
}

void GameStartController::LoadGamePlayScene() {
    // The "Level N" button always plays the next level, whatever board was asked for before.
    BoardRequest::Clear();
    LoadSceneUtility::LoadScene(LoadSceneUtility::PlaySceneName);
}

void GameStartController::PlayButtonPress() {
    LoadGamePlayScene();
    AudioManager::PlaySFX(SFXId::Button);
}

void GameStartController::SettingButtonPress() { OpenOverlay(PopupType::Setting); }
void GameStartController::DailyBonusButtonPress() { OpenOverlay(PopupType::DailyBonus); }
void GameStartController::ProfileButtonPress() { OpenOverlay(PopupType::Profile); }
void GameStartController::ThemeButtonPress() { OpenOverlay(PopupType::Theme); }

void GameStartController::ChangeName(const std::string& name) {
    if (textName) textName->SetText(name);
    if (UserData::current) UserData::current->userStatus.name = name;
}

// ChangeName writes the same stored value back here; without user data the label stays as it was.
void GameStartController::InvokeChangeName() {
    if (UserData::current) ChangeName(UserData::current->userStatus.name);
}

}  // namespace pf
