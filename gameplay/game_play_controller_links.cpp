// The play controller's calls into the scene's effects, features, sound and popups. Each does nothing
// when its piece is missing from the scene, so a scene without one of them still plays.
#include "board/tile_controller.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "gameplay/game_play_controller.h"
#include "gameplay/top_panel.h"
#include "popups/popup_system.h"

namespace pf {

void GamePlayController::ApplySoundSwitches() {
    const bool sfx = PlayerPrefs::GetInt("sfx", 1) == 1;
    const bool bgm = PlayerPrefs::GetInt("bgm", 1) == 1;
    (void)sfx;
    (void)bgm;
    // Hook: the audio manager takes both switches once it is in the scene.
}

void GamePlayController::StartMusic() {}
void GamePlayController::FadeOutMusic() {}
void GamePlayController::GamePause() {}
void GamePlayController::GameContinue() {}
void GamePlayController::PlayPopupSound(PopupBase*, bool) {}
void GamePlayController::OnDestroy() {}

void GamePlayController::SetSlideOrder() {}
void GamePlayController::SetSpawnStar(bool) {}

void GamePlayController::ShowPanels(bool on) {
    if (topPanelView) topPanelView->gameObject()->SetActive(on);
    if (boosterView) boosterView->SetActive(on);
}

void GamePlayController::StartSpawnEffect() {}
void GamePlayController::StopSpawnEffect() {}
void GamePlayController::PlaceFeatures() {}
void GamePlayController::SetTutorialLevel() {}
void GamePlayController::InitCamera() {}

Routine GamePlayController::FeaturesAfterMatch() { co_await NextFrame(); }
Routine GamePlayController::SlideAfterMatch() { co_return; }
Routine GamePlayController::ShuffleAfterMatch(GameBoard::ShuffleData data) {
    for (std::size_t k = 0; k < data.tiles.size(); ++k) data.tiles[k]->transform().SetPosition(data.positions[k]);
    co_return;
}

void GamePlayController::OpenWinPopup(int stars, int bonusCoin, int previousCoin) {
    (void)stars;
    (void)bonusCoin;
    (void)previousCoin;
    PopupSystem::GetOpenBuilder()
        .SetType(PopupType::GameWin)
        .SetOpenMode(PopupOpenMode::Overlay)
        .SetBackBlockerEvent(nullptr)
        .SetDelayTime(1)
        .Open();
}

void GamePlayController::OpenAskContinuePopup() {
    PopupSystem::GetOpenBuilder().SetType(PopupType::AskContinue).SetOpenMode(PopupOpenMode::Overlay).Open();
}

void GamePlayController::DeveloperKeys() {}

}  // namespace pf
