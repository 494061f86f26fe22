#include "data/wallet.h"
#include "engine/app_options.h"
#include "engine/time.h"
#include "engine/input.h"
#include "gameplay/booster_shuffle.h"
#include "gameplay/hammer_controller.h"
#include "gameplay/tile_swap_texture_effect.h"
#include "gameplay/tutorial_level3.h"
#include "gameplay/top_panel.h"
#include "play_scene_fixture.h"
#include "popups/popup_ask_continue.h"
#include "testing/fixed_board.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

using GamePlayControllerTest = testing::PlaySceneFixture;

TEST_F(GamePlayControllerTest, HammersComeWithTheListedLevelsAndEveryLevelAfterFifteen) {
    // Each pair is a level and its expected hammers. Level 7 is on the list, 16 and 40 lie past
    // fifteen, and 9, 11, 14 and 2 are neither.
    const std::pair<int, int> cases[] = {{7, 2}, {16, 2}, {40, 2}, {9, 0}, {11, 0}, {14, 0}, {2, 0}};
    for (auto [level, hammers] : cases) {
        StartAtLevel(level);
        EXPECT_EQ(controller->level, level);
        EXPECT_EQ(controller->levelConfig.hammer, hammers) << "level " << level;
    }
}

TEST_F(GamePlayControllerTest, StarsCountTheMilestonesReached) {
    StartAtLevel(2);
    // Each pair is a share of the target and the stars it earns. The target is 100, so 45 points
    // earn none and 45.5 earn one: the first milestone lies between them.
    const std::pair<float, int> cases[] = {{0.45f, 0}, {0.455f, 1}, {0.73f, 2}, {0.99f, 3}, {1.0f, 3}};
    for (auto [share, stars] : cases) EXPECT_EQ(controller->CountStars(share * 100, 100), stars) << share;
    EXPECT_EQ(controller->CountStars(0, 0), 0);  // a level without a star target
}

TEST_F(GamePlayControllerTest, AWinFillsTheGoldPigUpToItsCapAndRaisesTheWinRequest) {
    StartAtLevel(5, [](UserData& d) {
        d.goldPigData.coinAmount = 2390;
        d.userStatus.coinCount = 100;
    });
    int announced = -1;
    {
        Subscription coins = Wallet::CoinsChanged().Subscribe([&announced](int c) { announced = c; });
        controller->HandleGameWin();
    }

    EXPECT_EQ(UserData::current->goldPigData.coinAmount, 2400);
    const int paid = Status().coinCount - 100;
    EXPECT_GE(paid, 20);
    EXPECT_LE(paid, 24);
    EXPECT_EQ(announced, Status().coinCount);
    EXPECT_EQ(Status().level, 6);
    EXPECT_TRUE(GamePlayState::IsPausing());
    EXPECT_TRUE(PopupOpen(PopupType::GameWin));
    EXPECT_TRUE(log.Contains("MANAGER ADS INTER"));
}

TEST_F(GamePlayControllerTest, AContinuationAfterTheTimeOutGivesThirtySecondsAndTheClockRunsAgain) {
    StartAtLevel(4);
    GamePlayState::Continue();
    // 0.05 s is three frames of play, so the time-out comes almost at once. Play was continued
    // first because the clock stands while the game is paused.
    controller->remainingTime = 0.05f;
    ASSERT_TRUE(RunUntil([&] { return PopupOpen(PopupType::AskContinue); }, 30));
    auto* ask = dynamic_cast<PopupAskContinue*>(popups->popupInfoList.back()->instance.Get());
    // The cast gives null when the newest popup is of another type, so the popup and its action
    // are both checked before the call.
    ASSERT_TRUE(ask && ask->OnContinueSucessAction);
    ask->OnContinueSucessAction();
    EXPECT_EQ(controller->remainingTime, 30);
    EXPECT_EQ(controller->topPanelView->remainingTime, 31);  // whole seconds shown, rounded up
    Step(60);
    EXPECT_NEAR(controller->remainingTime, 29, 0.05f);
}

TEST_F(GamePlayControllerTest, ReplayStartsTheSameLevelAgainWithNoSelection) {
    StartAtLevel(4);
    GameBoard* board = GameBoard::Current();
    ASSERT_TRUE(RunUntil([&] { return !GamePlayLocker::IsLocked(); }));
    // Counted before the first match, as the measure for the board after the replay.
    const int full = board->GetTileCount();
    auto match = board->CheckAnyMatch();
    ASSERT_TRUE(match);
    // The first and last locations of a match are its two tiles, so these two selections clear a
    // pair.
    TileMatchManager::SelectTile(board->GetTile(match->locations.front().x, match->locations.front().y));
    TileMatchManager::SelectTile(board->GetTile(match->locations.back().x, match->locations.back().y));
    ASSERT_EQ(board->GetTileCount(), full - 2);
    // This leaves one tile selected on purpose, which is the state that the restart has to clear.
    TileMatchManager::SelectTile(board->tileList.front());
    ASSERT_TRUE(TileMatchManager::SelectedTile());
    GamePlayState::Restart();
    EXPECT_EQ(board->GetTileCount(), full);
    EXPECT_EQ(controller->remainingTime, static_cast<float>(controller->levelConfig.time));
    EXPECT_FALSE(TileMatchManager::SelectedTile()) << "the first tap of the new level selects, not clears";
    EXPECT_EQ(controller->level, 4);
}

// Frames until the board takes taps again.
int FramesLocked(const std::function<void()>& step) {
    int frames = 0;
    // The limit of 600 frames, ten seconds, keeps a lock that is not released from hanging the
    // test; the caller then gets 600. A board that is already free gives 0.
    while (GamePlayLocker::IsLocked() && frames < 600) {
        step();
        ++frames;
    }
    return frames;
}

// A replay or a next level while an animation of the old level holds the input lock: the animation
// stops and gives its own lock back, and the new level is held by its own spawn animation, for as long
// as a level started from rest.
TEST_F(GamePlayControllerTest, ReplayAndNextLevelDuringALockHolderKeepTheNewLevelsLock) {
    StartAtLevel(7);  // hammers
    auto step = [this] { Step(); };
    ASSERT_TRUE(RunUntil([&] { return !GamePlayLocker::IsLocked(); }));
    GamePlayState::Restart();
    // This is the reference for the rounds below: the lock time of a restart with no other holder.
    // It has to be well above zero, or a new level without any lock could pass the comparison.
    const int own = FramesLocked(step);
    ASSERT_GT(own, 10);

    GameBoard* board = GameBoard::Current();
    Engine& engine = GetEngine();
    // Each entry starts an animation that takes the lock. The objects are looked up when the entry
    // runs, so it works on what the scene holds after the earlier restarts.
    const std::pair<const char*, std::function<void()>> holders[] = {
        {"booster shuffle", [&] { engine.FindObjectOfType<BoosterShuffle>()->Use(); }},
        {"flip wave",
         [&] {
             engine.FindObjectOfType<TileSwapTextureEffect>()->PlayEffect(board->GetTiles(), board->GetWidth(),
                                                                          board->GetHeight(), nullptr);
         }},
        {"hammer strike", [&] { engine.FindObjectOfType<HammerController>()->PlayEffect(); }},
    };
    // Two ways out of the level and three holders make six rounds on one scene. A round begins by
    // checking that the lock is free, so one left over from the round before is caught there.
    for (bool next : {false, true}) {
        for (const auto& [name, start] : holders) {
            SCOPED_TRACE(std::string(name) + (next ? ", next level" : ", replay"));
            ASSERT_FALSE(GamePlayLocker::IsLocked());
            start();
            // Three frames in, the animation is under way and still holds its lock, which is the
            // moment the level has to change.
            Step(3);
            ASSERT_TRUE(GamePlayLocker::IsLocked());
            if (next) {
                UserData::current->userStatus.level = 7;  // the same board shape, so the timing compares
                GamePlayState::NextLevel();
            } else {
                GamePlayState::Restart();
            }
            // A holder that kept its lock would make this longer, and one that gave back the new
            // level's lock would make it shorter. One frame of difference is allowed.
            EXPECT_NEAR(FramesLocked(step), own, 1);
            // Two more seconds give a late callback of the stopped animation time to fire before
            // the count is read.
            Step(120);
            EXPECT_EQ(GamePlayLocker::Current()->lockCount, 0) << "every holder gave back exactly its own";
        }
    }
}

// The "Beat the clock" overlay points at the clock but does not hold it. On a first visit the clock waits
// for the first selection (the overlay gone or not); after a restart from the pause popup, whose close
// lets play go on, it runs beneath the overlay, which shows again.
TEST_F(GamePlayControllerTest, TheLevelThreeClockRunsUnderItsOverlayOnceTheLevelIsPlaying) {
    StartAtLevel(3);
    TutorialLevel3* overlay = GetEngine().FindObjectOfType<TutorialLevel3>();
    ASSERT_TRUE(overlay);
    const float full = static_cast<float>(controller->levelConfig.time);
    ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
    ASSERT_TRUE(overlay->Showing());
    Step(120);
    EXPECT_EQ(controller->remainingTime, full) << "nothing selected yet";
    overlay->Continue();
    ASSERT_FALSE(overlay->Showing());
    Step(60);
    EXPECT_EQ(controller->remainingTime, full);
    GameBoard* board = GameBoard::Current();
    Input::InjectTap(board->tileList.front()->gameObject());
    Step(60);
    EXPECT_NEAR(controller->remainingTime, full - 1, 0.05f) << "the first selection starts the clock";

    GameObject* pause = GetEngine().FindObject("PauseButton");
    ASSERT_TRUE(pause);
    Input::InjectTap(pause);
    PopupBase* popup = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        popup = popups->popupInfoList.empty() ? nullptr : popups->popupInfoList.back()->instance.Get();
        return popup && popup->GetType() == PopupType::GamePause && popup->CanClose();
    }));
    GameObject* restart = popup->gameObject()->FindChild("Panel/Btn_Restart");
    ASSERT_TRUE(restart);
    Input::InjectTap(restart);
    // The level starts again once the popup's close animation has run.
    ASSERT_TRUE(RunUntil([&] { return overlay->Showing(); }, 60));
    EXPECT_TRUE(popups->IsClear());
    EXPECT_TRUE(GamePlayState::IsPlaying());
    const float restarted = controller->remainingTime;
    EXPECT_GT(restarted, full - 1);
    Step(60);
    EXPECT_NEAR(controller->remainingTime, restarted - 1, 0.05f) << "the clock runs under the overlay";
    EXPECT_TRUE(overlay->Showing());
}

TEST_F(GamePlayControllerTest, SpaceFreezesTheGameOnlyWithTheDeveloperOption) {
    StartAtLevel(4);
    // The option is global, so its value is kept and put back at the end. The checks are EXPECTs,
    // which carry on after a failure, so the last line is still reached.
    const bool dev = AppOptions::Get().dev;
    AppOptions::Get().dev = false;
    Input::InjectKey(KeyCode::Space);
    Step(3);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // a desktop player's habit does not stop the game
    AppOptions::Get().dev = true;
    Input::InjectKey(KeyCode::Space);
    Step(3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    AppOptions::Get().dev = dev;
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

// The controller's after-match schedule on a board laid out by hand over the level it loaded.
class AfterMatchTest : public testing::PlaySceneFixture {
protected:
    void Lay(const std::vector<std::string>& rows) {
        controller->boardData->Initialize(controller->levelConfig, testing::FixedShape(rows));
        board = GameBoard::Current();
        board->SpawnTiles(*controller->boardData);
        ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
    }
    void Match(int xa, int ya, int xb, int yb) {
        TileMatchManager::SelectTile(board->GetTile(xa, ya));
        TileMatchManager::SelectTile(board->GetTile(xb, yb));
    }
    GameBoard* board = nullptr;
};

TEST_F(AfterMatchTest, AMatchThatLeavesNoConnectablePairReshufflesTheBoard) {
    StartAtLevel(4);
    // Single pictures wall in pairs that cannot meet; only the 0s on the left connect.
    Lay({".abcde",
         ".f123g",
         ".h391i",
         "0j425k",
         "0lmnop"});
    // y counts from the bottom, so the two 0s are cells (0, 0) and (0, 1), one above the other.
    Match(0, 0, 0, 1);
    ASSERT_FALSE(board->CheckAnyMatch());  // right after the match nothing connects
    // The reshuffle follows on the controller's schedule and not within the match, so it needs
    // these frames.
    Step(10);
    EXPECT_TRUE(board->CheckAnyMatch());
    // The layout has 27 tiles and the match took two; the shuffle moves the other 25 and removes
    // none.
    EXPECT_EQ(board->GetTileCount(), 25);
    EXPECT_FALSE(PopupOpen(PopupType::GameWin));
}

TEST_F(AfterMatchTest, AMatchThatEmptiesTheBoardWinsWithoutAShuffle) {
    StartAtLevel(4);
    Lay({"1..1",
         "...."});
    // Messages from loading the level are dropped, so the search below sees just what the match
    // caused.
    log.Clear();
    // The pair sits at both ends of the top row, y = 1, with two empty cells between them.
    Match(0, 1, 3, 1);
    Step(70);
    EXPECT_TRUE(PopupOpen(PopupType::GameWin));
    // An empty board has no connectable pair either, so the win has to be recognised before the
    // search that leads to a shuffle.
    EXPECT_FALSE(log.Contains("Can not find match, shuffle again"));
    EXPECT_EQ(Status().level, 5);
}

}  // namespace
}  // namespace pf
