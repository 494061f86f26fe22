#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"
#include "platform/ads/local_ad_network.h"

namespace pf {
namespace {

// Hears what the game would hear: the SDK's events and the app's focus changes, in one timeline.
struct Timeline : Component {
    std::vector<std::string>* lines;
    explicit Timeline(std::vector<std::string>* l) : lines(l) {}
    void OnApplicationFocus(bool focused) override { lines->push_back(focused ? "focus gained" : "focus lost"); }
};

class AdsLocalNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(7);
        GameObject::Create("Timeline")->AddComponent<Timeline>(&lines);
    }
    void Start(LocalAdNetworkConfig cfg = {}) {
        cfg.initDelaySeconds = 0.2;
        cfg.loadDelaySeconds = 1.0;
        cfg.interstitialSeconds = 5;
        cfg.rewardedSeconds = 10;
        cfg.rewardedSkipSeconds = 3;
        cfg.creatives = {{"🐷", "Gold pig", "Save coins", {}, {}, {}}};
        net = std::make_unique<LocalAdNetwork>(cfg);
        heard = net->Subscribe([this](const AdEvent& e) {
            std::string line = std::string(ToString(e.format)) + " " + ToString(e.kind);
            if (e.kind == AdEventKind::SdkInitialized) line = "sdk initialized";
            if (!e.error.empty()) line += " (" + e.error + ")";
            lines.push_back(line);
        });
        net->Initialize({"banner", "inter", "rw", "", ""});
        Seconds(0.2);
        ASSERT_TRUE(net->Initialized());
        lines.clear();
    }
    void Seconds(double s) { engine.StepFrames(static_cast<int>(s * 10 + 0.5), 0.1); }
    void Ready(AdFormat f, const std::string& id) {
        f == AdFormat::Rewarded ? net->LoadRewardedAd(id) : net->LoadInterstitial(id);
        Seconds(1.0);
        lines.clear();
    }

    Engine engine;
    std::vector<std::string> lines;
    std::unique_ptr<LocalAdNetwork> net;
    Subscription heard;
};

TEST_F(AdsLocalNetworkTest, OnlyInitialisedUnitsLoadAndOnlyAfterTheDelay) {
    Start();
    net->LoadInterstitial("inter");
    net->LoadInterstitial("no-such-unit");
    net->LoadRewardedAd("");
    EXPECT_TRUE(lines.empty()) << "events never arrive inside the call";
    Seconds(0.1);
    // Unknown and empty ids fail at the next step, without waiting for the load delay.
    EXPECT_EQ(lines, (std::vector<std::string>{"interstitial load failed (unknown ad unit)",
                                               "rewarded load failed (unknown ad unit)"}));
    // This makes 0.9 s since the load call, one step short of the delay of 1 s.
    Seconds(0.8);
    EXPECT_FALSE(net->IsInterstitialReady("inter"));
    Seconds(0.1);
    EXPECT_TRUE(net->IsInterstitialReady("inter"));
    EXPECT_EQ(lines.back(), "interstitial loaded");
    EXPECT_FALSE(net->IsRewardedAdReady("inter")) << "readiness is per format";
}

TEST_F(AdsLocalNetworkTest, FillAndFailureRatesDecideTheLoads) {
    struct Case {
        float fill, failure;
        const char* expected;
    };
    // The last case has a full fill rate too, so it shows that a network failure goes before the
    // fill.
    for (Case c : {Case{1, 0, "rewarded loaded"}, Case{0, 0, "rewarded load failed (no fill)"},
                   Case{1, 1, "rewarded load failed (network error)"}}) {
        LocalAdNetworkConfig cfg;
        cfg.fillRate = c.fill;
        cfg.failureRate = c.failure;
        Start(cfg);
        net->LoadRewardedAd("rw");
        Seconds(1.0);
        EXPECT_EQ(lines, std::vector<std::string>{c.expected}) << c.fill << " " << c.failure;
        lines.clear();
    }

    // A half fill rate gives some of each, the same ones for the same seed.
    auto run = [&] {
        LocalAdNetworkConfig cfg;
        cfg.fillRate = 0.5f;
        Start(cfg);
        // Seeded after Start, so that both runs begin their loads from the same random state.
        Random::Seed(99);
        std::string outcomes;
        for (int i = 0; i < 40; ++i) {
            net->LoadInterstitial("inter");
            Seconds(1.0);
            outcomes += net->IsInterstitialReady("inter") ? 'y' : 'n';
            // A loaded ad has to be shown and closed before the next round, or its readiness would
            // be read as the next load's result. 5.1 s gets past the 5 s countdown that Close
            // waits for.
            if (net->IsInterstitialReady("inter")) {
                net->ShowInterstitial("inter");
                Seconds(5.1);
                net->Close();
                Seconds(0.1);
            }
        }
        return outcomes;
    };
    std::string first = run();
    EXPECT_NE(first.find('y'), std::string::npos);
    EXPECT_NE(first.find('n'), std::string::npos);
    EXPECT_EQ(first, run());
}

// On a phone a full-screen ad is another screen: the game stops behind it, and what the SDK reports
// meanwhile reaches the game when it runs again, after the focus.
TEST_F(AdsLocalNetworkTest, InterstitialPausesTheGameAndClosesOnlyAfterItsCountdown) {
    Start();
    Ready(AdFormat::Interstitial, "inter");
    net->ShowInterstitial("inter");
    ASSERT_TRUE(net->Showing());
    EXPECT_FALSE(net->IsInterstitialReady("inter")) << "a shown ad is used up";
    Seconds(0.1);
    EXPECT_EQ(lines, (std::vector<std::string>{"focus lost"}));
    EXPECT_TRUE(engine.AppPaused());

    // A second ad asked for while one is up must fail, and its event has to wait with the others
    // until the game runs again.
    net->ShowRewardedAd("rw");
    Seconds(0.1);
    // The steps since the show add up to 0.1 + 0.1 + 4.7 = 4.9 s, just short of the 5 s countdown;
    // the next one completes it.
    Seconds(4.7);
    EXPECT_FALSE(net->CanClose());
    EXPECT_FALSE(net->Close());
    Seconds(0.1);
    EXPECT_TRUE(net->CanClose());
    EXPECT_EQ(lines, (std::vector<std::string>{"focus lost"})) << "nothing reaches the paused game";
    EXPECT_TRUE(net->Close());
    EXPECT_FALSE(net->Showing());
    Seconds(0.2);
    EXPECT_FALSE(engine.AppPaused());
    EXPECT_EQ(lines, (std::vector<std::string>{"focus lost", "focus gained", "interstitial displayed",
                                               "rewarded display failed (another ad is on screen)",
                                               "interstitial hidden"}));

    // A network that goes away with its ad up gives the game back.
    Ready(AdFormat::Interstitial, "inter");
    net->ShowInterstitial("inter");
    Seconds(0.1);
    ASSERT_TRUE(engine.AppPaused());
    net.reset();
    EXPECT_FALSE(engine.AppPaused());
}

TEST_F(AdsLocalNetworkTest, RewardedAdPaysOnlyWhenWatchedToTheEnd) {
    Start();
    Ready(AdFormat::Rewarded, "rw");
    net->ShowRewardedAd("rw");
    // One step before the skip time of 3 s. Closing at 3.0 s is allowed but brings no reward line,
    // as the ad runs for 10 s.
    Seconds(2.9);
    EXPECT_FALSE(net->CanClose()) << "the skip button comes after 3 s";
    Seconds(0.1);
    ASSERT_TRUE(net->Close());
    Seconds(0.2);
    EXPECT_EQ(lines, (std::vector<std::string>{"focus lost", "focus gained", "rewarded displayed", "rewarded hidden"}));

    Ready(AdFormat::Rewarded, "rw");
    net->ShowRewardedAd("rw");
    Seconds(10.1);
    EXPECT_TRUE(net->Showing()->rewardEarned) << "paid while still on screen";
    Seconds(3);
    net->Close();
    Seconds(0.2);
    EXPECT_EQ(lines, (std::vector<std::string>{"focus lost", "focus gained", "rewarded displayed",
                                               "rewarded reward received", "rewarded hidden"}));

    // The last ad was used up and nothing has been loaded since, so this show has to fail.
    net->ShowRewardedAd("rw");
    Seconds(0.1);
    EXPECT_EQ(lines.back(), "rewarded display failed (not ready)");
}

TEST_F(AdsLocalNetworkTest, BannerShowsOnceLoadedAndGoesWithDestroy) {
    Start();
    net->CreateBanner("banner", BannerPosition::BottomCenter);
    net->SetBannerBackgroundColor("banner", {0.5f, 0.5f, 0.5f, 1});
    // Asked for before the load has finished: the request and the colour are kept, and the banner
    // appears by itself once loaded.
    net->ShowBanner("banner");
    EXPECT_EQ(net->VisibleBanner(), nullptr);
    Seconds(1.0);
    EXPECT_EQ(lines, std::vector<std::string>{"banner loaded"});
    std::string id;
    const auto* b = net->VisibleBanner(&id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(id, "banner");
    EXPECT_EQ(b->background, (Color{0.5f, 0.5f, 0.5f, 1}));
    net->HideBanner("banner");
    EXPECT_EQ(net->VisibleBanner(), nullptr);
    net->DestroyBanner("banner");
    // Destroying an id that was never created must pass quietly.
    net->DestroyBanner("never-created");
    net->CreateBanner("other", BannerPosition::BottomCenter);
    Seconds(0.1);
    EXPECT_EQ(lines.back(), "banner load failed (unknown ad unit)");
}

}  // namespace
}  // namespace pf
