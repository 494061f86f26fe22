#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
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
#include "shell/start_bottom_ui_view.h"

namespace pf::testing {
namespace {

std::string TextOf(GameObject* g) {
    if (!g) return "<missing>";
    if (auto* t = g->GetComponent<Text>()) return t->GetText();
    if (auto* t = g->GetComponentInChildren<Text>()) return t->GetText();
    return "<no text>";
}

class HomeScene : public HomeSceneFixture {
protected:
    // Closes the reward popup a grant opened, as its receive button does, and lets it fade out.
    void CollectReward() {
        if (auto* reward = Live<PopupReward>()) {
            StepSeconds(0.6);
            reward->Receive();
        }
        StepSeconds(1.0);  // its fade, then what its close starts (the free-coin bar fills in 0.5 s)
    }
    PopupDailyBonus* OpenDailyBonus() {
        Tap("DailyBonusButton");
        StepSeconds(0.4);
        return Live<PopupDailyBonus>();
    }
    bool Shown(Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }
};

TEST_F(HomeScene, ShowsNameCoinsGoldPigAndLevel) {
    UserData::Load(false);
    Data().userStatus.name = "Mia";
    Data().userStatus.coinCount = 345;
    Data().userStatus.level = 12;
    Data().goldPigData.coinAmount = 1260;
    LoadHome();
    EXPECT_EQ(TextOf(Find("TextName")), "");  // filled one second after the screen opens
    StepSeconds(1.05);
    EXPECT_EQ(TextOf(Find("TextName")), "Mia");
    EXPECT_EQ(TextOf(Find("TextCoin")), "345");
    EXPECT_EQ(TextOf(Find("PlayButton")), "Level 12");
    EXPECT_EQ(TextOf(Find("AmountText")), "1260/2400");
    auto* fill = Find("ButtonGoldPig")->FindChild("Bar/Fill")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 1260.f / 2400.f);
    EventDispatcher::Instance().NotifyEvent("coin_update", 400);
    EXPECT_EQ(TextOf(Find("TextCoin")), "400");
}

TEST_F(HomeScene, TabBarStaysAboveItsOwnViewsOnly) {
    LoadHome();
    auto* bar = Live<StartBottomUIView>();
    ASSERT_NE(bar, nullptr);
    Tap("TabDailyBonus");
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup);
    ASSERT_NE(Live<PopupDailyBonus>(), nullptr);
    StepSeconds(0.4);
    // Over the bonus view the bar is still tappable: the profile covers it.
    Tap("ProfileButton");
    EXPECT_EQ(Live<PopupProfile>(), nullptr) << "the daily bonus view covers the top bar";
    // The theme tab replaces the bonus view and keeps the bar on top; the bonus tab brings it back.
    Tap("TabTheme");
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup);
    StepSeconds(0.5);
    EXPECT_EQ(Live<PopupDailyBonus>(), nullptr);
    Tap("TabDailyBonus");
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingAbovePopup);
    StepSeconds(0.5);
    EXPECT_NE(Live<PopupDailyBonus>(), nullptr);
    EXPECT_EQ(PopupSystem::Instance()->popupInfoList.size(), 1u);
    Tap("TabHome");
    StepSeconds(0.5);
    EXPECT_EQ(Live<PopupDailyBonus>(), nullptr);
    EXPECT_TRUE(PopupSystem::Instance()->IsClear());
    Tap("ProfileButton");
    ASSERT_NE(Live<PopupProfile>(), nullptr);
    EXPECT_EQ(bar->canvas->sortingOrder, StartBottomUIView::kSortingUnderPopup);
}

// Popup sounds on the home screen go by the popup's type: none for the ask-continue popup, none when
// the win or lose popup closes, the button sound for the others.
TEST_F(HomeScene, PopupSoundsByType) {
    LoadHome();
    AudioSource* sfx = AudioManager::Instance()->sfxSource;
    ASSERT_NE(sfx, nullptr);
    auto soundsFor = [&](PopupType type) {
        const int before = sfx->OneShotCount();
        PopupBase* popup = PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::Overlay).Open();
        EXPECT_NE(popup, nullptr) << ToString(type);
        const int shown = sfx->OneShotCount() - before;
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
    SetCalendar({2026, 12, 22, 23, 59, 30});
    Tap("ButtonReceive");
    EXPECT_EQ(Data().userStatus.coinCount, 10);
    EXPECT_EQ(Data().boosterData.findMatchCount, 5 + 10);
    EXPECT_EQ(Data().boosterData.shuffleCount, 5 + 10);
    EXPECT_EQ(TextOf(Find("TextCoin")), "10");
    CollectReward();
    EXPECT_FALSE(Shown(popup->buttonReceive));
    EXPECT_FALSE(Shown(popup->buttonReceiveX2));
    EXPECT_TRUE(Shown(popup->textNextRewardCooldown));
    EXPECT_TRUE(popup->rewardGroup[0]->claimImage->ActiveSelf());
    EXPECT_EQ(popup->select->Rect()->anchoredPosition.x, popup->rewardGroup[1]->gameObject()->Rect()->anchoredPosition.x);
    const std::string left = popup->cooldownTime->GetText();
    EXPECT_TRUE(left == "00:00:29" || left == "00:00:28") << left;
    // A second claim the same day pays nothing.
    popup->ReceiveButtonPress();
    EXPECT_EQ(Data().userStatus.coinCount, 10);

    StepSeconds(30);  // past midnight: the countdown ends and the popup refreshes
    EXPECT_TRUE(Shown(popup->buttonReceive));
    Tap("ButtonReceive");
    CollectReward();
    EXPECT_EQ(Data().userStatus.coinCount, 10 + 20);
    EXPECT_EQ(Data().rewardData.dailyBonusProgress, 2);
}

TEST_F(HomeScene, DailyBonusDoubledByAnAdAndWrapsAfterTheSeventhDay) {
    UserData::Load(false);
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
    ads->CloseAd(true);
    EXPECT_EQ(Data().userStatus.coinCount, 140);
    CollectReward();
    EXPECT_EQ(Data().rewardData.dailyBonusProgress, 0);
    for (auto* cell : popup->rewardGroup) EXPECT_FALSE(cell->claimImage->ActiveSelf());
    EXPECT_EQ(popup->select->Rect()->anchoredPosition.x, popup->rewardGroup[0]->gameObject()->Rect()->anchoredPosition.x);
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
        ads->CloseAd(true);
        EXPECT_EQ(Data().rewardData.freeCoinProgress, ad);
        // Paid, and until the bar has filled another press is ignored.
        MakeRewardedReady();
        popup->WatchAdsButtonPressed();
        EXPECT_EQ(ads->shows, ad);
        CollectReward();
        EXPECT_EQ(popup->textProgress->GetText(), std::to_string(ad) + "/5");
        EXPECT_FLOAT_EQ(popup->imageProgress->fillAmount, ad / 5.f);
        ads->SetReady(AdFormat::Rewarded, Settings::AdRW_ID(), false);
    }
    EXPECT_EQ(Data().userStatus.coinCount, 5 * 100 + 1500);
    EXPECT_EQ(Data().boosterData.swapTexCount, 55);
    EXPECT_EQ(Data().boosterData.findMatchCount, 55);
    EXPECT_EQ(Data().boosterData.shuffleCount, 55);
    CollectReward();
    EXPECT_FALSE(popup->canWatchAds);
    EXPECT_FALSE(Shown(popup->watchAdsButton));
    EXPECT_TRUE(Shown(popup->resetText));
    EXPECT_EQ(popup->cooldownText->GetText().substr(0, 2), "05");  // about six hours to midnight
    EXPECT_EQ(TextOf(Find("TextCoin")), "2000");

    // The next day the cycle starts over.
    popup->CloseInternal();
    StepSeconds(0.5);
    SetCalendar({2026, 12, 23, 8, 0, 0});
    Tap("FreeCoinButton");
    StepSeconds(0.4);
    popup = Live<PopupFreeCoin>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Data().rewardData.freeCoinProgress, 0);
    EXPECT_EQ(popup->textProgress->GetText(), "0/5");
    EXPECT_TRUE(Shown(popup->watchAdsButton));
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
    for (int i = 0; i < 6; ++i) Input::InjectKey(KeyCode::Backspace), Step(2);
    Input::InjectText("Léa");
    Step();
    Input::InjectKey(KeyCode::Return);
    Step(2);
    EXPECT_EQ(TextOf(Find("TextName")), "Léa");
    EXPECT_EQ(Data().userStatus.name, "Léa");
    engine->Quit();
    auto file = ReadFileText(UserData::FilePath());
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->find("\"name\":\"Léa\""), std::string::npos) << *file;
}

TEST_F(HomeScene, PopupsTakeNoTapsWhileOpening) {
    LoadHome();
    PopupBase* rating =
        PopupSystem::GetOpenBuilder().SetType(PopupType::Rating).SetOpenMode(PopupOpenMode::Overlay).Open();
    ASSERT_NE(rating, nullptr);
    EXPECT_FALSE(rating->CanClose());
    // Mid-animation the stars ignore the tap, which falls through to the back blocker beneath.
    Tap("Star5");
    EXPECT_TRUE(urls->opened.empty());
    EXPECT_FALSE(Data().tempData.rate);
    EXPECT_TRUE(PopupSystem::Instance()->popupInfoList.empty());
    StepSeconds(0.5);
    rating = PopupSystem::GetOpenBuilder().SetType(PopupType::Rating).SetOpenMode(PopupOpenMode::Overlay).Open();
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
    EXPECT_EQ(urls->opened, std::vector<std::string>{Settings::URLStore()});
    EXPECT_TRUE(Data().tempData.rate);
}

}  // namespace
}  // namespace pf::testing
