#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/time.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/game_play_controller.h"
#include "gameplay/play_scene_fixture.h"
#include "platform/ads/fake_ad_network.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"
#include "services/manager_ads.h"
#include "settings/settings.h"
#include "shell/loader.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_controller.h"

namespace pf {
namespace {

// The play scene with the game's own popups, answered through taps; the ads come from the test double.
class PlayScenePopupsTest : public testing::PlaySceneFixture {
protected:
    FakeAdNetwork* ads = nullptr;

    void SetUp() override {
        PlaySceneFixture::SetUp();
        auto owned = std::make_unique<FakeAdNetwork>();
        ads = owned.get();
        ManagerAds::SetNetwork(std::move(owned));
        auto* s = GameObject::Create("SETTINGS")->AddComponent<Settings>();
        s->adINTER_ID = "inter";
        s->adRW_ID = "rw";
        DontDestroyOnLoad(s->gameObject());  // the play scene replaces the test scene
        ManagerAds::Init(false);
        Ready();
    }
    void TearDown() override {
        GetEngine().DestroyAllNow();
        PlaySceneFixture::TearDown();
    }
    void Ready() {
        ads->SetReady(AdFormat::Rewarded, "rw");
        ads->SetReady(AdFormat::Interstitial, "inter");
    }
    PopupBase* Top() const {
        return popups->popupInfoList.empty() ? nullptr : popups->popupInfoList.back()->instance.Get();
    }
    // Waits until the top popup is of `type`, shown and taking taps.
    // Every popup closed and gone (closing ones have finished their animation).
    bool Gone() {
        bool gone = RunUntil([&] { return popups->IsClear() && popups->rootNode->Children().size() == 1; });
        return gone;
    }
    bool Shown(PopupType type) {
        return RunUntil([&] {
            PopupBase* p = Top();
            return p && p->GetType() == type && p->gameObject()->ActiveSelf() && p->CanClose();
        });
    }
    void Tap(const std::string& path) {
        PopupBase* p = Top();
        ASSERT_NE(p, nullptr);
        GameObject* button = p->gameObject()->FindChild(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(RunUntil([&] { return button->ActiveInHierarchy(); })) << path;  // popped in
        Input::InjectTap(button);
        Step();
    }
    // The level clock reaches zero while playing (as after the first tap with little time left).
    void RunOutTheClock() {
        controller->remainingTime = 0.1f;
        GamePlayState::Play();
    }
    void Start(int level) {
        StartAtLevel(level);
        ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
    }
};

TEST_F(PlayScenePopupsTest, WinDoubledByAWatchedAdThenTheNextLevelAfterAnInterstitial) {
    Start(5);
    controller->HandleGameWin();
    const int paid = Status().coinCount;
    ASSERT_TRUE(Shown(PopupType::GameWin));
    EXPECT_FALSE(GamePlayState::IsPlaying());

    Tap("Panel/Btn_DoubleCoins");
    ASSERT_TRUE(ads->showing);
    ads->CloseAd(true);
    EXPECT_EQ(Status().coinCount, paid) << "the game is paused behind the ad";
    Step();  // the focus comes back, then the reward
    EXPECT_EQ(Status().coinCount, 2 * paid);
    ASSERT_TRUE(Shown(PopupType::Reward));
    Tap("Panel/ClaimButton");
    // The back blocker comes back beneath the win popup once the reward popup has faded out.
    ASSERT_TRUE(RunUntil([&] { return popups->rootNode->Children().size() == 2; }));
    ASSERT_TRUE(Shown(PopupType::GameWin));
    Ready();
    int nextLevels = 0;
    Subscription next = GamePlayState::GameNextLevelEvent().Subscribe([&] { ++nextLevels; });
    Tap("Panel/NextLevelButton");
    ASSERT_TRUE(RunUntil([&] { return nextLevels == 1; }));
    EXPECT_EQ(controller->level, 6);
    EXPECT_EQ(UserData::current->userStatus.level, 6);
    ASSERT_TRUE(ads->showing);
    EXPECT_EQ(ads->showing->format, AdFormat::Interstitial);
    EXPECT_TRUE(popups->IsClear());
    EXPECT_GT(GameBoard::Current()->GetTileCount(), 0);
}

// Another window taking the focus stops play behind the pause popup, as the pause button does; our own
// full-screen ads take the focus too, and the game simply waits behind them.
TEST_F(PlayScenePopupsTest, LosingTheWindowFocusOpensThePausePopupOurOwnAdsDoNot) {
    Start(4);
    ManagerAds::ShowRewardedAd([] {});
    ASSERT_TRUE(ads->showing);
    Step(30);
    EXPECT_TRUE(popups->IsClear());
    ads->CloseAd(false);
    Step(30);
    EXPECT_TRUE(popups->IsClear());

    GetEngine().SendApplicationFocus(false);
    ASSERT_TRUE(Shown(PopupType::GamePause));
    EXPECT_TRUE(GamePlayState::IsPausing());
    GetEngine().SendApplicationFocus(true);
    GetEngine().SendApplicationFocus(false);
    Step(30);
    EXPECT_EQ(popups->popupInfoList.size(), 1u) << "one pause popup, however often the focus goes";
}

// Pausing is safe: another window taking the focus opens the pause popup, and the bomb waits under it
// as the clock does, so CONTINUE goes on from where the player left instead of losing the level.
TEST_F(PlayScenePopupsTest, ABombWaitsUnderThePausePopupThatAFocusLossOpened) {
    Start(5);
    ASSERT_GT(controller->levelConfig.boom, 0);
    BombController* bomb = nullptr;
    for (BombController* b : GetEngine().FindObjectsOfType<BombController>())
        if (b->gameObject()->ActiveSelf()) bomb = b;
    ASSERT_TRUE(bomb);
    GamePlayState::Play();
    Step(60);
    const float left = bomb->time;
    ASSERT_LT(left, bomb->duration);
    GetEngine().SendApplicationFocus(false);
    ASSERT_TRUE(Shown(PopupType::GamePause));
    GetEngine().SendApplicationFocus(true);
    Step(60 * 20);
    EXPECT_NEAR(bomb->time, left, 0.05f);
    Tap("Panel/ContinueButton");
    ASSERT_TRUE(Gone());
    Step(30);
    EXPECT_FALSE(bomb->HasExploded());
    EXPECT_TRUE(GamePlayState::IsPlaying());
    EXPECT_LT(bomb->time, left) << "and counts again once play goes on";
}

// The level-end popups come up under a pointer busy with the tiles. Until a popup has opened, a press
// on a tile (the blocker beside the popup takes it) or on its buttons does nothing: no close, no video;
// once opened, it takes taps.
TEST_F(PlayScenePopupsTest, LevelEndPopupsTakeTapsOnlyOnceOpened) {
    Start(4);
    GameObject* tile = GameBoard::Current()->tileList.front()->gameObject();
    RunOutTheClock();
    const std::pair<PopupType, const char*> popupsInTurn[] = {{PopupType::AskContinue, "Panel/ContinueButton"},
                                                              {PopupType::GameLose, "Panel/ReplayButton"}};
    for (const auto& [type, buttonPath] : popupsInTurn) {
        SCOPED_TRACE(ToString(type));
        ASSERT_TRUE(RunUntil([&] { return Top() && Top()->GetType() == type; }));
        PopupBase* popup = Top();
        GameObject* button = popup->gameObject()->FindChild(buttonPath);
        ASSERT_TRUE(button);
        for (int i = 0; i < 3 && !popup->CanClose(); ++i) {
            Input::InjectTap(tile);
            Step();
            Input::InjectTap(button);
            Step();
        }
        ASSERT_FALSE(popup->CanClose()) << "still opening";
        EXPECT_FALSE(ads->showing);
        EXPECT_EQ(Top(), popup) << "not closed";
        ASSERT_TRUE(Shown(type));
        if (type == PopupType::AskContinue) {
            Input::InjectTap(tile);  // beside the opened popup: it closes, as refusing the offer
            Step();
            EXPECT_FALSE(ads->showing);
        }
    }
    Input::InjectTap(Top()->gameObject()->FindChild("Panel/ReplayButton"));
    ASSERT_TRUE(Gone());
    EXPECT_GT(controller->remainingTime, 0);
}

TEST_F(PlayScenePopupsTest, TimeUpContinuedByAnAdAddsThirtySeconds) {
    Start(4);
    RunOutTheClock();
    ASSERT_TRUE(Shown(PopupType::AskContinue));
    Tap("Panel/ContinueButton");
    ASSERT_TRUE(ads->showing);
    // The ad runs longer than the popup's own countdown: the countdown stands still behind it.
    Step(600);
    EXPECT_TRUE(Shown(PopupType::AskContinue));
    ads->CloseAd(true);
    ASSERT_TRUE(Gone());
    EXPECT_NEAR(controller->remainingTime, 30, 0.1f);
    EXPECT_TRUE(GamePlayState::IsPlaying());
    Step(60);
    EXPECT_NEAR(controller->remainingTime, 29, 0.1f);
}

TEST_F(PlayScenePopupsTest, CountdownRunsOutIntoTheLosePopupAndReplayRestartsTheLevel) {
    Start(4);
    const float full = controller->remainingTime;
    RunOutTheClock();
    ASSERT_TRUE(Shown(PopupType::AskContinue));
    ASSERT_TRUE(Shown(PopupType::GameLose));
    Tap("Panel/ReplayButton");
    ASSERT_TRUE(Gone());
    Step(5);
    EXPECT_EQ(controller->level, 4);
    EXPECT_GT(GameBoard::Current()->GetTileCount(), 0);
    // The clock starts again from the level's full time.
    EXPECT_LE(controller->remainingTime, full);
    EXPECT_GT(controller->remainingTime, full - 1);
}

TEST_F(PlayScenePopupsTest, PauseButtonThenRestart) {
    Start(4);
    GameObject* pause = GetEngine().FindObject("PauseButton");
    ASSERT_NE(pause, nullptr);
    Input::InjectTap(pause);
    ASSERT_TRUE(Shown(PopupType::GamePause));
    EXPECT_FALSE(GamePlayState::IsPlaying());
    int restarts = 0;
    Subscription s = GamePlayState::GamePostRestartEvent().Subscribe([&] { ++restarts; });
    Tap("Panel/Btn_Restart");
    ASSERT_TRUE(Gone());
    EXPECT_EQ(restarts, 1);
}

}  // namespace
}  // namespace pf
