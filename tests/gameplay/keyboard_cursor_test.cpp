#include <gtest/gtest.h>

#include "board/game_board.h"
#include "board/tile_controller.h"
#include "board/tile_match_manager.h"
#include "engine/input.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/game_play_locker.h"
#include "gameplay/keyboard_cursor.h"
#include "play_scene_fixture.h"
#include "tests/board/board_view_fixture.h"

namespace pf::testing {
namespace {

class KeyboardCursorStep : public BoardViewFixture {};

TEST_F(KeyboardCursorStep, ArrowsGoToTheNextTileAlongTheLineElseTheNearestOnThatSide) {
    // Top row first; y runs up, so the bottom row is y = 0.
    SpawnFixed({
        "1.2..",  // y = 2
        ".....",  // y = 1
        "3..4.",  // y = 0
    });
    struct Case {
        GridPoint from;
        int dx, dy;
        GridPoint to;
    };
    for (Case k : {
             Case{{0, 2}, 1, 0, {2, 2}},   // over the gap to the next tile in the row
             Case{{0, 0}, 1, 0, {3, 0}},   // the far side of the row
             Case{{0, 2}, 0, -1, {0, 0}},  // down the column over the empty row
             Case{{2, 2}, 0, -1, {3, 0}},  // nothing below: the nearest tile lower down, to the side
             Case{{2, 2}, 1, 0, {3, 0}},   // nothing right in its row: the nearest tile further right
             Case{{3, 0}, 1, 0, {3, 0}},   // nothing further right: stays
             Case{{0, 2}, -1, 0, {0, 2}},  // the left edge: stays
         }) {
        SCOPED_TRACE(std::to_string(k.from.x) + "," + std::to_string(k.from.y) + " by " + std::to_string(k.dx) +
                     "," + std::to_string(k.dy));
        EXPECT_EQ(KeyboardCursor::Step(*board, k.from, k.dx, k.dy), k.to);
    }
}

class KeyboardCursorPlay : public PlaySceneFixture {
  protected:
    void Key(KeyCode key) {
        Input::InjectKey(key);
        Step(2);
    }
    // Presses arrows until the cursor stands on `target` (at most a few dozen presses).
    bool WalkTo(KeyboardCursor* cursor, GridPoint target) {
        for (int i = 0; i < 40 && !(cursor->Cell() == target); ++i) {
            const GridPoint c = cursor->Cell();
            if (c.x != target.x)
                Key(c.x < target.x ? KeyCode::Right : KeyCode::Left);
            else
                Key(c.y < target.y ? KeyCode::Up : KeyCode::Down);
        }
        return cursor->Cell() == target;
    }
};

TEST_F(KeyboardCursorPlay, ArrowsShowAndMoveTheCursorEnterMatchesAPairTheMouseHidesIt) {
    StartAtLevel(2);
    ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
    auto* cursor = GetEngine().FindObjectOfType<KeyboardCursor>();
    ASSERT_TRUE(cursor && cursor->marker);
    Step(2);
    EXPECT_FALSE(cursor->marker->gameObject()->ActiveSelf()) << "no key used yet";

    // The first press shows the cursor on a tile without moving it.
    Key(KeyCode::Right);
    ASSERT_TRUE(cursor->IsShown());
    const GridPoint first = cursor->Cell();
    GameBoard* board = GameBoard::Current();
    ASSERT_NE(board->GetTile(first.x, first.y), nullptr);
    EXPECT_TRUE(cursor->marker->gameObject()->ActiveSelf());
    const Vec3 at = board->GetPosition(first);
    EXPECT_NEAR(cursor->marker->transform().Position().x, at.x, 1e-4f);

    // A connectable pair, chosen and matched by keys alone.
    auto match = board->CheckAnyMatch();
    ASSERT_TRUE(match.has_value());
    const GridPoint a = match->locations.front(), b = match->locations.back();
    const int before = board->GetTileCount();
    ASSERT_TRUE(WalkTo(cursor, a));
    Key(KeyCode::Return);
    EXPECT_EQ(TileMatchManager::SelectedTile(), board->GetTile(a.x, a.y));
    ASSERT_TRUE(WalkTo(cursor, b));
    Key(KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
    EXPECT_EQ(board->GetTileCount(), before - 2);

    // H uses the find-match booster as its button does.
    const int hints = UserData::current->boosterData.findMatchCount;
    Key(KeyCode::H);
    EXPECT_EQ(UserData::current->boosterData.findMatchCount, hints - 1);

    // The mouse takes over: the cursor hides until the next key.
    Input::InjectPointerDown({10, 10});
    Input::InjectPointerUp({10, 10});
    Step(2);
    EXPECT_FALSE(cursor->IsShown());
    EXPECT_FALSE(cursor->marker->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace pf::testing
