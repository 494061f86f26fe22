#include "gameplay/top_panel.h"

#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

class TopPanelTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* root = GameObject::CreateUI("TopPanel", nullptr);
        panel = root->AddComponent<TopPanelView>();
        panel->levelText = GameObject::CreateUI("Level", root)->AddComponent<Text>();
        panel->coinText = GameObject::CreateUI("Coins", root)->AddComponent<Text>();
        panel->timeText = GameObject::CreateUI("Time", root)->AddComponent<Text>();
        panel->timeProgressImage = GameObject::CreateUI("TimeBar", root)->AddComponent<Image>();
        panel->starProgressImage = GameObject::CreateUI("StarBar", root)->AddComponent<Image>();
        for (int i = 0; i < 3; ++i) panel->starObjects.push_back(GameObject::CreateUI("Star", root));
    }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (GameObject* s : panel->starObjects) lit.push_back(s->ActiveSelf());
        return lit;
    }
    TopPanelView* panel = nullptr;
};

TEST_F(TopPanelTest, TimeTextShowsWholeSecondsRoundedUpAndIsRebuiltOnlyWhenTheyChange) {
    panel->SetLevelTime(60);
    const std::pair<float, const char*> cases[] = {
        {59.3f, "01:00"}, {0.0f, "00:01"}, {599.5f, "10:00"}, {609.0f, "10:10"}, {12.4f, "00:13"}};
    for (auto [time, text] : cases) {
        panel->SetRemainingTime(time);
        EXPECT_EQ(panel->timeText->GetText(), text) << time;
    }
    panel->timeText->SetText("kept");
    panel->SetRemainingTime(12.1f);  // still 13 whole seconds: the text is left alone
    EXPECT_EQ(panel->timeText->GetText(), "kept");
    EXPECT_FLOAT_EQ(panel->timeProgressImage->fillAmount, 12.1f / 60);  // the bar moves on every call
}

TEST_F(TopPanelTest, StarsAreCappedAtTheTargetAndIconsLightAsTheBarPassesTheirMilestones) {
    panel->SetCollectedStar(30, 100);
    EXPECT_FLOAT_EQ(panel->starProgressImage->fillAmount, 0.3f);
    panel->SetCollectedStarProgressMilestone({0.3f, 0.6f, 1.0f});
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));  // hidden even past a milestone

    panel->OnStarsCollected(90, 0.5f);
    EXPECT_EQ(panel->collectedStarAmount, 100);
    Step(20);  // still within the delay: nothing lights
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    std::vector<std::vector<bool>> seen;
    for (int i = 0; i < 60; ++i) {
        Step();
        if (seen.empty() || seen.back() != Lit()) seen.push_back(Lit());
    }
    EXPECT_FLOAT_EQ(panel->starProgressImage->fillAmount, 1.0f);
    EXPECT_EQ(seen.back(), (std::vector<bool>{true, true, true}));
    // One at a time, in milestone order.
    for (std::size_t k = 1; k < seen.size(); ++k)
        EXPECT_LE(std::count(seen[k - 1].begin(), seen[k - 1].end(), true),
                  std::count(seen[k].begin(), seen[k].end(), true));
}

// Matches in quick succession: each tween starts when its stars land (0.85 s after the match), so they
// overlap. The bar never goes back and ends at the higher target; a new level's reset is not undone.
TEST_F(TopPanelTest, OverlappingStarTweensNeverMoveTheBarBackwards) {
    panel->SetCollectedStar(0, 100);
    panel->OnStarsCollected(20, 0.85f);
    Step(30);
    panel->OnStarsCollected(20, 0.85f);
    float previous = panel->starProgressImage->fillAmount;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        const float fill = panel->starProgressImage->fillAmount;
        ASSERT_GE(fill, previous) << "frame " << frame;
        previous = fill;
    }
    EXPECT_FLOAT_EQ(previous, 0.4f);

    panel->OnStarsCollected(30, 0.f);
    Step(5);
    panel->SetCollectedStar(0, 100);  // the next level starts while the bar still fills
    Step(60);
    EXPECT_FLOAT_EQ(panel->starProgressImage->fillAmount, 0.f);
}

TEST_F(TopPanelTest, CoinTextFollowsTheCoinEvent) {
    UserData::current = std::make_unique<UserData>();  // a record in memory only: nothing is saved
    Step();  // subscribes before its first frame
    Wallet::AddCoins(1250);
    EXPECT_EQ(panel->coinText->GetText(), "1250");
    Destroy(panel->gameObject());
    Step();
    Wallet::AddCoins(-1243);  // no listener left behind
    EXPECT_EQ(Wallet::CoinsChanged().ListenerCount(), 0);
    UserData::Unload();
}

}  // namespace
}  // namespace pf
