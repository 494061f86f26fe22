/*
 * Runs hammers through their life on small dealt boards: placed on a tile, armed when that tile
 * leaves the board, then striking an equal pair and being put away. A match and the spawner's
 * after-match routine start the sequence, and the tests advance it frame by frame. Waiting hammers
 * and running strikes are tracked in static members of HammerController, while input is held by
 * GamePlayLocker, so several tests check that these are cleared after a strike, a reset or an
 * interruption.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/play_features.h"
#include "engine/routine.h"
#include "feature_board_fixture.h"
#include "gameplay/explosion_effect.h"
#include "gameplay/feature_spawner.h"
#include "gameplay/hammer_controller.h"

namespace pf {
namespace {

class HammerTest : public testing::FeatureBoardFixture {
protected:
    // The base SetUp comes first because the board used below belongs to it. The subscription is
    // stored in a member so that board clears are counted for the whole test.
    void SetUp() override {
        FeatureBoardFixture::SetUp();
        spawner = BuildPlayFeatures({}).featureSpawner;
        clear = board->SubscribeBoardClear([this] { ++boardClears; });
    }

    std::vector<HammerController*> Hammers() const {
        std::vector<HammerController*> out;
        for (auto& h : spawner->hammerPool)
            if (h && h->gameObject()->ActiveSelf()) out.push_back(h.Get());
        return out;
    }
    HammerController* HammerOn(int id) const {
        for (HammerController* h : Hammers())
            if (h->tile && h->tile->id == id) return h;
        return nullptr;
    }
    // A match followed by the hammer step of the after-match schedule.
    void MatchAndRunHammers(int xa, int ya, int xb, int yb) {
        // The tap arms the hammer by removing its tile; the routine started afterwards picks up
        // the hammers waiting in activeHammers.
        TapPair(xa, ya, xb, yb);
        spawner->StartRoutine(spawner->PostTileMatchSucceeded());
    }
    // Frames until the hammer step is over (no strike waiting or running), at most `limit`.
    int StepUntilIdle(int limit = 600) {
        int frames = 0;
        // Right after a match a hammer waits although its strike starts frames later, so the
        // animation count alone could end the loop too early. A result equal to the limit means
        // the wait may have timed out.
        while ((!HammerController::activeHammers.empty() || HammerController::animatingCount > 0) && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    FeatureSpawner* spawner = nullptr;
    Subscription clear;
    int boardClears = 0;
};

TEST_F(HammerTest, TwoHammersOnTilesOfDifferentPictures) {
    Deal({"0011", "2233"});
    for (int round = 0; round < 5; ++round) {
        spawner->ResetAllPools();
        spawner->CreateHammer(2);
        auto hammers = Hammers();
        ASSERT_EQ(hammers.size(), 2u);
        EXPECT_NE(hammers[0]->tile->id, hammers[1]->tile->id);
        for (HammerController* h : hammers) {
            // The first tile of its group, in group order.
            const auto* group = board->GetTileGroups().Find(h->tile->id);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->front(), h->tile);
        }
    }
    EXPECT_EQ(spawner->hammerPool.size(), 2u) << "reused, not cloned again";
}

TEST_F(HammerTest, MatchingTheHammersTileSmashesAnEqualPairWithInputLocked) {
    // Pictures 0 and 1 carry no hammer after the first is matched: the strike must hit 1 or 2.
    Deal({"0011", "22.."});
    spawner->CreateHammer(1);
    HammerController* hammer = Hammers().at(0);
    const int hammerId = hammer->tile->id;
    int xa = -1, ya = 0, xb = 0, yb = 0;
    // Coordinates are copied out now, since the match below removes these tiles; xa stays -1 if no
    // group fits.
    for (const auto& g : board->GetTileGroups().Groups())
        if (g.id == hammerId) xa = g.tiles[0]->x, ya = g.tiles[0]->y, xb = g.tiles[1]->x, yb = g.tiles[1]->y;
    ASSERT_GE(xa, 0);

    MatchAndRunHammers(xa, ya, xb, yb);
    EXPECT_EQ(HammerController::activeHammers.size(), 1u);
    // Taps made between frames count as input of the coming frame; the strike starts one frame later.
    Step();
    EXPECT_FALSE(GamePlayLocker::IsLocked()) << "the strike starts one frame after the match";
    Step();
    EXPECT_TRUE(log.Contains("Hammer size: 1"));
    EXPECT_TRUE(GamePlayLocker::IsLocked());
    EXPECT_EQ(HammerController::animatingCount, 1);
    // Six tiles were dealt and the match took two, so four remain until the strike removes another
    // pair and leaves two.
    EXPECT_EQ(board->GetTileCount(), 4) << "the heads are still flying";

    int frames = 0;
    while (board->GetTileCount() == 4 && frames < 300) {
        EXPECT_TRUE(GamePlayLocker::IsLocked()) << "frame " << frames;
        Step();
        ++frames;
    }
    EXPECT_EQ(board->GetTileCount(), 2);
    EXPECT_FALSE(GamePlayLocker::IsLocked()) << "released as the pair goes";
    EXPECT_EQ(HammerController::animatingCount, 0);
    // At 60 frames a second, 0.3 s is 18 frames.
    EXPECT_GE(frames, 18) << "0.3 s flight, then the strike animation";
    ASSERT_EQ(board->GetTileGroups().size(), 1u) << "exactly one picture group was smashed";
    EXPECT_NE(board->GetTileGroups().Groups()[0].id, hammerId);

    EXPECT_TRUE(hammer->explosionEffect1->gameObject()->ActiveSelf());
    Step(151);
    EXPECT_FALSE(hammer->explosionEffect1->gameObject()->ActiveSelf()) << "blasts show for 2.5 s";
    EXPECT_FALSE(hammer->gameObject()->ActiveSelf()) << "then the hammer is put away";
}

TEST_F(HammerTest, AStrikeOnTheSecondHammerStartsASecondWaveThatClearsTheBoardOnce) {
    Deal({"0011", "...."});
    spawner->CreateHammer(2);
    ASSERT_NE(HammerOn(0), nullptr);
    ASSERT_NE(HammerOn(1), nullptr);

    MatchAndRunHammers(0, 1, 1, 1);  // takes hammer 1's tile; its strike can only hit picture 1
    StepUntilIdle();
    int waves = 0;
    // Each wave logs its size; two separate lines with size 1 show that the second hammer struck
    // in a wave of its own instead of joining the first.
    for (const std::string& line : log.Lines()) waves += line == "Hammer size: 1";
    EXPECT_EQ(waves, 2) << "the smashed tile carried the second hammer";
    EXPECT_EQ(board->GetTileCount(), 0);
    EXPECT_EQ(boardClears, 1) << "a strike that takes the last pair wins the level";
    EXPECT_FALSE(GamePlayLocker::IsLocked());
}

TEST_F(HammerTest, ALevelResetPutsAwayAHammerThatWaitedToStrike) {
    Deal({"0011", "2233"});
    spawner->CreateHammer(1);
    HammerController* hammer = Hammers().at(0);
    // Removing the tile directly arms the hammer without starting the spawner's routine, so it is
    // still waiting when the reset comes.
    board->Remove(hammer->tile->x, hammer->tile->y);
    ASSERT_EQ(HammerController::activeHammers.size(), 1u);

    spawner->ResetAllPools();
    EXPECT_TRUE(HammerController::activeHammers.empty()) << "it must not strike in the next level";
}

TEST_F(HammerTest, AStrikeCutShortLeavesNoLockAndNoStrikeCounted) {
    Deal({"0011", "2233"});
    spawner->CreateHammer(1);
    HammerController* hammer = Hammers().at(0);
    const int id = hammer->tile->id;
    const auto* group = board->GetTileGroups().Find(id);
    MatchAndRunHammers((*group)[0]->x, (*group)[0]->y, (*group)[1]->x, (*group)[1]->y);
    // Five frames is past the start of the strike but well inside its 18-frame flight.
    Step(5);
    ASSERT_TRUE(GamePlayLocker::IsLocked());
    spawner->StopAllRoutines();
    spawner->ResetAllPools();  // a replay in the middle of the strike
    EXPECT_FALSE(GamePlayLocker::IsLocked());
    EXPECT_EQ(HammerController::animatingCount, 0);
}

}  // namespace
}  // namespace pf
