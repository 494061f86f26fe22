// The self-playing driver as a person: it plays the real play scene through taps, keeps to the
// tutorial, slips now and then, and uses the hint only while it owns one.
#include <gtest/gtest.h>

#include "autoplay/auto_player.h"
#include "data/user_data.h"
#include "engine/random.h"
#include "popups/popup_system.h"
#include "tests/gameplay/play_scene_fixture.h"
#include "tiles/game_board.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

using PersonPlayerTest = testing::PlaySceneFixture;

TEST(PlayerModelTest, SearchTakesLongerOnCrowdedBoardsWithFewPairs) {
    struct Case {
        int tiles, pairs;
        float low, high;
    };
    const Case cases[] = {
        {24, 3, 0.99f, 1.01f},   // the reference board
        {96, 3, 1.99f, 2.01f},   // four times the tiles: twice the search
        {24, 12, 0.49f, 0.51f},  // four times the pairs: half of it
        {200, 1, 4.0f, 4.0f},    // never more than four taps' time
        {4, 40, 0.4f, 0.4f},     // nor less than 0.4
        {24, 0, 1.7f, 1.74f},    // no pair in view counts as one
    };
    for (const Case& c : cases) {
        const float f = PlayerModel::SearchFactor(c.tiles, c.pairs);
        EXPECT_GE(f, c.low) << c.tiles << " tiles, " << c.pairs << " pairs";
        EXPECT_LE(f, c.high) << c.tiles << " tiles, " << c.pairs << " pairs";
    }
}

TEST_F(PersonPlayerTest, KeepsToTheTutorialsScript) {
    // Only the tutorial's pairs can be tapped on level 1: a person with slips still gets through it,
    // because the script, not the model, picks the taps there.
    StartAtLevel(1);
    PlayerModel person{.name = "test", .medianTap = 0.3f, .spread = 0.3f, .mistakeShare = 0.5f, .hintAfter = 100};
    AutoPlayer::Ensure()->SetModel(person, 7);
    ASSERT_TRUE(RunUntil([&] { return controller->level == 2; }));
    EXPECT_EQ(AutoPlayer::Ensure()->mistakes, 0);
}

TEST_F(PersonPlayerTest, SlipsAndHintsOnATimedLevelAndStillWins) {
    // Level 4 is timed and has no tutorial. A person who slips on a third of the pairs and asks for
    // the hint at once: the slips cost selections, the hints run out with the owned boosters, and no
    // booster offer ever opens (a person without hints just keeps looking).
    Random::Seed(4);
    StartAtLevel(4);
    const int owned = UserData::current->boosterData.findMatchCount;
    ASSERT_GT(owned, 0);
    PlayerModel person{.name = "test", .medianTap = 0.3f, .spread = 0.4f, .mistakeShare = 0.3f, .hintAfter = 0};
    AutoPlayer* driver = AutoPlayer::Ensure();
    driver->SetModel(person, 11);
    int failed = 0;
    auto failures = TileMatchManager::SubscribeTileMatchFailed([&failed](TileController*, TileController*) { ++failed; });
    bool offerSeen = false;
    Subscription shown = popups->ShowPopupEvent().Subscribe([&offerSeen](PopupBase* popup) {
        if (popup && popup->GetType() == PopupType::BuyBooster) offerSeen = true;
    });
    ASSERT_TRUE(RunUntil([&] { return PopupOpen(PopupType::GameWin); }, 60 * 600));
    EXPECT_GT(driver->mistakes, 0);
    EXPECT_LE(failed, driver->mistakes);  // a slip onto the same picture fails a match; others just let go
    EXPECT_EQ(driver->hintsUsed, owned);
    EXPECT_EQ(UserData::current->boosterData.findMatchCount, 0);
    EXPECT_FALSE(offerSeen);
}

}  // namespace
}  // namespace pf
