#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "home_scene_fixture.h"
#include "popups/blocking_image.h"
#include "popups/popup_daily_bonus.h"
#include "popups/popup_reward.h"
#include "popups/popup_system.h"
#include "popups/popup_theme.h"
#include "shell/start_bottom_ui_view.h"

namespace pf::testing {
namespace {

// The order of the home screen's layers while popups stack: the tab bar over its own views only, the
// back blocker dimming whatever lies beneath the top popup, and nothing beneath it taking taps.
TEST_F(HomeSceneFixture, ARewardOverTheDailyBonusCoversTheBarAndDimsTheBonusUntilItCloses) {
    LoadHome();
    auto* bar = Live<StartBottomUIView>();
    PopupSystem* popups = PopupSystem::Instance();
    ASSERT_TRUE(bar && popups && popups->backBlocker);
    Image* blocker = popups->backBlocker->GetComponent<Image>();
    ASSERT_NE(blocker, nullptr);

    Tap("TabDailyBonus");
    StepSeconds(0.4);
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup);
    EXPECT_EQ(blocker->color.a, 0) << "one popup: the background effect dims the screen, not the blocker";

    Tap("ButtonReceive");  // the first day's gift: the reward popup opens over the bonus
    StepSeconds(0.6);
    auto* reward = Live<PopupReward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingUnderPopup);
    GameObject* blockerObject = popups->backBlocker->gameObject();
    EXPECT_EQ(blockerObject->SiblingIndex() + 1, reward->gameObject()->SiblingIndex());
    EXPECT_GT(blocker->color.a, 0.3f) << "the bonus beneath must read as beneath";
    // The tabs lie beneath the reward: a tap on one is a tap beside the reward, which closes it, and
    // does not switch the view beneath.
    Tap("TabTheme");
    StepSeconds(1.0);
    EXPECT_EQ(Live<PopupTheme>(), nullptr);
    EXPECT_EQ(Live<PopupReward>(), nullptr);
    ASSERT_NE(Live<PopupDailyBonus>(), nullptr);
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup) << "the bonus is on top again";
    EXPECT_EQ(blocker->color.a, 0);
    // Now the tab is the bar's again and opens the themes (over the bonus: the closed reward is still
    // the current popup, so the force-close finds nothing to close), with the bonus dimmed beneath.
    Tap("TabTheme");
    StepSeconds(0.5);
    EXPECT_NE(Live<PopupTheme>(), nullptr);
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup);
    EXPECT_GT(blocker->color.a, 0.3f);
}

TEST_F(HomeSceneFixture, TheRewardsShownSitInTheMiddleOfTheirPanel) {
    LoadHome();
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        auto* reward =
            PopupSystem::GetOpenBuilder().SetType(PopupType::Reward).SetOpenMode(PopupOpenMode::Overlay).Open<PopupReward>();
        ASSERT_NE(reward, nullptr);
        const PopupReward::RewardType types[] = {PopupReward::RewardType::Coin, PopupReward::RewardType::BoosterShuffle,
                                                 PopupReward::RewardType::BoosterHint};
        for (int i = 0; i < count; ++i) reward->AddReward(types[i], 10);
        StepSeconds(0.5);
        float sum = 0;
        int shown = 0;
        for (const auto& row : reward->rewardUIs)
            if (row.node->ActiveSelf()) {
                ++shown;
                sum += row.node->Rect()->anchoredPosition.x;
                if (count == 1) {
                    EXPECT_FLOAT_EQ(row.node->Rect()->anchoredPosition.x, 0);
                }
            }
        EXPECT_EQ(shown, count);
        EXPECT_NEAR(sum, 0, 1e-3f) << "the rows lean to one side";
        reward->Receive();
        StepSeconds(1.0);
    }
}

}  // namespace
}  // namespace pf::testing
