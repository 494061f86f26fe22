// The play controller's calls into the scene's effects, features, sound and popups. Each does nothing
// when its piece is missing from the scene, so a scene without one of them still plays.
#include "board/board_code.h"
#include "data/access_options.h"
#include "engine/app_options.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "gameplay/booster_shuffle.h"
#include "gameplay/feature_spawner.h"
#include "gameplay/game_play_controller.h"
#include "gameplay/tile_shuffle_effect.h"
#include "gameplay/tile_slider_effect.h"
#include "gameplay/tile_swap_texture_effect.h"
#include "gameplay/top_panel.h"
#include "gameplay/tutorial_controller.h"
#include "popups/popup_ask_continue.h"
#include "popups/popup_game_win.h"
#include "popups/popup_system.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_aligner.h"
#include "presentation/spawn_tile_effect.h"
#include "presentation/tile_match_effect.h"
#include "tiles/tile_controller.h"

namespace pf {

// A switch that was never stored reads as 1, so effects and music both start enabled. Only a
// stored value of exactly 1 counts as on. The volumes come from the access options and are set
// whether or not the switches are on.
void GamePlayController::ApplySoundSwitches() {
    AudioManager::SetSFXEnable(PlayerPrefs::GetInt("sfx", 1) == 1);
    AudioManager::SetBGMEnable(PlayerPrefs::GetInt("bgm", 1) == 1);
    AudioManager::SetSFXVolume(AccessOptions::EffectsGain());
    AudioManager::SetBGMVolume(AccessOptions::MusicGain());
}

void GamePlayController::StartMusic() {
    AudioManager::PlayBGM(BGMId::BGM1, true);
    audioManager = AudioManager::Instance();
    if (audioManager) audioManager->FadeIn(0.3f);
}

void GamePlayController::FadeOutMusic() {
    // Asks for the manager afresh instead of using the audioManager member, so the fade works even
    // when StartMusic has not run on this controller.
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeOut(0.3f, false);
}

void GamePlayController::GamePause() { AudioManager::PauseMusic(); }
void GamePlayController::GameContinue() { AudioManager::ResumeMusic(); }

// AskContinue is silent, and the win and lose popups sound only when `shown` is true. Every other
// type plays the button sound for both values of `shown`. A new popup type falls into that default
// group unless it gets its own case.
void GamePlayController::PlayPopupSound(PopupBase* popup, bool shown) {
    if (!popup) return;
    switch (popup->GetType()) {
        case PopupType::AskContinue:
            return;
        case PopupType::GameWin:
            if (shown) AudioManager::PlaySFX(SFXId::GameWin);
            return;
        case PopupType::GameLose:
            if (shown) AudioManager::PlaySFX(SFXId::GameLose);
            return;
        default:
            AudioManager::PlaySFX(SFXId::Button);
    }
}

void GamePlayController::OnDestroy() {
    // The subscriptions go first, so that an event raised during the rest of the teardown no
    // longer reaches this controller.
    subscriptions.Clear();
    if (AudioManager::Instance()) AudioManager::StopMusic();
}

void GamePlayController::SetSlideOrder() {
    if (tileSlideEffect)
        tileSlideEffect->SetSlideOrder(levelConfig.up, levelConfig.down, levelConfig.left, levelConfig.right);
}

void GamePlayController::SetSpawnStar(bool on) {
    if (tileMatchEffect) tileMatchEffect->spawnStar = on;
}

void GamePlayController::ShowPanels(bool on) {
    if (topPanelView) topPanelView->gameObject()->SetActive(on);
    if (boosterView) boosterView->SetActive(on);
}

void GamePlayController::StartSpawnEffect() {
    if (tileSpawnEffect) tileSpawnEffect->Play();
}

void GamePlayController::StopLockHolders() {
    if (tileSpawnEffect) tileSpawnEffect->StopAllRoutines();
    if (tileShuffleEffect) tileShuffleEffect->StopAllRoutines();
    // The boosters run their animations on their own components; a hammer's strike stops when the
    // spawner puts the hammer back in its pool.
    for (BoosterShuffle* booster : Engine::Current().FindObjectsOfType<BoosterShuffle>()) booster->StopAllRoutines();
    for (TileSwapTextureEffect* wave : Engine::Current().FindObjectsOfType<TileSwapTextureEffect>())
        wave->StopAllRoutines();
    // A strike cut short here still lowers HammerController::animatingCount, because its
    // StrikeCount is a local of the routine and counts down when destroyed.
    if (featureSpawner) featureSpawner->ResetAllPools();
}

void GamePlayController::PlaceFeatures() {
    if (!featureSpawner) return;
    // Emptying the pools first keeps a second call from adding features on top of those already
    // placed. Any positive boom value is passed on, but hammers are created only for the value 2:
    // with boom 3 and hammer 1 the level gets CreateBomb(3) and no hammer.
    featureSpawner->ResetAllPools();
    if (levelConfig.boom > 0) featureSpawner->CreateBomb(levelConfig.boom);
    if (levelConfig.hammer == 2) featureSpawner->CreateHammer(2);
}

void GamePlayController::SetTutorialLevel() {
    if (tutorialController) tutorialController->SetLevel(level);
}

void GamePlayController::InitCamera() {
    if (!cameraAligner) return;
    // The four slide values must be in place before Initialize, so that it runs with this level's
    // values and not with those of the level before.
    cameraAligner->slideUp = levelConfig.up;
    cameraAligner->slideDown = levelConfig.down;
    cameraAligner->slideLeft = levelConfig.left;
    cameraAligner->slideRight = levelConfig.right;
    cameraAligner->Initialize();
}

// The caller can await this with or without a spawner. Without one the routine still gives up one
// frame rather than ending at once.
Routine GamePlayController::FeaturesAfterMatch() {
    if (featureSpawner) {
        co_await featureSpawner->PostTileMatchSucceeded();
    } else {
        co_await NextFrame();  // the matched pair leaves the board first
    }
}

Routine GamePlayController::SlideAfterMatch() {
    if (tileSlideEffect) co_await tileSlideEffect->PlayRoutine();
}

// The data is taken by value, so the routine owns its lists for as long as it is suspended. The
// animation branch moves both lists out, so nothing after that call may read them. The other
// branch pairs them by index, tiles[k] going to positions[k], and therefore needs at least as many
// positions as tiles.
Routine GamePlayController::ShuffleAfterMatch(GameBoard::ShuffleData data) {
    if (tileShuffleEffect) {
        co_await tileShuffleEffect->PlayEffect(std::move(data.tiles), std::move(data.positions), nullptr);
    } else {
        // Without the animation the tiles jump to their new cells.
        for (std::size_t k = 0; k < data.tiles.size(); ++k)
            data.tiles[k]->transform().SetPosition(data.positions[k]);
    }
}

void GamePlayController::OpenWinPopup(int stars, int bonusCoin, int previousCoin) {
    auto* popup = PopupSystem::GetOpenBuilder()
                      .SetType(PopupType::GameWin)
                      .SetOpenMode(PopupOpenMode::Overlay)
                      .SetBackBlockerEvent(nullptr)
                      .SetDelayTime(1)
                      .Open<PopupGameWin>();
    if (!popup) return;
    popup->collectedStarCount = stars;
    popup->SetGoldPigBonusCoin(bonusCoin, previousCoin, kGoldPigCap);
    // On a progress board `level` is already one past the board just won: with level at 8 the
    // popup names board 7. For the other kinds the number is used as it stands. The board code is
    // built from the same corrected number, so the two agree.
    const int won = board.kind == BoardRequest::Kind::Progress ? level - 1 : level;
    popup->SetBoard(won, BoardCode::Format(won, boardSeed), board.kind == BoardRequest::Kind::Daily);
    // Nothing to double on a board that paid nothing.
    if (bonusCoin <= 0 && popup->receiveX2Button) popup->receiveX2Button->interactable = false;
}

void GamePlayController::OpenAskContinuePopup() {
    auto* popup = PopupSystem::GetOpenBuilder()
                      .SetType(PopupType::AskContinue)
                      .SetOpenMode(PopupOpenMode::Overlay)
                      .Open<PopupAskContinue>();
    if (!popup) return;
    // The popup keeps this callback and may outlive the controller. The handle then gives null and
    // the continue does nothing, where a captured `this` would dangle.
    Handle<GamePlayController> self(this);
    popup->OnContinueSucessAction = [self] {
        if (GamePlayController* c = self.Get()) c->ContinueAfterTimeOut();
    };
}

void GamePlayController::DeveloperKeys() {
    // Space freezes every scaled clock for good (only the coffee break sets the scale back), and desktop
    // players press it by habit: it is a developer key only.
    if (AppOptions::Get().dev && Input::GetKeyDown(KeyCode::Space)) Time::SetTimeScale(0);
}

}  // namespace pf
