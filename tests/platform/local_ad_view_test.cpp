/*
 * Drives a local ad network, and the view that draws its ads, through a software-rendered engine,
 * and checks banner placement, the close control, taps, the back key and the reward. The fixture
 * subscribes to the network and gathers the kind of each event in one vector, which the tests
 * count afterwards. Loading, showing and input take effect over frames, so the tests step the
 * engine after a load, a show or an injected tap or key before they look at the result.
 */
#include "platform/ads/local_ad_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_layout.h"
#include "platform/ads/local_ad_network.h"

namespace pf {
namespace {

// The local ad network drawing itself in a software-rendered window of the phone's shape.
class LocalAdViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Random::Seed(3);
        engine = std::make_unique<Engine>(EngineConfig{RenderMode::Software, false, 540, 960});
        engine->Scenes().Register("S", 0, {});
        engine->Scenes().LoadSceneNow("S");
        LocalAdNetworkConfig config;
        // With no init delay and a load delay of 0.1 s, the two or three frames stepped after
        // Initialize and after a load are enough for the ad to be ready.
        config.initDelaySeconds = 0;
        config.loadDelaySeconds = 0.1;
        config.creatives = {{"🌌", "Night Sky theme", "Pick it in the pause menu", Color::Rgb(46, 40, 110),
                             Color::Rgb(14, 12, 40), Color::Rgb(140, 120, 255)}};
        network = std::make_unique<LocalAdNetwork>(config);
        heard = network->Subscribe([this](const AdEvent& e) { events.push_back(e.kind); });
        network->Initialize({"banner", "rw"});
        Step(2);
    }
    void TearDown() override {
        // The flag is static, so without this reset the self-playing behaviour would carry over
        // into whichever test runs next.
        LocalAdView::closeFinishedAds = false;
        network.reset();
        engine.reset();
        Log::SetStderr(true);
    }
    // A frame lasts 0.1 s of engine time, so Step(40) moves an ad on by 4 s.
    void Step(int frames) { engine->StepFrames(frames, 0.1); }
    LocalAdView* View() { return engine->FindObjectOfType<LocalAdView>(); }
    int Count(AdEventKind k) const { return static_cast<int>(std::count(events.begin(), events.end(), k)); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<LocalAdNetwork> network;
    std::vector<AdEventKind> events;
    Subscription heard;
};

TEST_F(LocalAdViewTest, BannerSitsAtTheBottomAndRewardedAdClosesOnlyWithItsButton) {
    network->CreateBanner("banner", BannerPosition::BottomCenter);
    network->LoadRewardedAd("rw");
    Step(3);
    network->ShowBanner("banner");
    Step(1);
    LocalAdView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->BannerNode()->ActiveSelf());
    // The banner spans the bottom edge of the window (150 canvas units: 75 pixels here).
    Vec2 corners[4];
    ASSERT_TRUE(UILayout::ScreenCorners(view->BannerNode(), corners));
    EXPECT_NEAR(corners[0].x, 0, 0.5f);
    // Screen y grows downwards: corner 0 is the bottom left at y = 960, and corner 2 the top right
    // at 960 - 75 = 885.
    EXPECT_NEAR(corners[0].y, 960, 0.5f);
    EXPECT_NEAR(corners[2].x, 540, 0.5f);
    EXPECT_NEAR(corners[2].y, 960 - 75, 0.5f);

    network->ShowRewardedAd("rw");
    Step(2);
    EXPECT_TRUE(view->FullScreenNode()->ActiveSelf());
    EXPECT_FALSE(view->CloseButton()->gameObject()->ActiveSelf());
    Step(40);  // past the skip time, before the end
    ASSERT_TRUE(view->CloseButton()->gameObject()->ActiveSelf());
    std::filesystem::path png = std::filesystem::current_path() / "local_ad_rewarded.png";
    EXPECT_TRUE(engine->GetGraphics().SaveScreenshot(png.string()));
    // A tap anywhere else on the ad is a click, not a close.
    Input::InjectTapAt({270, 480});
    Step(1);
    EXPECT_TRUE(network->Showing());
    EXPECT_TRUE(engine->AppPaused());
    EXPECT_EQ(Count(AdEventKind::Clicked), 0) << "the paused game hears it when the ad has gone";
    // Closed early: no reward.
    Input::InjectTap(view->CloseButton()->gameObject());
    Step(2);
    EXPECT_FALSE(network->Showing());
    EXPECT_FALSE(view->FullScreenNode()->ActiveSelf());
    // The click made while the ad was up is delivered only now, and exactly once.
    EXPECT_EQ(Count(AdEventKind::Clicked), 1);
    EXPECT_EQ(Count(AdEventKind::RewardReceived), 0);
    EXPECT_EQ(Count(AdEventKind::Hidden), 1);
}

TEST_F(LocalAdViewTest, SelfPlayingRunClosesARewardedAdOnceItHasPaid) {
    LocalAdView::closeFinishedAds = true;
    network->LoadRewardedAd("rw");
    Step(3);
    network->ShowRewardedAd("rw");
    // These 50 frames are 5 s, not yet enough for the reward. The 60 after them bring the ad to
    // about 11 s, by which time it has paid and closed with no input.
    Step(50);  // skippable from 3 s, but the driver waits for the reward
    EXPECT_TRUE(network->Showing());
    Step(60);
    EXPECT_FALSE(network->Showing());
    EXPECT_EQ(Count(AdEventKind::RewardReceived), 1);
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

TEST_F(LocalAdViewTest, TheBackKeyClosesAnAdOnlyOnceItsCloseControlShows) {
    network->LoadRewardedAd("rw");
    Step(3);
    network->ShowRewardedAd("rw");
    Step(2);
    LocalAdView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->CloseButton()->gameObject()->ActiveSelf());
    // The early key press must not be remembered either: after 4 more seconds the ad is still up,
    // now with its close control visible, and it takes a second press to close it.
    Input::InjectKey(KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(network->Showing()) << "not closable yet: the key does nothing";
    Step(40);
    ASSERT_TRUE(view->CloseButton()->gameObject()->ActiveSelf());
    Input::InjectKey(KeyCode::Escape);
    Step(3);
    EXPECT_FALSE(network->Showing());
    EXPECT_EQ(Count(AdEventKind::Hidden), 1);
    EXPECT_EQ(Count(AdEventKind::RewardReceived), 0) << "closed early, as with its close control";
}

}  // namespace
}  // namespace pf
