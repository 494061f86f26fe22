#include "gameplay/game_play_controller.h"

#include <algorithm>

#include "core/saturating.h"
#include "board/board_code.h"
#include "board/daily_board.h"
#include "core/date_time_utility.h"
#include "data/statistics.h"
#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "gameplay/top_panel.h"
#include "popups/popup_system.h"
#include "services/manager_ads.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tiles/level_data_loader.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf {

void GamePlayController::Awake() {
    UserData::Load(false);
    subscriptions += GamePlayState::GamePostRestartEvent().Subscribe([this] { Replay(); });
    subscriptions += GamePlayState::GameNextLevelEvent().Subscribe([this] { NextLevel(); });
    subscriptions += GamePlayState::GamePauseEvent().Subscribe([this] { GamePause(); });
    subscriptions += GamePlayState::GameContinueEvent().Subscribe([this] { GameContinue(); });
    subscriptions += TileMatchManager::SubscribeTileSelected(
        [this](TileController* tile, bool selected) { OnTileSelected(tile, selected); });
    subscriptions += TileMatchManager::SubscribeTileMatchSucceeded([this](const Match& m) { OnTileMatchSucceeded(m); });
    if (GameBoard* board = GameBoard::Current())
        subscriptions += board->SubscribeBoardClear([this] { HandleGameWin(); });
    else
        Log::Error("GamePlayController: no GameBoard in the scene");
    ApplySoundSwitches();
    boardData = &BoardTileData::Instance();
    board = BoardRequest::Take();
    LoadLevel();
    StartGame();
    InitCamera();
}

void GamePlayController::Start() {
    popupSystem = PopupSystem::Instance();
    if (!popupSystem) return;
    subscriptions += popupSystem->ShowPopupEvent().Subscribe([this](PopupBase* p) { OnPopupOpen(p); });
    subscriptions += popupSystem->ClosePopupEvent().Subscribe([this](PopupBase* p) { OnPopupClose(p); });
    subscriptions += popupSystem->PlaySFXOnShowEvent().Subscribe([this](PopupBase* p) { PlayPopupSound(p, true); });
    subscriptions += popupSystem->PlaySFXOnCloseEvent().Subscribe([this](PopupBase* p) { PlayPopupSound(p, false); });
}

void GamePlayController::Update() {
    if (GamePlayState::IsPlaying()) playSeconds += Time::deltaTime();
    DeveloperKeys();
}

void GamePlayController::OnPopupOpen(PopupBase*) {
    // A win or a loss pauses before its popup opens; the test keeps that pause from being raised a
    // second time.
    if (!GamePlayState::IsPausing()) GamePlayState::Pause();
}

void GamePlayController::OnPopupClose(PopupBase*) {
    if (!GamePlayState::IsPlaying()) GamePlayState::Continue();
}

void GamePlayController::LoadLevel() {
    level = board.kind == BoardRequest::Kind::Progress ? UserData::current->userStatus.level : board.level;
    if (level < 2) {
        levelConfig = LevelDataSet::BuiltInFirstLevelConfig();
        boardConfig = LevelDataSet::BuiltInFirstBoardConfig();
        ShowPanels(false);
    } else {
        LevelDataLoader* loader = LevelDataLoader::Instance();
        levelConfig = loader->GetLevelConfig(level);
        boardConfig = loader->GetBoardData(level);
        ShowPanels(true);
        SetSlideOrder();
        if (level == 2) levelConfig.time = 0;  // the second level never has a clock
    }
    SetSpawnStar(level > 1);
    timeCount = levelConfig.time > 0;
    Log::Debug(std::to_string(levelConfig.boom) + "-" + std::to_string(levelConfig.score));
}

void GamePlayController::StartGame() {
    ++levelStarts;
    Log::Info("MANAGER ADS GAME START");
    ManagerAds::GameStart();
    StartMusic();

    if (topPanelView) {
        topPanelView->SetLevel(level);
        topPanelView->SetCollectedStar(0, static_cast<float>(levelConfig.score));
        topPanelView->SetCollectedStarProgressMilestone(starProgressMilestone);
    }
    if (timeCount) {
        remainingTime = static_cast<float>(levelConfig.time);
        if (topPanelView) {
            topPanelView->SetTimeCount(true);
            topPanelView->levelTime = remainingTime;
            topPanelView->SetRemainingTime(remainingTime);
        }
        StartRoutine(UpdateTime());
    } else if (topPanelView) {
        topPanelView->SetTimeCount(false);
    }

    // A tile picked in the level before must not carry its selection into this one.
    TileMatchManager::ClearSelection();
    // Every deal of the next level (a restart too) is a new board; an asked-for board keeps its seed.
    boardSeed = board.kind == BoardRequest::Kind::Progress
                    ? static_cast<std::uint32_t>(Random::Range(0, static_cast<int>(BoardCode::kSeedCount)))
                    : board.seed % BoardCode::kSeedCount;
    playSeconds = 0;
    {
        // The tiles, the bombs and the hammers all come from the seed, so its code deals them again.
        Random::ScopedSeed deal(boardSeed);
        boardData->Initialize(levelConfig, boardConfig);
        if (GameBoard* gameBoard = GameBoard::Current()) gameBoard->SpawnTiles(*boardData);
        StartSpawnEffect();
        const bool hammers =
            std::find(hammerLevel.begin(), hammerLevel.end(), level) != hammerLevel.end() || level > 15;
        levelConfig.hammer = hammers ? 2 : 0;
        PlaceFeatures();
    }
    SetTutorialLevel();
    RecordBoardStart();
}

void GamePlayController::RecordBoardStart() {
    Statistics& stats = Statistics::Current();
    const std::string today = DailyBoard::DateText(DateTime::Now());
    // A code of a level not reached yet is a look ahead, not a try of it.
    if (board.kind != BoardRequest::Kind::Daily &&
        (board.kind != BoardRequest::Kind::Code || level <= UserData::current->userStatus.level))
        stats.RecordTry(level, today);
    else
        stats.MarkDayPlayed(today);
    Statistics::Save();
}

void GamePlayController::RecordBoardWin(int stars) {
    Statistics& stats = Statistics::Current();
    if (board.kind == BoardRequest::Kind::Daily) {
        firstDailyClear = stats.RecordDailyWin(board.date, playSeconds);
    } else if (board.kind != BoardRequest::Kind::Code || level <= UserData::current->userStatus.level) {
        stats.RecordWin(level, playSeconds, stars);
    }
    Statistics::Save();
}

bool GamePlayController::PaysLikeNew() const {
    // Only a level won for the first time moves the game on and pays; a board played again pays
    // nothing, or replaying level 2 would be the cheapest coins of the game. The board of the day
    // pays on its first clear of the date.
    switch (board.kind) {
        case BoardRequest::Kind::Progress: return true;
        case BoardRequest::Kind::Daily: return firstDailyClear;
        default: return false;
    }
}

Routine GamePlayController::UpdateTime() {
    co_await NextFrame();
    for (;;) {
        // The clock follows the play flags alone: the level-3 overlay that points at it does not hold it,
        // so it starts with the first selection or when a popup closes (a restart from the pause popup).
        if (GamePlayState::IsPlaying()) {
            remainingTime -= Time::deltaTime();
            if (remainingTime > 0) {
                if (topPanelView) topPanelView->SetRemainingTime(remainingTime);
            } else {
                remainingTime = 0;
                if (topPanelView) topPanelView->SetRemainingTime(0);
                HandleGameLose();
                co_return;
            }
        }
        co_await NextFrame();
    }
}

void GamePlayController::OnTileSelected(TileController*, bool selected) {
    // The first tile picked sets a waiting game going, and with it the clock.
    if (selected && !GamePlayState::IsPlaying()) GamePlayState::Play();
}

void GamePlayController::OnTileMatchSucceeded(const Match&) { StartRoutine(PostTileMatchSucceededSchedule()); }

// The order matters: hammers may remove more pairs and sliding moves what is left, so only then
// can the board be tested for a remaining match. The shuffle is skipped if a match exists or the
// board has no shuffle to give.
Routine GamePlayController::PostTileMatchSucceededSchedule() {
    // The first step waits at least one frame, so both matched tiles are off the board after it.
    co_await FeaturesAfterMatch();
    co_await SlideAfterMatch();
    GameBoard* board = GameBoard::Current();
    if (!board || board->CheckAnyMatch()) co_return;
    std::optional<GameBoard::ShuffleData> data = board->Shuffle();
    if (!data) co_return;
    co_await ShuffleAfterMatch(std::move(*data));
}

// With the default milestones, 75 of 100 is a share of 0.75, which passes 0.455 and 0.73 but not
// 0.99: 2 stars. A target of 0 or less gives none and avoids the division.
int GamePlayController::CountStars(float collected, float target) const {
    if (target <= 0) return 0;
    const float share = collected / target;
    int stars = 0;
    for (std::size_t i = 0; i < starProgressMilestone.size() && i < 3; ++i)
        if (starProgressMilestone[i] <= share) ++stars;
    return stars;
}

void GamePlayController::HandleGameWin() {
    GamePlayState::Pause();
    const int finished = level;
    UserData& data = *UserData::current;
    float collected = 0, target = 0;
    if (topPanelView && finished != 1) topPanelView->GetCollectedStar(collected, target);
    const int stars = finished == 1 ? 0 : CountStars(collected, target);
    RecordBoardWin(stars);
    if (board.kind == BoardRequest::Kind::Progress) {
        level = SaturatingAdd(level, 1);
        data.userStatus.level = level;
        AddSaturating(data.decorData.tilePackIndex, 1);
    }
    if (finished == 1) {
        // The tutorial board moves straight on: no popup, no coins.
        GamePlayState::NextLevel();
    } else {
        int bonusCoin = 0;
        const int previousCoin = Wallet::GoldPigCoins();
        if (PaysLikeNew()) {
            bonusCoin = Random::Range(20, 25);
            Wallet::AddGoldPigCoins(bonusCoin, kGoldPigCap);
            Wallet::AddCoins(bonusCoin);
        }
        OpenWinPopup(stars, bonusCoin, previousCoin);
        FadeOutMusic();
    }
    if (level >= 3) Log::Info("MANAGER ADS INTER");
}

void GamePlayController::HandleGameLose() {
    GamePlayState::Pause();
    OpenAskContinuePopup();
    FadeOutMusic();
    Log::Info("MANAGER ADS INTER");
}

// The time stood at 0, so the player gets 30 seconds. The time goes up before the routine starts,
// or its first counted frame would end the game again.
void GamePlayController::ContinueAfterTimeOut() {
    remainingTime += kContinueSeconds;
    if (topPanelView) topPanelView->SetRemainingTime(remainingTime);
    StartRoutine(UpdateTime());
    GamePlayState::Continue();
}

void GamePlayController::StopLevelRoutines() {
    StopAllRoutines();
    // Everything of the old level that holds the input lock stops too, and gives its own lock back as
    // it stops (each holds it through a scope). The count is never forced: a holder left running would
    // later take away the new level's lock instead of its own.
    StopLockHolders();
}

void GamePlayController::Replay() {
    StopLevelRoutines();
    StartGame();
}

void GamePlayController::NextLevel() {
    StopLevelRoutines();
    // After any board, the next one is the player's own next level.
    board = BoardRequest{};
    LoadLevel();
    GamePlayState::Pause();
    StartGame();
    InitCamera();
}

}  // namespace pf
