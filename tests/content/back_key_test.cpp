#include <gtest/gtest.h>

#include "../shell/home_scene_fixture.h"
#include "popups/popup_daily_bonus.h"
#include "popups/popup_game_pause.h"
#include "popups/popup_setting.h"
#include "popups/popup_system.h"
#include "tiles/game_play_state.h"

namespace pf::testing {
namespace {

// Esc is the back key in every scene.
class BackKeyTest : public HomeSceneFixture {
  protected:
    void Esc() {
        Input::InjectKey(KeyCode::Escape);
        StepSeconds(0.6);  // the key, then the close or open animation
    }
    std::string Scene() const {
        return engine->Scenes().ActiveScene() ? engine->Scenes().ActiveScene()->Name() : std::string();
    }
};

TEST_F(BackKeyTest, HomeClosesTheTopPopupThenTheOneBeneathThenDoesNothing) {
    LoadHome();
    Tap("TabDailyBonus");
    StepSeconds(0.4);
    PopupSystem::GetOpenBuilder().SetType(PopupType::Setting).SetOpenMode(PopupOpenMode::Overlay).Open();
    StepSeconds(0.4);
    Esc();
    EXPECT_EQ(Live<PopupSetting>(), nullptr);
    EXPECT_NE(Live<PopupDailyBonus>(), nullptr);
    Esc();
    EXPECT_EQ(Live<PopupDailyBonus>(), nullptr);
    EXPECT_TRUE(PopupSystem::Instance()->IsClear());
    Esc();
    EXPECT_TRUE(PopupSystem::Instance()->IsClear());
    EXPECT_EQ(Scene(), "GameStartScene");
}

TEST_F(BackKeyTest, PlayPausesThenContinuesAndAWinStaysUp) {
    LoadHome();
    Data().userStatus.level = 2;
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("GamePlayScene"));
    StepSeconds(3);
    ASSERT_TRUE(PopupSystem::Instance()->IsClear());
    Esc();
    EXPECT_NE(Live<PopupGamePause>(), nullptr);
    EXPECT_TRUE(GamePlayState::IsPausing());
    Esc();  // as a tap beside the pause popup: play goes on
    EXPECT_EQ(Live<PopupGamePause>(), nullptr);
    EXPECT_TRUE(GamePlayState::IsPlaying());
    EXPECT_FALSE(GamePlayState::IsPausing());
    // A dialog with nothing to do beside it (the win) keeps the key to itself.
    PopupBase* win = PopupSystem::GetOpenBuilder()
                         .SetType(PopupType::GameWin)
                         .SetOpenMode(PopupOpenMode::Overlay)
                         .SetBackBlockerEvent(nullptr)
                         .Open();
    ASSERT_NE(win, nullptr);
    StepSeconds(0.5);
    Esc();
    EXPECT_EQ(PopupSystem::Instance()->GetCurrenPopup(), win);
    EXPECT_EQ(Live<PopupGamePause>(), nullptr);
}

TEST_F(BackKeyTest, PuzzleLeavesForHome) {
    LoadHome();
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("MinigameScene"));
    Step(5);
    Esc();
    StepSeconds(2);  // the loading cover
    EXPECT_EQ(Scene(), "GameStartScene");
}

}  // namespace
}  // namespace pf::testing
