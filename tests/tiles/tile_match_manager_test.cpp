/*
 * Taps tiles on small fixed boards through TileMatchManager and compares the complete, ordered
 * event list with the expected lines. The fixture listens for selection, match and board-clear
 * events, and naming a tile also listens for its removal, so one vector shows how the sources
 * interleave. The manager's selection is static and outlives a test, so it is ended before and
 * after each one. Boards are written top row first, while y counts up from the bottom row.
 */
#include <string>
#include <vector>

#include "board_view_fixture.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

// Records every selection, match and removal event as a line, in the order they are raised.
class TileMatchManagerTest : public testing::BoardViewFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the board subscribed to below must exist.
        // ClearSelection comes last, so a deselection it raises is recorded and then wiped.
        BoardViewFixture::SetUp();
        subs += TileMatchManager::SubscribeTileSelected(
            [this](TileController* t, bool on) { events.push_back(Name(t) + (on ? " selected" : " deselected")); });
        subs += TileMatchManager::SubscribeTileMatchSucceeded([this](const Match& m) {
            // Both tiles are still on the board and in the model while handlers run.
            const GridPoint a = m.locations.front(), b = m.locations.back();
            // A tile missing from the grid or the model adds a suffix to the line, which makes the
            // exact comparisons in the tests fail.
            const bool inPlace = At(a.x, a.y) && At(b.x, b.y) && model.GetTileData(a.x, a.y) >= 0 &&
                                 model.GetTileData(b.x, b.y) >= 0;
            events.push_back("matched " + Name(At(a.x, a.y)) + "-" + Name(At(b.x, b.y)) +
                             (inPlace ? "" : " (tiles gone!)"));
        });
        subs += TileMatchManager::SubscribeTileMatchFailed(
            [this](TileController* a, TileController* b) { events.push_back("failed " + Name(a) + "-" + Name(b)); });
        subs += board->SubscribeBoardClear([this] {
            events.push_back(std::string("board clear") + (TileMatchManager::SelectedTile() ? " (still selected)" : ""));
        });
        ClearSelection();
    }
    void TearDown() override {
        ClearSelection();
        // The handlers capture this fixture, so they are dropped before the base tears the board
        // down.
        subs.Clear();
        BoardViewFixture::TearDown();
    }
    // The selection is global to the run: end any left over from an earlier test.
    void ClearSelection() {
        // Tapping the selected tile again deselects it. That raises an event of its own, so the
        // log is emptied afterwards.
        if (TileController* t = TileMatchManager::SelectedTile()) TileMatchManager::SelectTile(t);
        events.clear();
    }
    // Name a tile before the taps that concern it: its removal line comes from the subscription
    // made here, and an unnamed tile shows as "?" in the other lines.
    void Name(TileController* t, std::string name) {
        names.push_back({t, name});
        subs += t->SubscribeRemoved([this, name] { events.push_back("removed " + name); });
    }
    std::string Name(TileController* t) {
        for (auto& [tile, name] : names)
            if (tile == t) return name;
        return "?";
    }
    void Tap(TileController* t) { TileMatchManager::SelectTile(t); }

    std::vector<std::pair<TileController*, std::string>> names;
    std::vector<std::string> events;
    Subscriptions subs;
};

using Lines = std::vector<std::string>;

TEST_F(TileMatchManagerTest, TapSequencesRaiseTheirEventsInOrder) {
    SpawnFixed({"1.12",
                "3..3"});
    // The top row is y = 1, so A and B are the two 1s with a gap between them, and C is the 2 in
    // the corner.
    TileController *a = At(0, 1), *b = At(2, 1), *c = At(3, 1);
    Name(a, "A");
    Name(b, "B");
    Name(c, "C");
    struct Case {
        const char* what;
        std::vector<TileController*> taps;
        Lines expected;
    };
    // Each case starts with no selection; only the last removes tiles.
    const Case cases[] = {
        {"the same tile twice", {a, a}, {"A selected", "A deselected"}},
        {"a different picture only deselects; a third tap selects it", {a, c, c},
         {"A selected", "A deselected", "C selected"}},
        {"a connected pair: deselect, match, then both removals", {a, b},
         {"A selected", "A deselected", "matched A-B", "removed A", "removed B"}},
    };
    for (const Case& cs : cases) {
        events.clear();
        for (TileController* t : cs.taps) Tap(t);
        EXPECT_EQ(events, cs.expected) << cs.what;
        ClearSelection();
    }
    // Matched views are hidden, not destroyed, so both pointers can still be read. Five tiles less
    // the pair leaves three.
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_FALSE(b->gameObject()->ActiveSelf());
    EXPECT_EQ(model.GetTileCount(), 3);
}

TEST_F(TileMatchManagerTest, AFailedPairDeselectsThenReportsAndBothTilesStay) {
    SpawnFixed({"232",
                "111",
                "232"});
    // The 1 at (1, 1) blocks the straight line between these two 3s, and going around the outside
    // takes five segments: up, across, down, across, up.
    TileController *top = At(1, 2), *bottom = At(1, 0);
    Name(top, "T");
    Name(bottom, "B");
    Tap(top);
    Tap(bottom);
    EXPECT_EQ(events, (Lines{"T selected", "T deselected", "failed T-B"}));
    EXPECT_EQ(TileMatchManager::SelectedTile(), nullptr);
    EXPECT_EQ(At(1, 2), top);
    EXPECT_EQ(At(1, 0), bottom);
}

TEST_F(TileMatchManagerTest, TheLastPairClearsTheBoardAfterBothRemovalsWhileStillSelected) {
    SpawnFixed({"1.1",
                "..."});
    Name(At(0, 1), "A");
    Name(At(2, 1), "B");
    Tap(At(0, 1));
    Tap(At(2, 1));
    // The board-clear event is raised inside the second tap, before the manager drops its
    // selection; the selection reads null once the tap has returned.
    EXPECT_EQ(events, (Lines{"A selected", "A deselected", "matched A-B", "removed A", "removed B",
                             "board clear (still selected)"}));
    EXPECT_EQ(TileMatchManager::SelectedTile(), nullptr);
}

TEST_F(TileMatchManagerTest, AMatchSentAlongAGivenPathHearsAsATappedPair) {
    SpawnFixed({"1221",
                "3443"});
    Name(At(0, 1), "A");
    Name(At(3, 1), "B");
    Name(At(0, 0), "C");
    Name(At(3, 0), "D");
    Tap(At(0, 1));
    Tap(At(3, 1));
    const Lines tapped = events;
    // The bottom pair, along a route through the ring below that the board would not choose.
    events.clear();
    // Four corners describe three segments: down from (0, 0) to y = -1, right to x = 3, then up to
    // (3, 0).
    Match path;
    for (GridPoint p : {GridPoint{0, 0}, GridPoint{0, -1}, GridPoint{3, -1}, GridPoint{3, 0}})
        path.AddLocation(p.x, p.y);
    TileMatchManager::SendMatchAlongPathForTest(At(0, 0), At(3, 0), path);
    EXPECT_EQ(tapped, (Lines{"A selected", "A deselected", "matched A-B", "removed A", "removed B"}));
    EXPECT_EQ(events, (Lines{"C deselected", "matched C-D", "removed C", "removed D"}))
        << "the tapped pair's sequence from its deselection on";
    EXPECT_EQ(TileMatchManager::SelectedTile(), nullptr);
}

TEST_F(TileMatchManagerTest, TapsWhileLockedChangeNothing) {
    SpawnFixed({"1.1",
                "..."});
    Name(At(0, 1), "A");
    Tap(At(0, 1));
    events.clear();
    GamePlayLocker::Retain();
    // Unlocked, the first of these taps would complete the pair and a tap on A would deselect it,
    // so both kinds are covered.
    Tap(At(2, 1));
    Tap(At(0, 1));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TileMatchManager::SelectedTile(), At(0, 1));
    GamePlayLocker::Release();
}

TEST_F(TileMatchManagerTest, ADestroyedSelectionCountsAsNone) {
    SpawnFixed({"1.1",
                "..."});
    Tap(At(0, 1));
    Destroy(At(0, 1)->gameObject());
    Step();
    EXPECT_EQ(TileMatchManager::SelectedTile(), nullptr);
    Name(At(2, 1), "B");
    events.clear();
    // B shows the same picture as the destroyed tile, so a stale selection would turn this tap
    // into a match attempt.
    Tap(At(2, 1));
    EXPECT_EQ(events, (Lines{"B selected"}));
}

}  // namespace
}  // namespace pf
