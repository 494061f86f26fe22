/*
 * Drives the pause, settings, theme, booster and reward popups in a headless scene and checks what
 * they leave behind. A test opens a popup, lets frames run until it takes taps, taps its children
 * by path, then compares the stored preferences, user data and game events with what the tap
 * should have caused. Event counts come from subscriptions made in SetUp, while ads and home scene
 * loads are observed through the base fixture. Since time moves only when frames are stepped, each
 * Wait picks a point before or after an animation ends.
 */
#include <gtest/gtest.h>

#include "data/wallet.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popup_scene_fixture.h"
#include "popups/popup_buy_booster.h"
#include "popups/popup_game_pause.h"
#include "popups/popup_reward.h"
#include "popups/popup_setting.h"
#include "popups/popup_theme.h"
#include "presentation/background_controller.h"
#include "presentation/theme_pool.h"
#include "tiles/game_play_state.h"

namespace pf {
namespace {

class MenuPopupsTest : public testing::PopupSceneFixture {
protected:
    // Keeps the handlers below connected; they capture this, so they must not outlive the test
    // object.
    Subscriptions subs;
    int restarts = 0, continues = 0;
    std::vector<int> coinUpdates;
    void SetUp() override {
        // The base goes first because it resets the game statics and builds the engine and user
        // data.
        PopupSceneFixture::SetUp();
        subs += GamePlayState::GamePostRestartEvent().Subscribe([this] { ++restarts; });
        subs += GamePlayState::GameContinueEvent().Subscribe([this] { ++continues; });
        subs += Wallet::CoinsChanged().Subscribe([this](int coins) { coinUpdates.push_back(coins); });
    }
    void TearDown() override {
        // Unsubscribed before the base destroys the scene, so nothing raised during that teardown
        // reaches the counters.
        subs.Clear();
        PopupSceneFixture::TearDown();
    }
    // As the top panel's pause button opens it.
    PopupGamePause* OpenPause() {
        auto* pause = PopupSystem::GetOpenBuilder()
                          .SetType(PopupType::GamePause)
                          .SetOpenMode(PopupOpenMode::Overlay)
                          .SetBackBlockerEvent([] {
                              // Continue is raised here, in the tap itself, and not by the popup's
                              // close; the continue counts below depend on that.
                              GamePlayState::Continue();
                              if (PopupSystem* s = PopupSystem::Instance()) s->ClosePopup();
                          })
                          .Open<PopupGamePause>();
        // 0.3 s is 18 frames of 1/60 s, enough for the popup to finish opening and accept taps.
        Wait(0.3);
        return pause;
    }
    // A null object counts as hidden, so a mistyped path is noticed only where a test expects
    // true.
    static bool Shown(GameObject* g) { return g && g->ActiveSelf(); }
};

TEST_F(MenuPopupsTest, SoundSwitchesReadAndStoreThePreferences) {
    PlayerPrefs::SetInt("bgm", 0);  // "sfx" absent: effects count as on
    auto* pause = OpenPause();
    EXPECT_TRUE(pause->sfxEnabled);
    EXPECT_TRUE(Shown(Find(pause, "Panel/Btn_SfxOn")));
    EXPECT_FALSE(Shown(Find(pause, "Panel/Btn_SfxOff")));
    EXPECT_FALSE(pause->bgmEnabled);
    EXPECT_TRUE(Shown(Find(pause, "Panel/Btn_BgmOff")));

    // Of each pair only the button for the current state is shown; tapping it flips the preference
    // and brings up its partner.
    Tap(Find(pause, "Panel/Btn_BgmOff"));
    // The default of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(PlayerPrefs::GetInt("bgm", -1), 1);
    EXPECT_TRUE(Shown(Find(pause, "Panel/Btn_BgmOn")));
    Tap(Find(pause, "Panel/Btn_SfxOn"));
    EXPECT_EQ(PlayerPrefs::GetInt("sfx", -1), 0);
    EXPECT_TRUE(Shown(Find(pause, "Panel/Btn_SfxOff")));

    // The settings popup of the home screen reads the same switches.
    system->CloseAllPopups();
    Wait(0.4);
    auto* setting = Open<PopupSetting>(PopupType::Setting);
    EXPECT_FALSE(setting->sfxEnabled);
    EXPECT_TRUE(setting->bgmEnabled);
}

TEST_F(MenuPopupsTest, RestartAndContinueActOnlyAfterTheCloseAnimation) {
    auto* pause = OpenPause();
    Tap(Find(pause, "Panel/Btn_Restart"));
    // Tap has run one frame, so the popup is still closing; the event follows within the next 21
    // frames.
    EXPECT_EQ(restarts, 0);
    Wait(0.35);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(continues, 0);
    EXPECT_TRUE(system->IsClear());

    pause = OpenPause();
    Tap(Find(pause, "Panel/ContinueButton"));
    Wait(0.35);
    EXPECT_EQ(continues, 1);

    // A tap beside it continues at once through its back blocker event; the close sets no flag.
    OpenPause();
    TapBeside();
    EXPECT_EQ(continues, 2);
    Wait(0.35);
    // Still 2 once the animation is over: the first popup's button gave one, the blocker event the
    // other, and the close adds none.
    EXPECT_EQ(continues, 2);
    EXPECT_EQ(restarts, 1);
}

TEST_F(MenuPopupsTest, HomeFromPauseLoadsTheHomeSceneAfterTheAnimation) {
    auto* pause = OpenPause();
    Tap(Find(pause, "Panel/Btn_Home"));
    // 12 frames after the tap's own the scene must not have loaded yet; 12 more bring exactly one
    // load.
    Wait(0.2);
    EXPECT_EQ(homeLoads, 0);
    Wait(0.2);
    EXPECT_EQ(homeLoads, 1);
}

TEST_F(MenuPopupsTest, ThemeFromPauseChangesTheBackgroundAndKeepsThePauseOpen) {
    Data().decorData.currentThemeID = "";
    GameObject* bg = GameObject::Create("Background");
    auto* renderer = bg->AddComponent<SpriteRenderer>();
    auto* controller = bg->AddComponent<BackgroundController>();
    auto pool = ThemePool::Game();
    controller->themePool = pool;
    auto* pause = OpenPause();
    Tap(Find(pause, "Panel/Btn_Theme"));
    // The theme popup is stacked on the pause popup, so it is the last entry.
    ASSERT_EQ(system->popupInfoList.size(), 2u);
    auto* theme = dynamic_cast<PopupTheme*>(system->popupInfoList.back()->instance.Get());
    ASSERT_NE(theme, nullptr);
    // An empty stored id frames and stores the pool's first theme.
    EXPECT_EQ(theme->selectedId, pool->data.front().id);
    EXPECT_EQ(Data().decorData.currentThemeID, pool->data.front().id);

    // Grid: two columns, (n + 1) / 2 rows, 15 units apart and at the edges.
    const std::size_t n = pool->data.size();
    // Two columns share 590 less three gaps of 15, so a cell is 272.5 wide; its height follows
    // from the theme ratio.
    const float a = (590 - 45) * 0.5f, b = a / theme->themeRatio;
    const int rows = static_cast<int>((n + 1) / 2);
    // 30 is the top and bottom edge together. Five themes, for example, need 3 rows and a height
    // of 3b + 60.
    EXPECT_NEAR(theme->widthSampler->EnsureRect().sizeDelta.y, b * rows + 30 + (rows - 1) * 15, 1e-3);
    Image* last = theme->themeImages[n - 1];
    // y falls downwards from the top to the image's centre. With five themes the last has index 4,
    // row 4 / 2 = 2, so two full steps of b + 15 lie above it.
    EXPECT_NEAR(last->gameObject()->EnsureRect().anchoredPosition.y,
                -15 - b / 2 - (b + 15) * float((n - 1) / 2), 1e-3);

    Wait(0.3);
    const std::string pick = pool->data[2].id;
    Tap(theme->themeImages[2]->gameObject());
    EXPECT_EQ(theme->selectedId, pick);
    // The selection frame moves onto the picked image.
    EXPECT_EQ(theme->selectedThemeImage->gameObject()->EnsureRect().anchoredPosition,
              theme->themeImages[2]->gameObject()->EnsureRect().anchoredPosition);
    // Closed by a tap beside it: the choice is stored and the background changes at once.
    TapBeside();
    EXPECT_EQ(Data().decorData.currentThemeID, pick);
    EXPECT_EQ(renderer->sprite, pool->GetThemeInfo(pick)->sprite);
    Wait(0.4);
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->instance.Get(), pause);
    // The tap closed only the theme popup; had it reached the pause popup's blocker event, this
    // would be 1.
    EXPECT_EQ(continues, 0);
}

TEST_F(MenuPopupsTest, BoosterBoughtWithCoins) {
    struct Case {
        int coins;
        bool bought;
    };
    // One coin short, then the exact price of 200. The refused case has to come first, as
    // coinUpdates is not cleared between rounds.
    for (Case c : {Case{199, false}, Case{200, true}}) {
        // Written directly, not through Wallet, so it adds nothing to coinUpdates.
        Data().userStatus.coinCount = c.coins;
        int shuffles = 0, refreshed = 0;
        auto* offer = Open<PopupBuyBooster>(PopupType::BuyBooster, PopupOpenMode::Queue);
        offer->SetBoosterType(BoosterType::Shuffle);
        offer->SetCallback([&] { return shuffles; }, [&](int v) { shuffles = v; });
        offer->BuySuceededEvent = [&] { ++refreshed; };
        Wait(0.3);
        Image* buy = Find(offer, "Panel/Btn_BuyCoin")->GetComponent<Image>();
        EXPECT_EQ(buy->color, c.bought ? Color(0, 1, 0, 1) : Color(0.5f, 0.5f, 0.5f, 1)) << c.coins;
        Tap(Find(offer, "Panel/Btn_BuyCoin"));
        EXPECT_EQ(shuffles, c.bought ? 1 : 0);
        EXPECT_EQ(refreshed, c.bought ? 1 : 0);
        EXPECT_EQ(Data().userStatus.coinCount, c.bought ? 0 : c.coins);
        // A purchase takes the popup off the list within the tap's frame; a refusal leaves it
        // open.
        EXPECT_EQ(system->popupInfoList.empty(), c.bought);
        EXPECT_EQ(coinUpdates, c.bought ? std::vector<int>{0} : std::vector<int>{});
        // The refused offer is still open here and its callbacks refer to this round's locals, so
        // it has to go before the next round.
        system->CloseAllPopups();
        Wait(0.4);
    }
}

TEST_F(MenuPopupsTest, BoosterEarnedByFiveWatchedAdsKeepsProgressPerBooster) {
    Data().boosterData.shuffleAdsCount = 3;
    int shuffles = 0;
    auto* offer = Open<PopupBuyBooster>(PopupType::BuyBooster, PopupOpenMode::Queue);
    offer->SetBoosterType(BoosterType::Shuffle);
    offer->SetCallback([&] { return shuffles; }, [&](int v) { shuffles = v; });
    EXPECT_EQ(offer->watchAdsText->GetText(), "Watch Ads (3/5)");
    Wait(0.3);
    Tap(Find(offer, "Panel/Btn_WatchAds"));
    FinishAd(false);  // closed early: no progress
    EXPECT_EQ(Data().boosterData.shuffleAdsCount, 3);
    // The first tap used the ad prepared by the fixture; each further showing gets a new one.
    ads->SetReady(AdFormat::Rewarded, "rw");
    Tap(Find(offer, "Panel/Btn_WatchAds"));
    FinishAd(true);
    EXPECT_EQ(offer->watchAdsText->GetText(), "Watch Ads (4/5)");
    EXPECT_FALSE(system->popupInfoList.empty());
    ads->SetReady(AdFormat::Rewarded, "rw");
    Tap(Find(offer, "Panel/Btn_WatchAds"));
    FinishAd(true);
    // The fifth ad (3, 4, then 5) pays one booster, starts the count again from 0 and closes the
    // popup.
    EXPECT_EQ(Data().boosterData.shuffleAdsCount, 0);
    EXPECT_EQ(shuffles, 1);
    EXPECT_TRUE(system->popupInfoList.empty());
    EXPECT_EQ(Data().boosterData.findMatchAdsCount, 0);
    Wait(0.4);

    // Another booster has its own progress.
    Data().boosterData.findMatchAdsCount = 2;
    auto* hint = Open<PopupBuyBooster>(PopupType::BuyBooster, PopupOpenMode::Queue);
    hint->SetBoosterType(BoosterType::FindMatch);
    hint->SetCallback([&] { return shuffles; }, [&](int v) { shuffles = v; });
    EXPECT_EQ(hint->watchAdsText->GetText(), "Watch Ads (2/5)");

    // The popup goes while the ad is up (its scene is torn down): the watched ad still counts.
    Data().boosterData.findMatchAdsCount = 4;
    Wait(0.3);
    ads->SetReady(AdFormat::Rewarded, "rw");
    Tap(Find(hint, "Panel/Btn_WatchAds"));
    ASSERT_TRUE(ads->showing);
    // The extra frame lets the destruction take effect before the ad ends.
    Destroy(hint->gameObject());
    Step();
    FinishAd(true);
    EXPECT_EQ(Data().boosterData.findMatchAdsCount, 0);
    // Both offers write to the same counter: one from the shuffle offer and one from this.
    EXPECT_EQ(shuffles, 2);
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

// The self-reward button pays for a watched ad: the counters hear the new count at once, whether or
// not a reward popup can show it, and its close tells the count it leaves, not the one it opened with.
TEST_F(MenuPopupsTest, SelfRewardAnnouncesEveryCoinChangeWithTheCountItLeaves) {
    // The pass without popups must be second: it destroys the popup system, which is not built
    // again.
    for (const bool withPopups : {true, false}) {
        SCOPED_TRACE(withPopups ? "with the popup system" : "with no popup system");
        coinUpdates.clear();
        Data().userStatus.coinCount = 40;
        ads->SetReady(AdFormat::Rewarded, "rw");
        Step();
        auto* button = GameObject::Create("SelfReward")->AddComponent<SelfRewardButton>();
        if (!withPopups) {
            Destroy(system->gameObject());
            Step();
        }
        button->OnClickReward();
        ASSERT_TRUE(ads->showing);
        FinishAd(true);
        // 40 coins plus the reward of 150.
        EXPECT_EQ(Data().userStatus.coinCount, 190);
        ASSERT_FALSE(coinUpdates.empty());
        EXPECT_EQ(coinUpdates.back(), 190);
        if (!withPopups) continue;

        ASSERT_FALSE(system->popupInfoList.empty());
        PopupBase* reward = system->popupInfoList.back()->instance.Get();
        ASSERT_EQ(reward->GetType(), PopupType::Reward);
        // 190 - 60 leaves 130. If the close announced the count the popup opened with, the last
        // update would be 190 again.
        ASSERT_TRUE(Wallet::SpendCoins(60));  // spent while the popup is up
        // 36 frames, so that the claim button is in place and takes the tap.
        Wait(0.6);
        Tap(Find(reward, "Panel/ClaimButton"));
        Wait(0.4);
        EXPECT_TRUE(system->IsClear());
        EXPECT_EQ(coinUpdates.back(), 130);
    }
}

}  // namespace
}  // namespace pf
