/*
 * Drives the picture swap, shuffle and hint boosters on a dealt board and checks their effect on
 * the tiles, the player's counts and the play lock. SetUp puts fresh user data in place, builds
 * the booster bar under a canvas and binds the views to it; TearDown gives the earlier data back.
 * A test deals first, then acts through a view or directly on the flip effect, and steps frames so
 * that the animation can finish and release its lock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/play_features.h"
#include "data/user_data.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "feature_board_fixture.h"
#include "gameplay/booster_change_picture.h"
#include "gameplay/booster_find_match.h"
#include "gameplay/booster_shuffle.h"
#include "gameplay/booster_view_manager.h"
#include "gameplay/tile_shuffle_effect.h"
#include "gameplay/tile_swap_texture_effect.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"

namespace pf {
namespace {

// The built-in first board: 5 x 5 with holes.
const std::vector<std::string> kFiveByFive = {".0.12", ".3145", "26.64", "70..3", "57..."};

class BoosterTest : public testing::FeatureBoardFixture {
protected:
    void SetUp() override {
        FeatureBoardFixture::SetUp();
        // The user data is global, so the current object is moved aside for TearDown to restore.
        // The fresh one has to be in place before the features are built and bound, since the
        // views show its counts.
        savedUser = std::move(UserData::current);
        UserData::current = std::make_unique<UserData>();
        GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        GameObject* bar = GameObject::CreateUI("BoosterBar", canvas);
        PlayFeatureRefs refs;
        refs.boosterBar = bar;
        features = BuildPlayFeatures(refs);
        features.boosterView->Bind();

        GameObject* popups = GameObject::Create("PopupSystem");
        popups->SetActive(false);
        system = popups->AddComponent<PopupSystem>();
        system->rootNode = GameObject::Create("PopupRoot", popups);
        // The offer is the one popup type these tests open, so the pool needs no other.
        system->popupPool.data.push_back(
            {PopupType::BuyBooster, Prefab{"Popup", [](GameObject& g) { g.AddComponent<PopupBase>(); }}});
        popups->SetActive(true);
    }
    void TearDown() override {
        UserData::current = std::move(savedUser);
        FeatureBoardFixture::TearDown();
    }

    BoosterData& Counts() { return UserData::current->boosterData; }
    BoosterChangePicture* Swap() { return features.boosterView->boosterTileTexture; }
    BoosterShuffle* ShuffleView() { return features.boosterView->boosterShuffle; }
    BoosterFindMatch* Hint() { return features.boosterView->boosterFindMatch; }
    // Positions are listed in tileList order, so two snapshots compare tile by tile.
    std::vector<Vec3> TilePositions() const {
        std::vector<Vec3> out;
        for (TileController* t : board->tileList) out.push_back(t->transform().Position());
        return out;
    }

    std::unique_ptr<UserData> savedUser;
    PlayFeatures features;
    PopupSystem* system = nullptr;
};

TEST_F(BoosterTest, FlipWaveRunsDiagonalsFromTopLeftToBottomRight) {
    Deal(kFiveByFive);
    const int packBefore = UserData::current->decorData.tilePackIndex;
    bool completed = false;
    const double start = Time::time();
    features.tileSwapEffect->PlayEffect(board->GetTiles(), 5, 5, [&] { completed = true; });
    EXPECT_TRUE(GamePlayLocker::IsLocked());
    EXPECT_EQ(UserData::current->decorData.tilePackIndex, packBefore + 1) << "the next pack is chosen first";
    // Steps of the wave start at most 0.05 s plus one frame apart, so step 8 comes by about 0.53
    // s, and one second leaves time for the last flip.
    Step(60);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(GamePlayLocker::IsLocked());

    // Step of cell (x, y) in the wave: 0 at the top-left corner, 8 at the bottom-right one. Empty cells
    // keep their place in the timing, so the start of step s is s intervals after the start.
    std::map<int, double> stepStart;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            TileController* tile = Tile(x, y);
            if (!tile) continue;
            const TileFlip* flip = tile->GetComponent<TileFlip>();
            ASSERT_NE(flip, nullptr) << x << "," << y;
            // y counts up from the bottom, so 4 - y is the distance from the top row: (0, 4) gives
            // 0, (2, 2) gives 4 and (4, 0) gives 8.
            const int step = x + (4 - y);
            // The first tile met on a diagonal sets its start time, and the later ones must match
            // it.
            if (!stepStart.count(step)) stepStart[step] = flip->lastFlipStart - start;
            EXPECT_DOUBLE_EQ(flip->lastFlipStart - start, stepStart[step]) << "one diagonal starts together";
            // Diagonals from the left column end turned over, those from the bottom row end back at 0.
            EXPECT_NEAR(flip->yaw, y >= x ? 180.f : 0.f, 1e-3f) << x << "," << y;
        }
    ASSERT_EQ(stepStart.size(), 7u) << "steps 0 and 8 are the empty corners (0, 4) and (4, 0)";
    // Steps 1 and 7 are the outermost ones with tiles, six intervals apart. The wave moves on at
    // frame boundaries, so the 0.05 s wait may stretch by up to one frame, which the upper bound
    // allows.
    const double interval = (stepStart[7] - stepStart[1]) / 6;
    EXPECT_GE(interval, 0.05 - 1e-6);
    EXPECT_LE(interval, 0.05 + 1.0 / 60 + 1e-6);
    for (const auto& [step, t] : stepStart) EXPECT_NEAR(t, step * interval, 1.0 / 60 + 1e-6) << "step " << step;
}

TEST_F(BoosterTest, ASecondSwapTurnsTheFirstHalfBackThroughNinety) {
    Deal(kFiveByFive);
    features.tileSwapEffect->PlayEffect(board->GetTiles(), 5, 5, nullptr);
    Step(60);
    // Cell (0, 2) has y >= x, so the first wave leaves it at 180, and the second has to start from
    // there.
    TileFlip* flip = Tile(0, 2)->GetComponent<TileFlip>();  // a tile of the first half
    ASSERT_NEAR(flip->yaw, 180.f, 1e-3f);

    features.tileSwapEffect->PlayEffect(board->GetTiles(), 5, 5, nullptr);
    // Both a half turn back and a full turn through 0 would end at 180, so the end angle cannot
    // tell them apart; the smallest angle on the way can.
    float lowest = 180;
    for (int i = 0; i < 60; ++i) {
        Step();
        lowest = std::min(lowest, flip->yaw);
    }
    EXPECT_NEAR(lowest, 90.f, 3.f) << "from 180 to 90 (sampled once a frame), not down to 0";
    EXPECT_NEAR(flip->yaw, 180.f, 1e-3f);
    EXPECT_LT(Tile(0, 2)->transform().localScale.x, 0.f) << "a tile turned over shows mirrored";
}

TEST_F(BoosterTest, ShuffleAndSwapRefuseWhileLockedAndKeepTheirCount) {
    Deal(kFiveByFive);
    // The test holds the lock itself, as a running animation would, and gives it back at the end
    // so that the lock count stays balanced.
    GamePlayLocker::Retain();
    const auto positions = TilePositions();
    const auto picture = Picture();
    Swap()->OnClick();
    ShuffleView()->OnClick();
    // A second of frames, so that an effect started in spite of the lock would have moved or
    // flipped something by now.
    Step(60);
    // Fresh user data starts with five of each booster, so five means that nothing was taken.
    EXPECT_EQ(Counts().swapTexCount, 5);
    EXPECT_EQ(Counts().shuffleCount, 5);
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(TilePositions(), positions);
    EXPECT_EQ(Tile(0, 2)->GetComponent<TileFlip>(), nullptr) << "no tile flipped";
    EXPECT_EQ(ShuffleView()->countText->GetText(), "5");

    // The hint does not look at the lock.
    Hint()->OnClick();
    EXPECT_EQ(Counts().findMatchCount, 4);
    GamePlayLocker::Release();
}

TEST_F(BoosterTest, HintIsConsumedEvenWithNoPairToShow) {
    Deal({"0123", "4567"});  // no two tiles alike
    ASSERT_FALSE(board->CheckAnyMatch());
    // The click takes one from five and refreshes the label in the same call; no frame is stepped
    // before the checks.
    Hint()->OnClick();
    EXPECT_EQ(Counts().findMatchCount, 4);
    EXPECT_EQ(Hint()->countText->GetText(), "4");
}

TEST_F(BoosterTest, ShuffleMovesTheTilesToTheirNewCellsAfterThePause) {
    Deal(kFiveByFive);
    ShuffleView()->OnClick();
    // The count and the lock change within the click, before the first frame of the animation.
    EXPECT_EQ(Counts().shuffleCount, 4);
    EXPECT_TRUE(GamePlayLocker::IsLocked());
    std::vector<Vec3> targets;
    // After the click x and y already name the tile's new cell while its transform is still at the
    // old place, so the targets can be worked out before anything moves.
    for (TileController* t : board->tileList) targets.push_back(board->GetPosition(t->x, t->y));
    const auto before = TilePositions();
    // 17 frames are about 0.283 s, just short of the pause; the 31 after them make 48 frames, or
    // 0.8 s.
    Step(17);  // still in the 0.3 s pause
    EXPECT_EQ(TilePositions(), before);
    Step(31);  // 0.8 s in: arrived, lock given back
    EXPECT_FALSE(GamePlayLocker::IsLocked());
    const auto after = TilePositions();
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, targets[i].x, 1e-4f);
        EXPECT_NEAR(after[i].y, targets[i].y, 1e-4f);
    }
}

TEST_F(BoosterTest, EmptyBoosterShowsTheBadgeAndOpensTheOffer) {
    Deal(kFiveByFive);
    Counts().shuffleCount = 1;
    // Writing the count directly does not tell the view, so it is asked to refresh; the click
    // below does that itself.
    ShuffleView()->UpdateState();
    EXPECT_TRUE(ShuffleView()->countText->gameObject()->ActiveSelf());
    EXPECT_FALSE(ShuffleView()->freeImage->ActiveSelf());

    ShuffleView()->OnClick();  // the last one
    EXPECT_EQ(Counts().shuffleCount, 0);
    EXPECT_FALSE(ShuffleView()->countText->gameObject()->ActiveSelf()) << "the badge shows at once";
    EXPECT_TRUE(ShuffleView()->freeImage->ActiveSelf());
    EXPECT_TRUE(system->IsClear());
    // The last shuffle still holds the lock. Letting it finish means that the next click is turned
    // down for its empty count and not for the lock.
    Step(60);

    const auto picture = Picture();
    ShuffleView()->OnClick();
    EXPECT_EQ(Counts().shuffleCount, 0);
    EXPECT_EQ(Picture(), picture) << "nothing used";
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->type, PopupType::BuyBooster);
}

TEST_F(BoosterTest, TheBarTapsReachTheViews) {
    Deal(kFiveByFive);
    // Pressing the button tests the wiring made in SetUp, which the tests that call OnClick go
    // around.
    Hint()->button->Press();
    EXPECT_EQ(Counts().findMatchCount, 4);
}

}  // namespace
}  // namespace pf
