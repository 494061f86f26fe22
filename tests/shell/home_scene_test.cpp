/*
 * Plays the home screen headlessly the way a player would, with named taps, injected keys and
 * stepped frames, and compares the labels, popups and tab bar with the user data behind them.
 * Saved values are seeded before the scene loads, so that its first display reads them. Stepping
 * frames also moves the local calendar, which is how countdowns and midnight are reached without
 * real waiting. A popup needs a short run of frames after opening before it takes taps or can
 * close, so the waits between actions matter as much as their order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "data/wallet.h"
#include "home_scene_fixture.h"
#include "popups/daily_bonus_reward_view.h"
#include "popups/popup_daily_bonus.h"
#include "popups/popup_free_coin.h"
#include "popups/popup_profile.h"
#include "popups/popup_reward.h"
#include "popups/popup_message.h"
#include "popups/popup_system.h"
#include "popups/popup_utility.h"
#include "presentation/audio_manager.h"
#include "engine/audio_source.h"
#include "shell/game_start_controller.h"
#include "shell/home_tab_highlight.h"
#include "shell/start_bottom_ui_view.h"

namespace pf::testing {
namespace {

// The object's own label wins over a child's, so a button without its own Text yields its caption.
// The marker strings let a failed comparison tell a missing object from one without a label.
std::string TextOf(GameObject* g) {
    if (!g) return "<missing>";
    if (auto* t = g->GetComponent<Text>()) return t->GetText();
    if (auto* t = g->GetComponentInChildren<Text>()) return t->GetText();
    return "<no text>";
}

// Adds the steps of the ad and reward chain: WatchToTheEnd earns the reward, then CollectReward
// takes its popup and waits out what follows. StartTheBar replaces CollectReward when a test must
// act while the bar is still filling.
class HomeScene : public HomeSceneFixture {
protected:
    // Closes the reward popup a grant opened, as its receive button does, and lets it fade out.
    // The rewarded ad on screen plays to its end and closes; the game, paused behind it, gets the focus
    // back and then the reward.
    void WatchToTheEnd() {
        // Tests read the paid amounts straight after this helper, so the single frame below has to
        // be enough for the reward to arrive.
        ads->CloseAd(true);
        Step();
    }
    // Takes the reward popup on screen and runs until what its close started (the free-coin bar) runs.
    void StartTheBar(PopupFreeCoin* popup) {
        // ASSERT macros need a void function and return from this helper alone, so the calling
        // test carries on after a failure here.
        auto* reward = Live<PopupReward>();
        ASSERT_NE(reward, nullptr);
        StepSeconds(0.6);
        reward->Receive();
        // Polls for at most 120 frames, two seconds of game time, and stops at the first frame
        // with a running tween, which leaves the caller nearly the whole fill to interfere with.
        for (int i = 0; i < 120 && Tween::CountOf(popup->imageProgress->gameObject()) == 0; ++i) Step();
        ASSERT_GT(Tween::CountOf(popup->imageProgress->gameObject()), 0);
    }
    // Works without a reward popup on screen too: the receive step is skipped and the closing
    // second still passes.
    void CollectReward() {
        if (auto* reward = Live<PopupReward>()) {
            StepSeconds(0.6);
            reward->Receive();
        }
        StepSeconds(1.0);  // its fade, then what its close starts (the free-coin bar fills in 0.5 s)
    }
    // Returns null when the view did not open, so callers assert on the result. The 0.4 s outlasts
    // the opening animation, after which its buttons take taps.
    PopupDailyBonus* OpenDailyBonus() {
        Tap("TabDailyBonus");
        StepSeconds(0.4);
        return Live<PopupDailyBonus>();
    }
    // Asks for activity in the whole hierarchy, so a button under a hidden parent counts as
    // hidden, and so does a null component.
    bool Shown(Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }
};

TEST_F(HomeScene, ShowsNameCoinsGoldPigAndLevel) {
    // SetUp leaves the user data unloaded, so it has to be loaded here before Data() can be
    // dereferenced and seeded.
    UserData::Load(false);
    Data().userStatus.name = "Mia";
    Data().userStatus.coinCount = 345;
    Data().userStatus.level = 12;
    Data().goldPigData.coinAmount = 1260;
    LoadHome();
    EXPECT_EQ(TextOf(Find("TextName")), "");  // filled one second after the screen opens
    // 1.05 s is 63 frames, just past the one second after which the name appears.
    StepSeconds(1.05);
    EXPECT_EQ(TextOf(Find("TextName")), "Mia");
    EXPECT_EQ(TextOf(Find("TextCoin")), "345");
    EXPECT_EQ(TextOf(Find("PlayButton")), "Level 12");
    EXPECT_EQ(TextOf(Find("AmountText")), "1260/2400");
    auto* fill = Find("ButtonGoldPig")->FindChild("Bar/Fill")->GetComponent<Image>();
    // 1260 of 2400 is a fill of 0.525.
    EXPECT_FLOAT_EQ(fill->fillAmount, 1260.f / 2400.f);
    Wallet::AddCoins(55);
    // 345 + 55 = 400, read without stepping a frame: the label has to follow the wallet within the
    // AddCoins call.
    EXPECT_EQ(TextOf(Find("TextCoin")), "400");
}

TEST_F(HomeScene, TabBarStaysAboveItsOwnViewsOnly) {
    LoadHome();
    auto* bar = Live<StartBottomUIView>();
    ASSERT_NE(bar, nullptr);
    auto* lit = Live<HomeTabHighlight>();
    ASSERT_NE(lit, nullptr);
    Step();
    EXPECT_EQ(lit->Current(), HomeTabHighlight::kHome) << "the home tab shows that home is up";
    Tap("TabDailyBonus");
    // Read one frame after the tap, so the bar must be raised as the view opens, not when its
    // animation ends.
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup);
    EXPECT_EQ(lit->Current(), HomeTabHighlight::kDaily);
    ASSERT_NE(Live<PopupDailyBonus>(), nullptr);
    StepSeconds(0.4);
    // A dialog over the bonus view (the reward after a claim) leaves its tab lit, open and closed.
    PopupSystem::GetOpenBuilder().SetType(PopupType::Message).SetOpenMode(PopupOpenMode::Overlay).Open();
    StepSeconds(0.4);
    EXPECT_EQ(lit->Current(), HomeTabHighlight::kDaily);
    PopupSystem::Instance()->ClosePopup();
    StepSeconds(0.5);
    ASSERT_NE(Live<PopupDailyBonus>(), nullptr);
    EXPECT_EQ(lit->Current(), HomeTabHighlight::kDaily);
    EXPECT_FALSE(lit->backings[HomeTabHighlight::kHome]->gameObject()->ActiveSelf());
    // Over the bonus view the bar is still tappable: the profile covers it.
    Tap("ProfileButton");
    EXPECT_EQ(Live<PopupProfile>(), nullptr) << "the daily bonus view covers the top bar";
    // The theme tab replaces the bonus view and keeps the bar on top; the bonus tab brings it back.
    Tap("TabTheme");
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup);
    StepSeconds(0.5);
    EXPECT_EQ(lit->Current(), HomeTabHighlight::kTheme);
    EXPECT_EQ(Live<PopupDailyBonus>(), nullptr);
    Tap("TabDailyBonus");
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup);
    StepSeconds(0.5);
    EXPECT_NE(Live<PopupDailyBonus>(), nullptr);
    // Switching tabs replaces the view instead of stacking a second one, so a single entry
    // remains.
    EXPECT_EQ(PopupSystem::Instance()->popupInfoList.size(), 1u);
    Tap("TabHome");
    StepSeconds(0.5);
    EXPECT_EQ(Live<PopupDailyBonus>(), nullptr);
    EXPECT_TRUE(PopupSystem::Instance()->IsClear());
    EXPECT_EQ(lit->Current(), HomeTabHighlight::kHome);
    Tap("ProfileButton");
    ASSERT_NE(Live<PopupProfile>(), nullptr);
    // The profile is not one of the tab views, so the bar has to drop beneath it.
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingUnderPopup);
}

// Popup sounds on the home screen go by the popup's type: none for the ask-continue popup, none when
// the win or lose popup closes, the button sound for the others.
TEST_F(HomeScene, PopupSoundsByType) {
    LoadHome();
    AudioSource* sfx = AudioManager::Instance()->sfxSource;
    ASSERT_NE(sfx, nullptr);
    // Gives the number of sounds started by opening and by closing, in that order. Both counts are
    // taken before a frame runs, so a sound has to start inside the Open or ClosePopup call to be
    // counted.
    auto soundsFor = [&](PopupType type) {
        const int before = sfx->OneShotCount();
        PopupBase* popup = PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::Overlay).Open();
        EXPECT_NE(popup, nullptr) << ToString(type);
        const int shown = sfx->OneShotCount() - before;
        // Lets the opening finish first, since a popup that is still opening cannot be closed.
        StepSeconds(1.5);
        const int beforeClose = sfx->OneShotCount();
        PopupSystem::Instance()->ClosePopup(popup);
        const int closed = sfx->OneShotCount() - beforeClose;
        StepSeconds(3);  // every sound has ended
        return std::pair{shown, closed};
    };
    EXPECT_EQ(soundsFor(PopupType::AskContinue), std::pair(0, 0));
    EXPECT_EQ(soundsFor(PopupType::GameWin), std::pair(1, 0));
    EXPECT_EQ(soundsFor(PopupType::Profile), std::pair(1, 1));
}

TEST_F(HomeScene, DailyBonusFirstDayThenBlockedUntilMidnightThenNextDay) {
    SetCalendar({2026, 12, 22, 23, 59, 0});
    LoadHome();
    PopupDailyBonus* popup = OpenDailyBonus();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->buttonReceive));
    EXPECT_FALSE(Shown(popup->textNextRewardCooldown));
    // The clock is set again just before the claim, so the time left to midnight does not depend
    // on how long opening the view took.
    SetCalendar({2026, 12, 22, 23, 59, 30});
    Tap("ButtonReceive");
    EXPECT_EQ(Data().userStatus.coinCount, 10);
    // The player starts with five of each of these boosters, and the first day adds ten.
    EXPECT_EQ(Data().boosterData.findMatchCount, 5 + 10);
    EXPECT_EQ(Data().boosterData.shuffleCount, 5 + 10);
    EXPECT_EQ(TextOf(Find("TextCoin")), "10");
    CollectReward();
    EXPECT_FALSE(Shown(popup->buttonReceive));
    EXPECT_FALSE(Shown(popup->buttonReceiveX2));
    EXPECT_TRUE(Shown(popup->textNextRewardCooldown));
    EXPECT_TRUE(popup->rewardGroup[0]->claimImage->ActiveSelf());
    EXPECT_EQ(popup->select->Rect()->anchoredPosition.x, popup->rewardGroup[1]->gameObject()->Rect()->anchoredPosition.x);
    // The tap's frame and the 1.6 s in CollectReward bring the clock to about 23:59:31.6, which
    // leaves 28.4 s. Depending on rounding and the last refresh, the label may show 28 or 29.
    const std::string left = popup->cooldownTime->GetText();
    EXPECT_TRUE(left == "00:00:29" || left == "00:00:28") << left;
    // A second claim the same day pays nothing.
    popup->ReceiveButtonPress();
    // The handler was called directly because its button is hidden by now, so the handler itself
    // must refuse the claim.
    EXPECT_EQ(Data().userStatus.coinCount, 10);

    // About 28.4 s were left, so 30 s ends some 1.6 s into the next day with the popup still open.
    StepSeconds(30);  // past midnight: the countdown ends and the popup refreshes
    EXPECT_TRUE(Shown(popup->buttonReceive));
    Tap("ButtonReceive");
    CollectReward();
    EXPECT_EQ(Data().userStatus.coinCount, 10 + 20);
    EXPECT_EQ(Data().rewardData.dailyBonusProgress, 2);
}

TEST_F(HomeScene, DailyBonusDoubledByAnAdAndWrapsAfterTheSeventhDay) {
    UserData::Load(false);
    // Six days claimed makes index 6, the seventh cell, the next one. The last claim lies on the
    // day before the fixture's date, so today's is still open.
    Data().rewardData.dailyBonusProgress = 6;
    Data().rewardData.lastReceiveDailyBonusTime = "2026-12-21 20:00:00";
    LoadHome();
    PopupDailyBonus* popup = OpenDailyBonus();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(popup->rewardGroup[i]->claimImage->ActiveSelf()) << i;
    Tap("ButtonReceiveX2");  // no ad ready: nothing happens
    EXPECT_EQ(Data().userStatus.coinCount, 0);
    EXPECT_TRUE(Shown(popup->buttonReceiveX2));
    MakeRewardedReady();
    Tap("ButtonReceiveX2");
    ASSERT_TRUE(ads->showing);
    EXPECT_TRUE(engine->AppPaused());
    WatchToTheEnd();
    // 140 is the seventh day's 70 coins doubled.
    EXPECT_EQ(Data().userStatus.coinCount, 140);
    CollectReward();
    // The seventh claim would make the progress 7; it wraps to 0 instead, which clears the claim
    // marks and puts the selection back on the first cell.
    EXPECT_EQ(Data().rewardData.dailyBonusProgress, 0);
    for (auto* cell : popup->rewardGroup) EXPECT_FALSE(cell->claimImage->ActiveSelf());
    EXPECT_EQ(popup->select->Rect()->anchoredPosition.x, popup->rewardGroup[0]->gameObject()->Rect()->anchoredPosition.x);
    // The wrap starts a new week but not a new day: today's claim is spent, so the button stays
    // hidden.
    EXPECT_FALSE(Shown(popup->buttonReceive));
}

TEST_F(HomeScene, FreeCoinsCycleToTheFinalRewardAndLock) {
    SetCalendar({2026, 12, 22, 18, 0, 0});
    LoadHome();
    Tap("FreeCoinButton");
    StepSeconds(0.4);
    auto* popup = Live<PopupFreeCoin>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textProgress->GetText(), "0/5");
    for (int ad = 1; ad <= 5; ++ad) {
        MakeRewardedReady();
        Tap("WatchAdsButton");
        ASSERT_TRUE(ads->showing);
        WatchToTheEnd();
        EXPECT_EQ(Data().rewardData.freeCoinProgress, ad);
        EXPECT_TRUE(Shown(popup->watchAdsButton)) << "the focus came back while the ad's reward was under way";
        EXPECT_FALSE(Shown(popup->resetText));
        // Paid, and until the bar has filled another press is ignored.
        MakeRewardedReady();
        popup->WatchAdsButtonPressed();
        // An ad was made ready again before the extra press, so an unchanged show count proves the
        // press was ignored and did not merely lack an ad.
        EXPECT_EQ(ads->shows, ad);
        CollectReward();
        EXPECT_EQ(popup->textProgress->GetText(), std::to_string(ad) + "/5");
        EXPECT_FLOAT_EQ(popup->imageProgress->fillAmount, ad / 5.f);
        // Withdraws the ad the ignored press left unused, so the next round starts without one.
        ads->SetReady(AdFormat::Rewarded, Settings::AdRW_ID(), false);
    }
    // Five ads at 100 coins plus the final 1500 make 2000. The final reward is already credited
    // here, before the CollectReward further down.
    EXPECT_EQ(Data().userStatus.coinCount, 5 * 100 + 1500);
    EXPECT_EQ(Data().boosterData.swapTexCount, 55);
    EXPECT_EQ(Data().boosterData.findMatchCount, 55);
    EXPECT_EQ(Data().boosterData.shuffleCount, 55);
    CollectReward();
    EXPECT_FALSE(popup->canWatchAds);
    EXPECT_FALSE(Shown(popup->watchAdsButton));
    EXPECT_TRUE(Shown(popup->resetText));
    // The day began at 18:00:00 and some seconds have passed, so the countdown reads 05:59 and a
    // bit; comparing the hour alone keeps the check independent of the exact number of frames.
    EXPECT_EQ(popup->cooldownText->GetText().substr(0, 2), "05");  // about six hours to midnight
    EXPECT_EQ(TextOf(Find("TextCoin")), "2000");

    // The next day the cycle starts over.
    popup->CloseInternal();
    StepSeconds(0.5);
    // The date changes while the popup is closed, so it is the reopening that has to notice the
    // new day and reset the progress.
    SetCalendar({2026, 12, 23, 8, 0, 0});
    Tap("FreeCoinButton");
    StepSeconds(0.4);
    popup = Live<PopupFreeCoin>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Data().rewardData.freeCoinProgress, 0);
    EXPECT_EQ(popup->textProgress->GetText(), "0/5");
    EXPECT_TRUE(Shown(popup->watchAdsButton));
}

// The fifth ad: refreshes while its bar fills (the app's focus and pause events) keep the cycle, and
// the final reward is paid whether the bar ends with the popup open or the popup is closed first.
TEST_F(HomeScene, FreeCoinsFinalRewardSurvivesRefreshesAndAClose) {
    struct Case {
        const char* name;
        const char* lastFinal;  // empty: the first cycle
        bool closeDuringFill;
    };
    const Case cases[] = {{"first cycle, bar ends", "", false},
                          {"later cycle, popup closed while the bar fills", "2026-12-21 09:00:00", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCalendar({2026, 12, 22, 18, 0, 0});
        UserData::Load(false);
        // Both cases run in one test, so the coins are zeroed and the shuffle count is taken as a
        // baseline rather than relying on what the previous case left.
        Data().userStatus.coinCount = 0;
        const int shuffles = Data().boosterData.shuffleCount;
        // With four ads counted, the one watched below is the fifth and completes the cycle.
        Data().rewardData.freeCoinProgress = 4;
        Data().rewardData.lastReceiveFinalFreeCoinTime = c.lastFinal;
        LoadHome();
        Tap("FreeCoinButton");
        StepSeconds(0.4);
        auto* popup = Live<PopupFreeCoin>();
        ASSERT_NE(popup, nullptr);
        MakeRewardedReady();
        Tap("WatchAdsButton");
        WatchToTheEnd();
        ASSERT_EQ(Data().rewardData.freeCoinProgress, 5);
        StartTheBar(popup);
        engine->SendApplicationFocus(false);
        engine->SendApplicationFocus(true);
        engine->SendApplicationPause(true);
        engine->SendApplicationPause(false);
        // Five ads with the final reward still unpaid is an unfinished cycle; a refresh that reset
        // it now would lose that reward.
        EXPECT_EQ(Data().rewardData.freeCoinProgress, 5);
        EXPECT_FALSE(Shown(popup->resetText)) << "not done for today before the final reward";
        if (c.closeDuringFill) {
            popup->CloseInternal();
            StepSeconds(0.5);
        }
        CollectReward();
        // 100 for the fifth ad and 1500 for the final reward, each paid exactly once in either
        // case.
        EXPECT_EQ(Data().userStatus.coinCount, 100 + 1500);
        EXPECT_EQ(Data().boosterData.shuffleCount, shuffles + 50);
        // The first ten characters are the date; the time of day depends on the frames stepped.
        EXPECT_EQ(Data().rewardData.lastReceiveFinalFreeCoinTime.substr(0, 10), "2026-12-22");
        // The closed popup must not be read through the old pointer, so a new one is opened and
        // looked up.
        if (c.closeDuringFill) {
            Tap("FreeCoinButton");
            StepSeconds(0.4);
            popup = Live<PopupFreeCoin>();
            ASSERT_NE(popup, nullptr);
        }
        EXPECT_EQ(popup->textProgress->GetText(), "5/5");
        EXPECT_TRUE(Shown(popup->resetText)) << "the cycle is done for today";
        EXPECT_FALSE(Shown(popup->watchAdsButton));
    }
}

TEST_F(HomeScene, RenamedPlayerShowsAtOnceAndIsSaved) {
    LoadHome();
    StepSeconds(1.05);
    Tap("ProfileButton");
    StepSeconds(0.4);
    auto* profile = Live<PopupProfile>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->textLevel->GetText(), "Level 1");
    EXPECT_EQ(profile->textHint->GetText(), "5");
    Tap("InputFieldName");
    // The comma puts both calls in the loop body, so every backspace gets two frames of its own.
    // Six presses have to empty the default name, or the new one would be appended to its rest.
    for (int i = 0; i < 6; ++i) Input::InjectKey(KeyCode::Backspace), Step(2);
    Input::InjectText("Léa");
    Step();
    Input::InjectKey(KeyCode::Return);
    Step(2);
    EXPECT_EQ(TextOf(Find("TextName")), "Léa");
    EXPECT_EQ(Data().userStatus.name, "Léa");
    engine->Quit();
    // Read after Quit, by which time the new name must have reached the disk.
    auto file = ReadFileText(UserData::FilePath());
    ASSERT_TRUE(file.has_value());
    // The accented letter must be stored as plain UTF-8; an escaped form in the JSON would not
    // match.
    EXPECT_NE(file->find("\"name\":\"Léa\""), std::string::npos) << *file;
}

TEST_F(HomeScene, PopupsTakeNoTapsWhileOpening) {
    LoadHome();
    PopupBase* rating =
        PopupSystem::GetOpenBuilder().SetType(PopupType::Rating).SetOpenMode(PopupOpenMode::Overlay).Open();
    ASSERT_NE(rating, nullptr);
    // No frame has run since Open, so the popup is at the very start of its animation.
    EXPECT_FALSE(rating->CanClose());
    // Mid-animation the stars ignore the tap, which falls through to the back blocker beneath; that
    // swallows it too until the popup has opened.
    Tap("Star5");
    EXPECT_TRUE(urls->opened.empty());
    EXPECT_FALSE(Data().tempData.rate);
    EXPECT_EQ(PopupSystem::Instance()->popupInfoList.size(), 1u);
    StepSeconds(0.3);
    EXPECT_TRUE(rating->CanClose());
    EXPECT_TRUE(rating->ViewTakesTaps());
    PopupSystem::Instance()->CloseAllPopups();
    StepSeconds(0.5);

    PopupMessage* message = PopupUtility::ShowPopupMessage();
    ASSERT_NE(message, nullptr);
    message->SetMessage("No video right now");
    EXPECT_FALSE(message->CanClose());
    StepSeconds(0.3);
    EXPECT_TRUE(message->CanClose());
    EXPECT_FALSE(message->ViewTakesTaps());  // closed by the popup system, not by its own taps
    EXPECT_EQ(message->textContent->GetText(), "No video right now");
}

TEST_F(HomeScene, FiveStarsOpenTheStorePageAndFewerOnlyClose) {
    LoadHome();
    // Waits out the opening before returning, since the stars ignore taps until then.
    auto open = [&] {
        auto* p = PopupSystem::GetOpenBuilder().SetType(PopupType::Rating).SetOpenMode(PopupOpenMode::Overlay).Open();
        StepSeconds(0.4);
        return p;
    };
    ASSERT_NE(open(), nullptr);
    Tap("Star3");
    StepSeconds(0.5);
    EXPECT_TRUE(PopupSystem::Instance()->IsClear());
    EXPECT_TRUE(urls->opened.empty());
    EXPECT_FALSE(Data().tempData.rate);
    ASSERT_NE(open(), nullptr);
    Tap("Star5");
    StepSeconds(0.5);
    EXPECT_TRUE(PopupSystem::Instance()->IsClear());
    // Comparing the whole list also catches a page opened twice, or one left over from the
    // three-star round.
    EXPECT_EQ(urls->opened, std::vector<std::string>{Settings::URLStore()});
    EXPECT_TRUE(Data().tempData.rate);
}

}  // namespace
TEST_F(HomeScene, ADamagedProgressFileIsToldOnceWithTheMessagePopup) {
    // The level is text where a number belongs, while the coin count is sound. The temporary
    // stream closes the file at the end of this statement, so it is complete before LoadHome reads
    // it.
    std::ofstream(UserData::FilePath()) << R"({"userStatus":{"level":"nine","coinCount":40}})";
    LoadHome();
    StepSeconds(0.5);
    auto* message = Live<PopupMessage>();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->textContent->GetText().find("progress file"), std::string::npos);
    // One unreadable field must not cost the player the rest: the 40 coins survive.
    EXPECT_EQ(Data().userStatus.coinCount, 40);
    PopupSystem::Instance()->CloseAllPopups();
    StepSeconds(0.5);

    // Back home later in the same run: nothing more to tell.
    LoadHome();
    StepSeconds(0.5);
    EXPECT_EQ(Live<PopupMessage>(), nullptr);
}

}  // namespace pf::testing
