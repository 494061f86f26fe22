/*
 * Plays the popups at the end of a level through the real popup system: win, lose, ask to
 * continue, gold pig and reward. Tests open a popup, move time on with Wait, tap buttons by their
 * path and then check texts, the popup list, the wallet and the ads. The fixture counts restart,
 * next level and coin events, because much of what a button starts happens only after the popup's
 * close animation. Wait lengths follow the animations, so a change of their timing shows up here.
 */
#include <gtest/gtest.h>

#include "data/wallet.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popup_scene_fixture.h"
#include "popups/popup_ask_continue.h"
#include "popups/popup_game_lose.h"
#include "popups/popup_game_win.h"
#include "popups/popup_gold_pig.h"
#include "popups/popup_reward.h"
#include "tiles/game_play_state.h"

namespace pf {
namespace {

std::string TextOf(Component* popup, const std::string& path) {
    GameObject* g = popup->gameObject()->FindChild(path);
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<none>";
}

class LevelEndPopupsTest : public testing::PopupSceneFixture {
protected:
    Subscriptions subs;
    int restarts = 0, nextLevels = 0, coinUpdates = 0;
    void SetUp() override {
        PopupSceneFixture::SetUp();
        subs += GamePlayState::GamePostRestartEvent().Subscribe([this] { ++restarts; });
        subs += GamePlayState::GameNextLevelEvent().Subscribe([this] { ++nextLevels; });
        subs += Wallet::CoinsChanged().Subscribe([this](int) { ++coinUpdates; });
    }
    void TearDown() override {
        // The handlers capture this fixture, so they are removed before the base class takes the
        // scene down.
        subs.Clear();
        PopupSceneFixture::TearDown();
    }
    // As the play controller opens it after a win.
    PopupGameWin* OpenWin(int stars, int bonus, int previous) {
        auto* win = PopupSystem::GetOpenBuilder()
                        .SetType(PopupType::GameWin)
                        .SetOpenMode(PopupOpenMode::Overlay)
                        .SetBackBlockerEvent(nullptr)
                        .SetDelayTime(1)
                        .Open<PopupGameWin>();
        // Stars and coins are set after Open but within the 1 s delay, so they are in place when
        // the popup appears and its reveal begins.
        win->collectedStarCount = stars;
        win->SetGoldPigBonusCoin(bonus, previous, 2400);
        return win;
    }
};

TEST_F(LevelEndPopupsTest, WinRevealsStarsFillsThePigThenTakesTaps) {
    Data().userStatus.level = 5;  // already advanced by the controller
    PopupGameWin* win = OpenWin(2, 22, 1000);
    EXPECT_EQ(TextOf(win, "Panel/TextCoinLevel"), "+22");
    Wait(1);
    EXPECT_TRUE(win->gameObject()->ActiveSelf());
    // The popup shows the level just won, one less than the stored level: 5 gives 4.
    EXPECT_EQ(TextOf(win, "Panel/LevelText"), "4");
    EXPECT_EQ(win->starImages[0]->gameObject()->transform.localScale.x, 0);
    // A tap on next during the reveal does nothing: the popup ignores taps until the pig tween starts.
    Tap(Find(win, "Panel/NextLevelButton"));
    EXPECT_FALSE(win->nextLevelOnClose);
    // The middle term is 0.15 s for each of the two stars, so the reveal takes 1 s here. With no
    // stars that term drops out, as in the next test.
    Wait(0.4 + 0.15 * 2 + 0.3);
    EXPECT_TRUE(win->canClose);
    EXPECT_FLOAT_EQ(win->starImages[1]->gameObject()->transform.localScale.x, 1);
    EXPECT_EQ(win->starImages[2]->gameObject()->transform.localScale.x, 0);
    // The pig counts up from 1000 by the bonus of 22 to 1022, and the bar follows at 1022 / 2400,
    // about 0.43 full.
    Wait(0.6);
    EXPECT_EQ(TextOf(win, "Panel/GoldPigCoinText"), "1022");
    EXPECT_NEAR(win->goldPigProgressImage->FillAmount(), 1022.f / 2400, 1e-4);
    {
        // The count and the capacity read as one text, centred on the bar.
        auto* count = Find(win, "Panel/GoldPigCoinText")->GetComponent<Text>();
        auto* cap = Find(win, "Panel/GoldPigMax")->GetComponent<Text>();
        const RectTransform* a = count->gameObject()->Rect();
        const RectTransform* b = cap->gameObject()->Rect();
        // The count's right edge must meet the capacity's left edge. Both edges are taken as half
        // a width from the anchored position, which holds for a centred pivot.
        const float countEnd = a->anchoredPosition.x + a->sizeDelta.x / 2;
        EXPECT_NEAR(countEnd, b->anchoredPosition.x - b->sizeDelta.x / 2, 0.5f);
        // The two texts spread out from where they join. With widths of 80 and 100 they would
        // reach from -80 to +100 around it, so their middle lies (100 - 80) / 2 = 10 to the right.
        const float middle = countEnd + (cap->PreferredSize().x - count->PreferredSize().x) / 2;
        const RectTransform* bar = Find(win, "Panel/GoldPigBar")->Rect();
        EXPECT_NEAR(middle, bar->anchoredPosition.x, 1.f);
    }
    // Taps beside it do nothing.
    TapBeside();
    EXPECT_FALSE(system->IsClear());

    Tap(Find(win, "Panel/NextLevelButton"));
    EXPECT_EQ(nextLevels, 0);  // only once the close animation is over
    Wait(0.35);
    EXPECT_EQ(nextLevels, 1);
    // Leaving for the next level also shows one interstitial.
    EXPECT_EQ(ads->shows, 1);
    EXPECT_EQ(ads->showing->format, AdFormat::Interstitial);
    EXPECT_TRUE(system->IsClear());
}

TEST_F(LevelEndPopupsTest, WinThatFillsThePigOpensTheGoldPigPopup) {
    PopupGameWin* win = OpenWin(0, 24, 2390);
    // No stars to reveal, so the wait is the 1 s delay, the fixed parts of the reveal and then the
    // pig's count.
    Wait(1 + 0.4 + 0.3 + 0.55);
    // 2390 + 24 would be 2414, but the count stops at the capacity of 2400.
    EXPECT_EQ(TextOf(win, "Panel/GoldPigCoinText"), "2400");
    PopupBase* top = system->popupInfoList.back()->instance.Get();
    EXPECT_EQ(top->GetType(), PopupType::GoldPig);
    // Opened from the win popup, its play button does nothing.
    Wait(0.3);
    Tap(Find(top, "Panel/Btn_Play"));
    // Both popups are still open, the win popup below and the gold pig on top.
    EXPECT_EQ(system->popupInfoList.size(), 2u);
}

TEST_F(LevelEndPopupsTest, DoublingPaysOnceForAWatchedAdAndShowsTheReward) {
    Data().userStatus.coinCount = 100;
    PopupGameWin* win = OpenWin(3, 21, 0);
    Wait(2.5);
    Tap(Find(win, "Panel/Btn_DoubleCoins"));
    ASSERT_TRUE(ads->showing);
    // The reward popup is already open while the ad is still showing, but the coins are paid only
    // when the ad has finished.
    PopupBase* top = system->popupInfoList.back()->instance.Get();
    ASSERT_EQ(top->GetType(), PopupType::Reward);
    EXPECT_EQ(TextOf(top, "Panel/Reward_Coin/Amount"), "x21");
    FinishAd(true);
    // The 21 coins of the level are added once, 100 + 21 = 121, while the win popup shows the
    // doubled 42.
    EXPECT_EQ(Data().userStatus.coinCount, 121);
    EXPECT_EQ(coinUpdates, 1);
    EXPECT_EQ(TextOf(win, "Panel/TextCoinLevel"), "+42");

    Wait(0.6);
    Tap(Find(top, "Panel/ClaimButton"));
    Wait(0.3);
    // Another ad is made ready so that a missing ad cannot be the reason why the second tap pays
    // nothing.
    ads->SetReady(AdFormat::Rewarded, "rw");
    Tap(Find(win, "Panel/Btn_DoubleCoins"));
    FinishAd(true);
    EXPECT_EQ(Data().userStatus.coinCount, 121);
}

TEST_F(LevelEndPopupsTest, DoublingWithoutAWatchedAdGivesNothing) {
    Data().userStatus.coinCount = 100;
    PopupGameWin* win = OpenWin(1, 20, 0);
    Wait(2.5);
    Tap(Find(win, "Panel/Btn_DoubleCoins"));
    // The ad ends without having been watched, so the coins stay at 100 and the popup does not
    // count as doubled.
    FinishAd(false);
    EXPECT_EQ(Data().userStatus.coinCount, 100);
    EXPECT_FALSE(win->Doubled());
}

TEST_F(LevelEndPopupsTest, CountdownRunningOutHandsOverToTheLosePopup) {
    Data().userStatus.level = 7;
    int continued = 0;
    auto* ask = Open<PopupAskContinue>(PopupType::AskContinue);
    ask->OnContinueSucessAction = [&] { ++continued; };
    Wait(0.3);
    EXPECT_TRUE(ask->CountdownRunning());
    // The countdown shows 3 after these 2.1 s, and the next 3 s let it run out.
    Wait(2.1);
    EXPECT_EQ(TextOf(ask, "Panel/Countdown/CountdownText"), "3");
    Wait(3);
    // A popup leaves the list as soon as it starts to close, and the lose popup joins it only
    // afterwards, so the list is empty for a moment.
    EXPECT_TRUE(system->popupInfoList.empty());  // closing
    Wait(0.5);
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    auto* lose = dynamic_cast<PopupGameLose*>(system->popupInfoList[0]->instance.Get());
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(lose->gameObject()->ActiveSelf());
    // Running out of time gives the time-up reason; the bomb reason must stay hidden.
    EXPECT_TRUE(lose->loseReasonTimeUp->ActiveSelf());
    EXPECT_FALSE(lose->loseReasonBomb->ActiveSelf());
    EXPECT_EQ(TextOf(lose, "Panel/LevelText"), "LEVEL 7");
    EXPECT_EQ(continued, 0);

    // Replay: the popup closes, then the level restarts and no popup remains.
    Wait(0.3);
    TapBeside();  // no back blocker event: nothing happens
    EXPECT_EQ(system->popupInfoList.size(), 1u);
    Tap(Find(lose, "Panel/ReplayButton"));
    // The tap only starts the closing. The restart follows once the animation is over.
    EXPECT_EQ(restarts, 0);
    Wait(0.35);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(system->IsClear());
}

TEST_F(LevelEndPopupsTest, ContinueByAWatchedAdAddsTheTimeInsteadOfLosing) {
    int continued = 0;
    auto* ask = Open<PopupAskContinue>(PopupType::AskContinue);
    ask->OnContinueSucessAction = [&] { ++continued; };
    Wait(1);
    Tap(Find(ask, "Panel/ContinueButton"));
    ASSERT_TRUE(ads->showing);
    // The ad covers the game: the phone takes the focus away, and the countdown waits.
    engine->SendApplicationFocus(false);
    // 6 s would be enough for the countdown to run out, so a popup that is still open shows that
    // it stood still without the focus.
    Wait(6);
    EXPECT_FALSE(system->IsClear());
    // The ad's result arrives before the focus comes back, so the popup has to accept it while its
    // countdown is still waiting.
    FinishAd(true);
    engine->SendApplicationFocus(true);
    Wait(0.5);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(system->IsClear());
}

// Beside the popup once it has opened; during its open animation the tap was meant for the board.
TEST_F(LevelEndPopupsTest, TapBesideTheOpenedAskContinuePopupLosesAtOnce) {
    auto* ask = Open<PopupAskContinue>(PopupType::AskContinue);
    ask->OnContinueSucessAction = [] { FAIL(); };
    // 0.1 s is still within the open animation. The tap must be ignored there and not saved up,
    // which is why the same popup is expected 0.2 s later.
    Wait(0.1);
    TapBeside();
    Wait(0.2);
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->instance.Get(), ask);
    ASSERT_TRUE(ask->CanClose());
    TapBeside();
    Wait(0.6);
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->instance->GetType(), PopupType::GameLose);
}

TEST_F(LevelEndPopupsTest, BombLossShowsTheBombReasonAndHomeLeavesAfterTheCloseAnimation) {
    auto* lose = PopupSystem::GetOpenBuilder()
                     .SetType(PopupType::GameLose)
                     .SetOpenMode(PopupOpenMode::Queue)
                     .SetBackBlockerEvent(nullptr)
                     .SetDelayTime(0.15f)
                     .Open<PopupGameLose>();
    // The reason is set during the 0.15 s delay, before the popup is first seen.
    lose->SetLoseReason(LoseReason::BombExploded);
    Wait(0.15);
    EXPECT_TRUE(lose->gameObject()->ActiveSelf());
    EXPECT_TRUE(lose->loseReasonBomb->ActiveSelf());
    Wait(0.3);
    Tap(Find(lose, "Panel/Btn_Home"));
    // The scene name stays empty until the close animation has finished, so the home button must
    // not start the load at once.
    EXPECT_EQ(LoadSceneUtility::CurrentSceneName(), "");
    Wait(0.35);
    EXPECT_EQ(LoadSceneUtility::CurrentSceneName(), "GameStartScene");
    // The name changes when the load is requested; the scene itself is counted as loaded after one
    // more frame.
    Step();
    EXPECT_EQ(homeLoads, 1);
    EXPECT_EQ(restarts, 0);
}

TEST_F(LevelEndPopupsTest, GoldPigShowsThePlayButtonUpToTheSmashMinimum) {
    struct Case {
        int coins;
        bool full;
    };
    // Here full means above the smash minimum of 1800, not at the capacity of 2400. Exactly 1800
    // still shows the play button, and 1801 is the first amount that swaps it for the smash text.
    for (Case c : {Case{0, false}, Case{1800, false}, Case{1801, true}, Case{2400, true}}) {
        // The amount is set before the popup opens, so each round shows its own number.
        Data().goldPigData.coinAmount = c.coins;
        auto* pig = Open<PopupGoldPig>(PopupType::GoldPig);
        Step();
        EXPECT_EQ(pig->playButton->gameObject()->ActiveSelf(), !c.full) << c.coins;
        EXPECT_EQ(pig->smashText->gameObject()->ActiveSelf(), c.full) << c.coins;
        EXPECT_EQ(pig->guideText->GetText().find("1800") != std::string::npos, true);
        EXPECT_EQ(TextOf(pig, "Panel/TextCoin"), std::to_string(c.coins));
        EXPECT_NEAR(pig->progressImage->FillAmount(), c.coins / 2400.f, 1e-4);
        // The threshold marker sits three quarters along the bar.
        EXPECT_NEAR(pig->pointMin->EnsureRect().anchoredPosition.x, -342 + 684 * 0.75f, 1e-3);
        system->CloseAllPopups();
        // Lets the close animation finish, so that the next amount opens in an empty popup system.
        Wait(0.4);
    }
}

TEST_F(LevelEndPopupsTest, RewardRowsShowTheLastAmountAndCloseBeforeThePopIn) {
    auto* reward = Open<PopupReward>(PopupType::Reward);
    reward->AddReward(PopupReward::RewardType::Coin, 100);
    // A second reward of the same type replaces the first amount and is not added to it, so the
    // row shows 150 rather than 250.
    reward->AddReward(PopupReward::RewardType::Coin, 150);
    // The None type has no row, so only the coin row may be visible in the count below.
    reward->AddReward(PopupReward::RewardType::None, 5);
    EXPECT_EQ(TextOf(reward, "Panel/Reward_Coin/Amount"), "x150");
    int shown = 0;
    for (auto& row : reward->rewardUIs) shown += row.node->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(reward->receiveButtonImage->gameObject()->ActiveSelf());
    // Closes while the claim button is still hidden and waiting for its pop-in. The wait after it
    // gives a leftover pop-in time to run and touch the destroyed popup.
    system->ClosePopup();
    Wait(1);  // the pending pop-in died with the popup
    EXPECT_TRUE(system->IsClear());
    EXPECT_EQ(system->rootNode->Children().size(), 1u);
}

}  // namespace
}  // namespace pf
