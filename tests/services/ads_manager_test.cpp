#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/game_statics.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "platform/ads/fake_ad_network.h"
#include "services/ad_coffee_break.h"
#include "services/manager_ads.h"
#include "settings/settings.h"
#include "shell/loader.h"

namespace pf {
namespace {

// Stands in for the partner link and counts CallApi. The counter belongs to the caller and has to
// outlive this object. The id "-1" means there is no partner id, in which case the manager passes
// the device identifier to the SDK.
struct CountingPartner : AdPartnerLink {
    bool partner = false;
    std::string quentaId = "-1";
    int* calls;
    explicit CountingPartner(int* c) : calls(c) {}
    bool IsQuenta() const override { return partner; }
    std::string QuentaID() const override { return quentaId; }
    std::string DeviceUniqueIdentifier() const override { return "device-42"; }
    void CallApi() override { ++*calls; }
};

// The ids a scene builder would put on the SETTINGS object.
Settings* MakeSettings() {
    auto* s = GameObject::Create("SETTINGS")->AddComponent<Settings>();
    s->adSdkKey = "sdk-key";
    s->adBANNER_ID = "banner-u";
    s->adINTER_ID = "inter-u";
    s->adRW_ID = "rw-u";
    s->adBANNER_LIMIT_ID = "banner-r";
    s->adINTER_LIMIT_ID = "inter-r";
    s->adRW_LIMIT_ID = "rw-r";
    s->adsTimer = 45;
    return s;
}

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameStatics();
        Loader::menuAppResumeStatic.Reset();
        CoffeeBreak::instance.Reset();
        auto owned = std::make_unique<FakeAdNetwork>();
        net = owned.get();
        ManagerAds::SetNetwork(std::move(owned));
        auto p = std::make_unique<CountingPartner>(&apiCalls);
        partner = p.get();
        ManagerAds::SetPartner(std::move(p));
        settings = MakeSettings();
    }
    void TearDown() override {
        engine.DestroyAllNow();
        ResetGameStatics();
    }

    // Starts the manager and lets the SDK finish its start-up, one frame later the component runs.
    void StartAds(bool consent = true) {
        ManagerAds::Init(consent);
        net->FinishInitialize();
        engine.Step(1.0 / 60);
    }
    // Rounds to the nearest whole number of steps. Division can land just under it, as 0.3 / 0.1
    // does for 3, and a bare cast would then lose a frame.
    void Seconds(double s, double dt = 0.1) { engine.StepFrames(static_cast<int>(s / dt + 0.5), dt); }
    // Completes the load of whichever set of ids is active, since a load under the other set would
    // not make an ad available to the manager.
    void LoadBoth() {
        net->CompleteLoad(AdFormat::Interstitial, ManagerAds::isLimit ? "inter-r" : "inter-u");
        net->CompleteLoad(AdFormat::Rewarded, ManagerAds::isLimit ? "rw-r" : "rw-u");
    }

    Engine engine;
    FakeAdNetwork* net = nullptr;
    CountingPartner* partner = nullptr;
    int apiCalls = 0;
    Settings* settings = nullptr;
};

TEST_F(AdsManagerTest, InitHandsSettingsToTheSdkAndLoadsEveryFormatOnceReady) {
    // Changed before Init, which reads the ids.
    settings->adINTER_LIMIT_ID = "";  // an empty restricted id falls back to the unrestricted one
    partner->quentaId = "-1";
    LogCapture log;
    ManagerAds::Init(false);

    EXPECT_EQ(net->sdkKey, "sdk-key");
    EXPECT_EQ(net->userId, "device-42");
    EXPECT_TRUE(log.Contains("USER ID: (advertising id)"));
    EXPECT_FALSE(log.Contains("device-42")) << "the advertising id never reaches the log";
    EXPECT_FALSE(net->consent);
    // Unrestricted banner, interstitial and rewarded come first, then the restricted three. The
    // fifth entry shows the fallback: inter-u in place of the empty id.
    EXPECT_EQ(net->initIds, (std::vector<std::string>{"banner-u", "inter-u", "rw-u", "banner-r", "inter-u", "rw-r"}));
    ASSERT_TRUE(ManagerAds::instance);
    EXPECT_EQ(ManagerAds::instance->gameObject()->name, "ManagerAds");
    EXPECT_EQ(ManagerAds::instance->gameObject()->Parent()->name, "Managers");
    EXPECT_TRUE(net->interLoads.empty()) << "nothing loads before the SDK reports it is ready";

    net->FinishInitialize();
    EXPECT_EQ(net->interLoads, std::vector<std::string>{"inter-u"});
    EXPECT_EQ(net->rwLoads, std::vector<std::string>{"rw-u"});
    ASSERT_TRUE(net->banners.count("banner-u"));
    EXPECT_EQ(net->banners["banner-u"].background, Color::White());
    EXPECT_EQ(net->banners["banner-u"].position, BannerPosition::BottomCenter);
    EXPECT_FALSE(net->banners["banner-u"].shown);
    // The banner is created hidden and appears only when its load completes.
    net->CompleteLoad(AdFormat::Banner, "banner-u");
    EXPECT_TRUE(net->banners["banner-u"].shown);
    EXPECT_TRUE(log.Contains("WATERFALL: SHOWING UNRESTRICTED BANNER"));

    partner->quentaId = "P-7";
    ManagerAds::Init(true);
    EXPECT_EQ(net->userId, "P-7");
    EXPECT_TRUE(net->consent);
}

TEST_F(AdsManagerTest, InitAgainReplacesTheManagerAndHandlesEachEventOnce) {
    StartAds();
    // A Handle turns false once its object is destroyed, which a raw pointer could not show.
    Handle<ManagerAds> first = ManagerAds::instance;
    ManagerAds::Init(true);  // consent applied again
    engine.Step(1.0 / 60);
    EXPECT_FALSE(first) << "the earlier manager object is destroyed";
    ASSERT_TRUE(ManagerAds::instance);
    // With the old manager still listening, the same close would be reported twice and the same
    // failure would raise the retry counter by 2.
    EXPECT_EQ(net->ListenerCount(), 1u);

    net->CompleteLoad(AdFormat::Interstitial, "inter-u");
    ManagerAds::ShowInterstitial();
    net->CloseAd(false);
    engine.Step(1.0 / 60);  // what the ad raised reaches the game once it runs again
    EXPECT_EQ(apiCalls, 1) << "one displayed interstitial is one partner report";
    net->FailLoad(AdFormat::Rewarded, "rw-u");
    EXPECT_EQ(ManagerAds::retryAttempt, 1);
}

TEST_F(AdsManagerTest, InterstitialPacingFollowsLevelStartsAndTheTimer) {
    StartAds();
    LoadBoth();

    // Far beyond the 45 s interval, so a timer that ran before the game started would let the next
    // call show an ad.
    Seconds(100);
    EXPECT_EQ(ManagerAds::interTimer, 0) << "the timer waits for the first level start";
    LogCapture log;
    // The early call shows nothing but marks the game as started, and from here on the timer runs.
    ManagerAds::TryShowInterstitial();
    EXPECT_TRUE(log.Contains("Coffee Break Appelé avant le Game Start"));
    EXPECT_TRUE(ManagerAds::isGameStarted);
    EXPECT_EQ(ManagerAds::interTimer, 0);
    EXPECT_EQ(net->shows, 0);

    Seconds(50);
    EXPECT_NEAR(ManagerAds::interTimer, 50, 1e-3);
    ManagerAds::GameStart();
    EXPECT_NEAR(ManagerAds::interTimer, 40, 1e-3) << "each level start takes 10 s off";

    // 40 s plus 4.5 s is 44.5 s, half a second short although an ad is ready.
    Seconds(4.5);
    ManagerAds::TryShowInterstitial();
    EXPECT_EQ(net->shows, 0) << "44.5 s is below the interval";

    // The timer follows scaled game time, so 100 steps at scale 0 add nothing.
    Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_NEAR(ManagerAds::interTimer, 44.5, 1e-3) << "a frozen game does not count";
    Time::SetTimeScale(1);

    Seconds(0.6);  // past 45 s whatever the float sum of the steps gives
    ManagerAds::TryShowInterstitial();
    EXPECT_EQ(net->shows, 1);
    EXPECT_EQ(ManagerAds::interTimer, 0) << "a shown ad restarts the interval";
    EXPECT_TRUE(log.Contains("WATERFALL: DISPLAY UNRESTRICTED INTER AD"));
    net->CloseAd(true);

    // The win popup's interstitial skips the timer but still needs a ready ad.
    ManagerAds::ShowInterstitial();
    EXPECT_EQ(net->shows, 1) << "the closed ad is gone and its reload has not ended";
    net->CompleteLoad(AdFormat::Interstitial, "inter-u");
    ManagerAds::ShowInterstitial();
    EXPECT_EQ(net->shows, 2);
}

TEST_F(AdsManagerTest, FailedLoadsBackOffExponentiallyWithOneSharedCounter) {
    StartAds();
    // The reference holds for this whole test because Init is not called again, which would
    // replace the manager.
    ManagerAds& m = *ManagerAds::instance;
    net->FailLoad(AdFormat::Interstitial, "inter-u");
    net->FailLoad(AdFormat::Interstitial, "inter-u");
    net->FailLoad(AdFormat::Rewarded, "rw-u");
    // The wait is 2 to the power of the attempt number. Both formats share the counter, so the
    // rewarded ad's first failure is attempt 3 and waits 8 s.
    EXPECT_EQ(m.PendingRetries(), (std::vector<double>{2, 4, 8}));

    // The retry is a new load request, made after exactly its delay.
    std::size_t before = net->interLoads.size();
    // The three waits run side by side from the same moment and end at 2, 4 and 8 s in total,
    // which is what the steps of 1.9, 0.1, 2 and 4 s reach.
    Seconds(1.9);
    EXPECT_EQ(net->interLoads.size(), before);
    Seconds(0.1);
    EXPECT_EQ(net->interLoads.size(), before + 1);
    Seconds(2);
    EXPECT_EQ(net->interLoads.size(), before + 2);
    Seconds(4);
    // One load from start-up and one retry.
    EXPECT_EQ(net->rwLoads.size(), 2u);

    // Capped at 64 s; a success of either format resets it to 2 s.
    for (int i = 0; i < 5; ++i) net->FailLoad(AdFormat::Rewarded, "rw-u");
    // Three earlier failures and five more. Attempt 8 would wait 256 s, but from attempt 6 on the
    // delay stays at 64.
    EXPECT_EQ(ManagerAds::retryAttempt, 8);
    EXPECT_EQ(m.PendingRetries().back(), 64);
    net->CompleteLoad(AdFormat::Rewarded, "rw-u");
    EXPECT_EQ(ManagerAds::retryAttempt, 0);
    net->FailLoad(AdFormat::Interstitial, "inter-u");
    EXPECT_EQ(m.PendingRetries().front(), 2);
}

TEST_F(AdsManagerTest, WaterfallSwitchUsesTheOtherUnitsForEveryFormat) {
    StartAds();
    net->CompleteLoad(AdFormat::Banner, "banner-u");
    // Makes the unrestricted ads ready before the switch, so the refusal further down is due to
    // the restriction and not to a missing ad.
    LoadBoth();
    LogCapture log;

    ManagerAds::SetRestrictedWaterfall();
    EXPECT_TRUE(log.Contains("WATERFALL : RESTRICTED = TRUE"));
    EXPECT_FALSE(net->banners.count("banner-u")) << "the old banner is taken down";
    ASSERT_TRUE(net->banners.count("banner-r"));
    // Grey against white tells the two banners apart by their background.
    EXPECT_EQ(net->banners["banner-r"].background, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(net->interLoads.back(), "inter-r");
    EXPECT_EQ(net->rwLoads.back(), "rw-r");

    // A ready unrestricted ad is not shown while restricted.
    ManagerAds::ShowInterstitial();
    int called = 0;
    ManagerAds::ShowRewardedAd([&] { ++called; });
    EXPECT_EQ(net->shows, 0);

    net->CompleteLoad(AdFormat::Banner, "banner-r");
    EXPECT_TRUE(log.Contains("WATERFALL: SHOWING RESTRICTED BANNER"));
    // isLimit is now set, so this completes inter-r and rw-r.
    LoadBoth();
    ManagerAds::ShowInterstitial();
    ASSERT_TRUE(net->showing);
    EXPECT_EQ(net->showing->adUnitId, "inter-r");
    EXPECT_TRUE(log.Contains("WATERFALL: DISPLAY RESTRICTED INTER AD"));
    net->CloseAd(true);
    EXPECT_EQ(net->interLoads.back(), "inter-r") << "the reload after closing stays restricted";

    ManagerAds::UnRestrictWaterFall();
    EXPECT_TRUE(log.Contains("WATERFALL : RESTRICTED = FALSE"));
    EXPECT_FALSE(net->banners.count("banner-r"));
    EXPECT_EQ(net->banners["banner-u"].background, Color::White());
    // No load was completed after switching back: the rw-u ad made ready at the start of the test
    // is still usable and is shown at once.
    ManagerAds::ShowRewardedAd([&] { ++called; });
    ASSERT_TRUE(net->showing);
    EXPECT_EQ(net->showing->adUnitId, "rw-u");
}

TEST_F(AdsManagerTest, RewardRunsOnlyForAWatchedAdAndOnlyOnce) {
    StartAds();
    // The actions add different amounts, so the total shows which of them ran. A result of 101
    // would mean the first, abandoned action was paid as well.
    int granted = 0;

    // Nothing ready: nothing runs, and the action waits until the next request replaces it.
    ManagerAds::ShowRewardedAd([&] { granted += 100; });
    EXPECT_EQ(net->shows, 0);
    EXPECT_TRUE(ManagerAds::rewardedAction);
    net->CompleteLoad(AdFormat::Rewarded, "rw-u");
    ManagerAds::ShowRewardedAd([&] { granted += 1; });

    // Closed early: no reward, no partner call.
    net->CloseAd(false);
    engine.Step(1.0 / 60);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(apiCalls, 0);
    EXPECT_EQ(net->rwLoads.back(), "rw-u") << "a closed ad is replaced";

    net->CompleteLoad(AdFormat::Rewarded, "rw-u");
    ManagerAds::ShowRewardedAd([&] { granted += 1; });
    net->CloseAd(true);
    EXPECT_EQ(granted, 0) << "the game is paused behind the ad";
    // Closing only records the reward; the action and the partner report run in the next frame.
    engine.Step(1.0 / 60);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(apiCalls, 1);
    EXPECT_FALSE(ManagerAds::rewardedAction);

    // A stray second reward event pays nothing more.
    net->RaiseEvent({AdEventKind::RewardReceived, AdFormat::Rewarded, "rw-u", ""});
    EXPECT_EQ(granted, 1);

    // A success step that asks for the next ad keeps that ad's step.
    net->CompleteLoad(AdFormat::Rewarded, "rw-u");
    ManagerAds::ShowRewardedAd([&] {
        ++granted;
        // This request stores a new action while the old one is still running. The manager
        // therefore has to clear its slot before calling the action, as clearing it afterwards
        // would wipe the new one.
        ManagerAds::ShowRewardedAd([&] { granted += 10; });
    });
    net->CloseAd(true);
    engine.Step(1.0 / 60);
    // Only the outer action ran. The inner one stays stored because no further rewarded ad has
    // been loaded.
    EXPECT_EQ(granted, 2);
    EXPECT_TRUE(ManagerAds::rewardedAction);
}

// Leaves the app and comes back as a desktop does it: the window loses the focus and is minimised, then
// is restored and gets the focus again (the order SDL reports on X11).
void MinimiseAndRestore(Engine& engine) {
    engine.SendApplicationFocus(false);
    engine.SetWindowHidden(true);
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SetWindowHidden(false);
    engine.SendApplicationFocus(true);
}

TEST_F(AdsManagerTest, AppResumeCoverWaitsForThirtySecondsAndNeverFollowsAnAd) {
    GameObject* loaderObject = GameObject::Create("Loader");
    loaderObject->AddComponent<Loader>();
    GameObject* cover = GameObject::Create("AppResume");
    cover->SetActive(false);
    Loader::menuAppResumeStatic = cover;
    StartAds();
    LoadBoth();

    Seconds(20);
    MinimiseAndRestore(engine);
    EXPECT_FALSE(cover->ActiveSelf()) << "20 s since start";

    Seconds(11);
    // Another window took the focus and gave it back: no return to the app.
    engine.SendApplicationFocus(false);
    engine.SendApplicationFocus(true);
    EXPECT_FALSE(cover->ActiveSelf());
    LogCapture log;
    MinimiseAndRestore(engine);
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_TRUE(log.Contains("Ads On App Resume: False"));
    EXPECT_EQ(ManagerAds::appResumeTimer, 0);
    cover->SetActive(false);

    // An ad's own focus events, and the second after its reload request, never show the cover.
    Seconds(40);
    ManagerAds::ShowInterstitial();
    EXPECT_TRUE(ManagerAds::isAds);
    engine.SendApplicationFocus(false);
    net->CloseAd(true);  // reload request: the flag clears one second later
    engine.SendApplicationFocus(true);
    Seconds(0.9);
    MinimiseAndRestore(engine);
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_TRUE(ManagerAds::isAds);
    Seconds(0.2);
    EXPECT_FALSE(ManagerAds::isAds);
    engine.SendApplicationFocus(true);
    EXPECT_FALSE(cover->ActiveSelf()) << "the return was during the ad's second";
    MinimiseAndRestore(engine);
    EXPECT_TRUE(cover->ActiveSelf());

    // No ad ready: the flag stays up until the next load request.
    cover->SetActive(false);
    Seconds(31);
    ManagerAds::ShowInterstitial();
    Seconds(5);
    MinimiseAndRestore(engine);
    EXPECT_FALSE(cover->ActiveSelf());
}

TEST_F(AdsManagerTest, AppResumeWithoutACoverIsLoggedAndPlayGoesOn) {
    StartAds();
    Seconds(31);
    LogCapture log;
    MinimiseAndRestore(engine);
    EXPECT_TRUE(log.Contains("App Resume not implented yet"));
    EXPECT_TRUE(log.Contains("Ads On App Resume: False"));
}

TEST_F(AdsManagerTest, CoffeeBreakNeedsAPartnerSevenActionsTheIntervalAndAReadyAd) {
    GameObject* go = GameObject::Create("CoffeeBreak");
    auto* coffee = go->AddComponent<CoffeeBreak>();
    GameObject* cover = GameObject::Create("CoffeeCover");
    cover->SetActive(false);
    coffee->menuCoffeeBreak = cover;
    StartAds();
    ManagerAds::GameStart();

    // Without a partner id nothing is counted.
    for (int i = 0; i < 10; ++i) ManagerAds::TryShowCoffeeBreak();
    EXPECT_EQ(ManagerAds::ActionCount, 0);

    partner->partner = true;
    Seconds(50);
    for (int i = 0; i < 6; ++i) ManagerAds::TryShowCoffeeBreak();
    EXPECT_FALSE(coffee->Running()) << "six actions";
    ManagerAds::TryShowCoffeeBreak();
    EXPECT_FALSE(coffee->Running()) << "seventh action, but no interstitial is ready";

    net->CompleteLoad(AdFormat::Interstitial, "inter-u");
    ManagerAds::TryShowCoffeeBreak();
    ASSERT_TRUE(coffee->Running());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(cover->ActiveSelf());

    engine.StepFrames(55, 1.0 / 60);
    EXPECT_EQ(net->shows, 0);
    engine.StepFrames(6, 1.0 / 60);
    EXPECT_EQ(net->shows, 1) << "the ad comes one real second into the break";
    EXPECT_EQ(ManagerAds::ActionCount, 0);
    EXPECT_EQ(ManagerAds::interTimer, 0);
    // The second after the ad is a real second from its start: an ad up longer than that ends the
    // break as soon as it closes, with no frozen second under the cover.
    engine.StepFrames(300, 1.0 / 60);
    EXPECT_TRUE(coffee->Running());
    EXPECT_EQ(Time::timeScale(), 0);
    net->CloseAd(false);
    engine.StepFrames(1, 1.0 / 60);
    EXPECT_FALSE(coffee->Running());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(cover->ActiveSelf());

    // Right after an ad the interval starts again.
    for (int i = 0; i < 10; ++i) ManagerAds::TryShowCoffeeBreak();
    EXPECT_FALSE(coffee->Running());
}

TEST_F(AdsManagerTest, CountedPartnerCallNeedsTwoActionsAndThirtySeconds) {
    partner->partner = true;
    StartAds();
    // Two actions are enough by count, so here the time is what blocks the call. They are not
    // lost: the next action after 30 s triggers it.
    ManagerAds::TryShowPopup();
    ManagerAds::TryShowPopup();
    EXPECT_EQ(apiCalls, 0) << "under 30 s since start";
    Seconds(30);
    ManagerAds::TryShowPopup();
    EXPECT_EQ(apiCalls, 1);
    // A call clears the action count and restarts the 30 s wait, so both conditions have to be met
    // afresh.
    EXPECT_EQ(ManagerAds::popupActionCount, 0);
    Seconds(30);
    ManagerAds::TryShowPopup();
    EXPECT_EQ(apiCalls, 1) << "one action since the last call";
    ManagerAds::TryShowPopup();
    EXPECT_EQ(apiCalls, 2);
}

}  // namespace
}  // namespace pf
