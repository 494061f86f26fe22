/*
 * Plays tile slides frame by frame on a dealt board and checks when cells change, when views
 * arrive and how long input stays locked. Play starts the routine, which runs at once up to its
 * first wait, so the lock is already visible on the next line; Step then advances it. The cells
 * change in one go, while the tile views catch up by tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine.h"
#include "feature_board_fixture.h"
#include "gameplay/tile_slider_effect.h"

namespace pf {
namespace {

class SlideRoutine : public testing::FeatureBoardFixture {
protected:
    void SetUp() override {
        FeatureBoardFixture::SetUp();
        slider = GameObject::Create("TileSlideEffect")->AddComponent<TileSliderEffect>();
    }
    void Play() { slider->StartRoutine(slider->PlayRoutine()); }
    TileSliderEffect* slider = nullptr;
};

// Eleven tiles; the column x = 2 and the cell (0, 1) are shape holes.
const std::vector<std::string> kEleven = {
    "0.1.1",
    ".2.34",
    "5.5.6",
    "7..8.",
};

TEST_F(SlideRoutine, SlidesLeftAcrossHolesHoldingTheLockUntilTheTilesArrive) {
    Deal(kEleven);
    slider->SetSlideOrder(false, false, true, false);
    TileController* fromHole = Tile(4, 2);  // crosses the holes at x = 3 and x = 2

    Play();
    EXPECT_TRUE(GamePlayLocker::IsLocked());
    EXPECT_EQ(Picture(), kEleven) << "nothing moves during the first 0.15 s";
    // 0.15 s at 60 frames a second is 9 frames. The row .2.34 then packs to 234.., which takes the
    // tile from x = 4 to x = 2.
    Step(9);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"011..", "234..", "556..", "78..."}));
    EXPECT_EQ(fromHole->x, 2);
    EXPECT_NE(fromHole->transform().Position(), board->GetPosition(2, 2)) << "the view follows by a tween";

    // Taps are refused for the whole 0.4 s.
    TileMatchManager::SelectTile(Tile(0, 3));
    EXPECT_EQ(TileMatchManager::SelectedTile(), nullptr);
    // 9 + 14 = 23 frames keep the lock; frame 24 completes 0.4 s and frees it.
    Step(14);
    EXPECT_TRUE(GamePlayLocker::IsLocked());
    Step(1);
    EXPECT_FALSE(GamePlayLocker::IsLocked());
    Step(1);
    EXPECT_EQ(fromHole->transform().Position(), board->GetPosition(2, 2));
}

TEST_F(SlideRoutine, RunsOnlyAboveTenTilesAndWithASide) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool anySide;
        bool slides;
    };
    const std::vector<Case> cases = {
        {"eleven tiles", kEleven, true, true},
        {"ten tiles", {"0.1.1", ".2.34", "5.5.6", "7...."}, true, false},
        {"no side", kEleven, false, false},
    };
    for (const Case& c : cases) {
        Deal(c.rows);
        slider->SetSlideOrder(false, c.anySide, false, false);
        const auto before = Picture();
        Play();
        EXPECT_EQ(GamePlayLocker::IsLocked(), c.slides) << c.name;
        // Thirty frames outlast the 24-frame slide, so the lock must be free in every case.
        Step(30);
        EXPECT_EQ(Picture() != before, c.slides) << c.name;
        EXPECT_FALSE(GamePlayLocker::IsLocked()) << c.name;
    }
}

TEST_F(SlideRoutine, AStoppedSlideGivesItsLockBack) {
    Deal(kEleven);
    slider->SetSlideOrder(true, false, false, false);
    Play();
    // Three frames fall inside the initial 9-frame wait, so the lock is held before any tile has
    // moved.
    Step(3);
    ASSERT_TRUE(GamePlayLocker::IsLocked());
    slider->StopAllRoutines();  // a replay stops the schedule half-way
    EXPECT_FALSE(GamePlayLocker::IsLocked());
}

}  // namespace
}  // namespace pf
