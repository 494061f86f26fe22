#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/board_config.h"
#include "board/board_tile_data.h"
#include "board/level_config.h"
#include "board/match.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "tiles/board_request.h"
#include "tiles/game_board.h"

namespace pf {

class TopPanelView;
class CameraAligner;
class FeatureSpawner;
class TutorialController;
class TileMatchEffect;
class SpawnTileEffect;
class TileSliderEffect;
class TileShuffleEffect;
class PopupSystem;
class PopupBase;
class AudioManager;
class TileController;

// The play scene's conductor: loads the level the player has reached, sets up the top panel, the board
// and its features, runs the level clock and, after every match, the fixed schedule (hammers, sliding,
// a reshuffle when no move is left). An empty board is a win (coins, gold pig, stars, next level); a
// clock at 0 offers a continuation. Levels follow one another inside the same scene.
//
// Author it on an inactive object and activate it once the references are set: it loads and starts the
// first level as soon as it wakes, on the board that is already in the scene.
class GamePlayController : public Component {
public:
    // Authored references.
    TopPanelView* topPanelView = nullptr;
    GameObject* boosterView = nullptr;  // the booster bar
    CameraAligner* cameraAligner = nullptr;
    FeatureSpawner* featureSpawner = nullptr;
    TutorialController* tutorialController = nullptr;
    TileMatchEffect* tileMatchEffect = nullptr;
    SpawnTileEffect* tileSpawnEffect = nullptr;
    TileSliderEffect* tileSlideEffect = nullptr;
    TileShuffleEffect* tileShuffleEffect = nullptr;

    BoardTileData* boardData = nullptr;
    BoardConfig boardConfig;
    LevelConfig levelConfig;
    int level = 0;
    // Counts level starts (first start, replay, next level): what a level brings is on the board from
    // each of them, while `level` already names the next level from the moment of a win.
    int levelStarts = 0;
    float remainingTime = 0;
    bool timeCount = true;
    std::vector<float> starProgressMilestone{0.455f, 0.73f, 0.99f};
    PopupSystem* popupSystem = nullptr;
    AudioManager* audioManager = nullptr;
    std::vector<int> hammerLevel{7, 8, 10, 12, 13, 15};
    // The board being played: what was asked for, and the seed its tiles were dealt from.
    BoardRequest board;
    std::uint32_t boardSeed = 0;
    // Seconds of play on this board, from the first tap (the clock's own count stops at 0 and gains
    // the continue's seconds, so it cannot say how long the player took).
    float playSeconds = 0;

    static constexpr int kGoldPigCap = 2400;
    static constexpr float kContinueSeconds = 30;

    // Restarts the current level with the same records.
    void Replay();
    // Loads and starts the level now stored as the player's level.
    void NextLevel();
    void GamePause();
    void GameContinue();
    void HandleGameWin();
    void HandleGameLose();

    // Stars earned for a share of the level's star target: the milestones reached.
    int CountStars(float collected, float target) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadLevel();
    void StartGame();
    Routine UpdateTime();
    Routine PostTileMatchSucceededSchedule();
    void OnTileSelected(TileController* tile, bool selected);
    void OnTileMatchSucceeded(const Match& match);
    void OnPopupOpen(PopupBase* popup);
    void OnPopupClose(PopupBase* popup);
    void StopLevelRoutines();
    void ContinueAfterTimeOut();

    // Calls into the effects, features, sound and popups of the scene; each does nothing when the piece
    // is not in the scene.
    void ApplySoundSwitches();
    void StartMusic();
    void FadeOutMusic();
    void PlayPopupSound(PopupBase* popup, bool shown);
    void SetSlideOrder();
    void SetSpawnStar(bool on);
    void ShowPanels(bool on);
    void StartSpawnEffect();
    void StopLockHolders();
    void PlaceFeatures();
    void SetTutorialLevel();
    void InitCamera();
    Routine FeaturesAfterMatch();
    Routine SlideAfterMatch();
    Routine ShuffleAfterMatch(GameBoard::ShuffleData data);
    void OpenWinPopup(int stars, int bonusCoin, int previousCoin);
    // Counts the board in the statistics when it starts and when it is won.
    void RecordBoardStart();
    void RecordBoardWin(int stars);
    bool PaysLikeNew() const;
    void OpenAskContinuePopup();
    void DeveloperKeys();

    Subscriptions subscriptions;
    bool firstDailyClear = false;
};

}  // namespace pf
