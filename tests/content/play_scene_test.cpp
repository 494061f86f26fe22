/*
 * Plays whole levels in the real play scene, mostly through the self-playing driver, and checks
 * what the controller, popups and user data show afterwards. Each test starts a level through the
 * fixture, then steps frames until a condition holds or a frame limit runs out. The limits are
 * counted at 60 frames to the second. One test injects a tap itself instead of using the driver,
 * so that it knows exactly when the clock starts.
 */
#include "content/play_scene.h"

#include <functional>

#include "autoplay/auto_player.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/ui/text.h"
#include "gameplay/game_play_controller.h"
#include "gameplay/top_panel.h"
#include "popups/popup_system.h"
#include "services/manager_quenta.h"
#include "services/quenta_remote_link.h"
#include "tests/data/data_test_dir.h"
#include "tests/gameplay/play_scene_fixture.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// The play scene from a fresh data directory, played by the self-playing driver through injected taps.
using PlaySceneTest = testing::PlaySceneFixture;

TEST_F(PlaySceneTest, FirstLevelMovesStraightOnAndTheSecondIsWonWithCoinsSavedOnPause) {
    StartAtLevel(1);
    EXPECT_EQ(controller->level, 1);
    EXPECT_FALSE(controller->topPanelView->gameObject()->ActiveSelf());
    EXPECT_FALSE(controller->timeCount);
    AutoPlayer::Ensure();

    // Level 1 ends without a win popup or coins, so the level number is the only sign to wait for.
    ASSERT_TRUE(RunUntil([&] { return controller->level == 2; }));
    EXPECT_TRUE(popups->popupInfoList.empty());
    EXPECT_EQ(Status().coinCount, 0);
    // The tile pack index trails the level by one: 1 on level 2 here, and 2 once level 3 is
    // reached below.
    EXPECT_EQ(UserData::current->decorData.tilePackIndex, 1);
    // The second level: the panel shows, and it never has a clock.
    EXPECT_TRUE(controller->topPanelView->gameObject()->ActiveSelf());
    EXPECT_FALSE(controller->timeCount);
    EXPECT_FALSE(controller->topPanelView->timeObject->ActiveSelf());
    EXPECT_GT(GameBoard::Current()->GetTileCount(), 0);

    ASSERT_TRUE(RunUntil([&] { return PopupOpen(PopupType::GameWin); }));
    // The reward varies between 20 and 24, so the amount is kept and the gold pig and the saved
    // file are compared with it.
    const int coins = Status().coinCount;
    EXPECT_GE(coins, 20);
    EXPECT_LE(coins, 24);
    EXPECT_EQ(UserData::current->goldPigData.coinAmount, coins);
    EXPECT_EQ(Status().level, 3);
    EXPECT_EQ(UserData::current->decorData.tilePackIndex, 2);

    // The pause is what writes the file, so the text is read only after it.
    GetEngine().SendApplicationPause(true);
    const auto saved = testdata::ReadText(dir.path / "data" / "userdata_pairflow.txt");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find(R"("level":3)"), std::string::npos) << *saved;
    EXPECT_NE(saved->find(R"("coinCount":)" + std::to_string(coins)), std::string::npos);
}

TEST_F(PlaySceneTest, TheClockWaitsForTheFirstSelectionStopsWhilePausedAndRunsOutIntoAskContinue) {
    StartAtLevel(4);  // timed, and no tutorial covers the board
    ASSERT_TRUE(controller->timeCount);
    const float full = controller->remainingTime;
    Step(120);
    // Exact equality is meant: not even one frame's time may be taken off before the first
    // selection.
    EXPECT_EQ(controller->remainingTime, full);  // nothing selected yet

    GameBoard* board = GameBoard::Current();
    // The tap has to wait until the board is unlocked, or it could not count as the first
    // selection.
    ASSERT_TRUE(RunUntil([&] { return !GamePlayLocker::IsLocked(); }));
    auto match = board->CheckAnyMatch();
    ASSERT_TRUE(match);
    Input::InjectTap(board->GetTile(match->locations.front().x, match->locations.front().y)->gameObject());
    // One frame over a second: 61 frames take about 1.02 seconds, which lies within the 0.05
    // allowed around 1.
    Step(61);
    EXPECT_TRUE(GamePlayState::IsPlaying());
    EXPECT_NEAR(controller->remainingTime, full - 1.0f, 0.05f);

    GamePlayState::Pause();
    const float paused = controller->remainingTime;
    Step(90);
    EXPECT_EQ(controller->remainingTime, paused);
    GamePlayState::Continue();

    // The limit is the full time in frames plus 120 to spare, so a 90 second clock gets 5520
    // frames.
    ASSERT_TRUE(RunUntil([&] { return PopupOpen(PopupType::AskContinue); }, static_cast<int>(full * 60) + 120));
    EXPECT_EQ(controller->remainingTime, 0);
    EXPECT_FALSE(GamePlayState::IsPlaying());
    // The label still shows the last second although the remaining time is already 0.
    EXPECT_EQ(controller->topPanelView->timeText->GetText(), "00:01");
}

// The partner's invitation after 20 minutes lives outside the popup system and holds the level while it
// is up: the self-playing driver closes it with its cross, as a player would, and plays on.
TEST_F(PlaySceneTest, TheSelfPlayingDriverClosesThePartnerInvitationAndPlaysOn) {
    struct InvitingRemote : QuentaRemoteLink {
        bool ShouldDisplayPopUp() override { return true; }
    };
    StartAtLevel(4);
    GameObject* owner = GetEngine().FindObject(ManagerQuenta::kObjectName);
    ASSERT_NE(owner, nullptr);
    auto* partner = owner->GetComponent<ManagerQuenta>();
    ASSERT_NE(partner, nullptr);
    ManagerQuenta::SetRemoteLink(std::make_unique<InvitingRemote>());
    AutoPlayer* driver = AutoPlayer::Ensure();
    // Two taps show that the driver is already playing before the invitation interrupts it.
    ASSERT_TRUE(RunUntil([&] { return driver->tapsMade >= 2; }));

    partner->Call20MinutesPopUp();
    GameObject* invitation = partner->popUp20Minutes.Get();
    ASSERT_TRUE(invitation && invitation->ActiveInHierarchy());
    // Counted once the invitation is up, so the difference below holds just the taps made while it
    // was showing.
    const int taps = driver->tapsMade;
    ASSERT_TRUE(RunUntil([&] { return !invitation->ActiveInHierarchy(); }, 60 * 3));
    EXPECT_EQ(driver->tapsMade, taps + 1) << "one tap on the cross, none on the board beneath";
    // Level 5 is reached only by winning level 4, which proves the driver went on; the limit is
    // 18000 frames, or five minutes.
    ASSERT_TRUE(RunUntil([&] { return Status().level == 5; }, 60 * 300));
    // The link is static, so it is taken out again for the tests that follow.
    ManagerQuenta::SetRemoteLink(nullptr);
}

}  // namespace
}  // namespace pf
