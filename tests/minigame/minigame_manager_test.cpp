#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "autoplay/puzzle_solutions.h"
#include "engine/log.h"
#include "minigame_fixture.h"

namespace pf {
namespace {

using testing::BarePuzzle;

class MinigameManagerTest : public ::testing::Test, public testing::EngineFixture {};

struct LevelCase {
    int level;
    int size;
    int blankRow, blankColumn;
};

class MinigameLevelTest : public MinigameManagerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MinigameLevelTest, StartsFromTheLayoutAndIsSolvedByTapsBeforeTheClockEnds) {
    const LevelCase lc = GetParam();
    LogCapture log;
    BarePuzzle p = BarePuzzle::Build(lc.level, lc.size, 75);
    Frame();  // Start builds the grids

    StartingLayout layout = StartingLayoutFor(lc.level);
    EXPECT_EQ(p.Arrangement(), std::vector<int>(layout.pieces.begin(), layout.pieces.end()));
    EXPECT_EQ(p.manager->rowBlank, lc.blankRow);
    EXPECT_EQ(p.manager->colBlank, lc.blankColumn);
    EXPECT_TRUE(log.Contains("blank"));

    p.manager->StartTimer();
    for (auto [r, c] : PuzzleSolutionFor(lc.level)) {
        p.Tap(r, c);
        Frame();
    }
    Frame(2);  // the last move lands, then the next fixed step checks the picture

    std::vector<int> solved(static_cast<std::size_t>(lc.size * lc.size));
    std::iota(solved.begin(), solved.end(), 0);
    EXPECT_EQ(p.Arrangement(), solved);
    for (int r = 0; r < lc.size; ++r)
        for (int c = 0; c < lc.size; ++c)
            EXPECT_EQ(p.pieces[r * lc.size + c]->transform.Position(), BarePuzzle::CellPosition(r, c));
    EXPECT_TRUE(p.manager->gameIsComplete);
    EXPECT_TRUE(p.win->ActiveSelf());
    EXPECT_FALSE(p.lose->ActiveSelf());
    EXPECT_FALSE(p.clock->ActiveSelf());
    EXPECT_TRUE(log.Contains("gameIsComplete = true"));
    EXPECT_TRUE(log.Contains("game is completed"));

    // The hidden clock has stopped: the win stays a win long after the time limit.
    Frame(60 * 80);
    EXPECT_FALSE(p.timer->timeOver);
    EXPECT_FALSE(p.lose->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, MinigameLevelTest,
                         ::testing::Values(LevelCase{1, 3, 0, 0}, LevelCase{2, 4, 0, 1},
                                           LevelCase{3, 5, 4, 4}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(MinigameManagerTest, OnlyAPieceBesideTheBlankMoves) {
    // Level 2 starts with the blank at row 0, column 1.
    struct TapCase {
        const char* what;
        int row, column;
        bool moves;
    };
    const TapCase cases[] = {
        {"diagonal", 1, 0, false},
        {"diagonal", 1, 2, false},
        {"two columns away", 0, 3, false},
        {"two rows away", 2, 1, false},
        {"the blank itself", 0, 1, false},
        {"far corner", 3, 3, false},
        {"left", 0, 0, true},
        {"right", 0, 2, true},
        {"below", 1, 1, true},
    };
    for (const TapCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        engine.DestroyAllNow();
        engine.Scenes().LoadSceneNow("Test");
        BarePuzzle p = BarePuzzle::Build(2, 4);
        Frame();
        std::vector<int> before = p.Arrangement();
        Vec3 tappedPosition = p.pieces[p.PieceAt(tc.row, tc.column)]->transform.Position();

        p.Tap(tc.row, tc.column);
        Frame();

        if (!tc.moves) {
            EXPECT_EQ(p.Arrangement(), before);
            EXPECT_EQ(p.manager->rowBlank, 0);
            EXPECT_EQ(p.manager->colBlank, 1);
            EXPECT_EQ(p.pieces[p.PieceAt(tc.row, tc.column)]->transform.Position(), tappedPosition);
            continue;
        }
        int moved = before[tc.row * 4 + tc.column];
        EXPECT_EQ(p.PieceAt(0, 1), moved);
        EXPECT_EQ(p.PieceAt(tc.row, tc.column), 0);
        EXPECT_EQ(p.manager->rowBlank, tc.row);
        EXPECT_EQ(p.manager->colBlank, tc.column);
        EXPECT_EQ(p.pieces[moved]->transform.Position(), BarePuzzle::CellPosition(0, 1));
        EXPECT_EQ(p.pieces[0]->transform.Position(), BarePuzzle::CellPosition(tc.row, tc.column));
    }
}

TEST_F(MinigameManagerTest, OfSeveralTapsInOneFrameOnlyTheFirstIsHandled) {
    BarePuzzle p = BarePuzzle::Build(2, 4);
    Frame();
    std::vector<int> before = p.Arrangement();

    // Both taps would be legal moves on their own; the second one must not run after the first either.
    p.Tap(0, 0);
    p.Tap(1, 1);
    Frame();
    EXPECT_EQ(p.PieceAt(0, 1), before[0]);
    EXPECT_EQ(p.PieceAt(0, 0), 0);
    EXPECT_EQ(p.PieceAt(1, 1), before[5]);
    EXPECT_EQ(p.manager->countStep, 0);

    // The next frame takes taps afresh.
    p.Tap(0, 1);
    Frame();
    EXPECT_EQ(p.Arrangement(), before);
}

TEST_F(MinigameManagerTest, TheClockEndingFirstLosesEvenWhenTheLastMoveLandsInTheSameFrame) {
    LogCapture log;
    BarePuzzle p = BarePuzzle::Build(1, 3);
    Frame();
    const auto& taps = PuzzleSolutionFor(1);
    for (std::size_t i = 0; i + 1 < taps.size(); ++i) {
        p.Tap(taps[i].first, taps[i].second);
        Frame();
    }
    p.manager->duration = 1;
    p.manager->StartTimer();
    EXPECT_EQ(p.timer->ShownText(), "00:01");

    // One long frame: the clock's last second ends in it, and the final move is handled in it.
    p.Tap(taps.back().first, taps.back().second);
    engine.Step(1.0);
    Frame(3);

    EXPECT_TRUE(p.timer->timeOver);
    EXPECT_TRUE(p.manager->gameIsComplete);
    EXPECT_TRUE(p.lose->ActiveSelf());
    EXPECT_FALSE(p.win->ActiveSelf());
    EXPECT_FALSE(p.clock->ActiveSelf());
    EXPECT_TRUE(log.Contains("Time over - you lose"));
    EXPECT_FALSE(log.Contains("game is completed"));
}

TEST_F(MinigameManagerTest, AfterTheClockEndsTheLoseStaysAndTapsAreRefused) {
    LogCapture log;
    BarePuzzle p = BarePuzzle::Build(1, 3, 2);
    Frame();
    p.manager->StartTimer();
    Frame(60 * 2 + 2);
    EXPECT_TRUE(p.lose->ActiveSelf());
    EXPECT_FALSE(p.clock->ActiveSelf());

    std::vector<int> before = p.Arrangement();
    p.Tap(1, 0);
    Frame();
    EXPECT_EQ(p.Arrangement(), before);
    EXPECT_FALSE(p.win->ActiveSelf());
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "Time over - you lose"), 1);
}

TEST_F(MinigameManagerTest, ALevelWithoutLayoutLeavesTheGridEmptyAndIgnoresTaps) {
    BarePuzzle p = BarePuzzle::Build(4, 3);
    Frame();
    EXPECT_EQ(p.Arrangement(), std::vector<int>(9, -1));
    EXPECT_EQ(p.manager->rowBlank, -1);
    p.Tap(0, 0);
    p.Tap(1, 0);
    Frame(2);
    EXPECT_EQ(p.Arrangement(), std::vector<int>(9, -1));
    EXPECT_FALSE(p.win->ActiveSelf());
}

TEST_F(MinigameManagerTest, AGridAuthoredAnotherSizeThanItsLevelTakesOnlyWhatFits) {
    struct SizeCase {
        int level, size;
        bool blankFound;
    };
    // Hard's layout names pieces up to 24, on a 3 x 3 grid with 9 pieces (and no blank among those it
    // can place); easy's 3 x 3 layout fills only the top-left of a 4 x 4 grid.
    for (SizeCase sc : {SizeCase{3, 3, false}, SizeCase{1, 4, true}}) {
        SCOPED_TRACE(sc.level);
        engine.DestroyAllNow();
        engine.Scenes().LoadSceneNow("Test");
        BarePuzzle p = BarePuzzle::Build(sc.level, sc.size);
        Frame();
        EXPECT_EQ(p.manager->rowBlank >= 0, sc.blankFound);
        EXPECT_EQ(p.PieceAt(sc.size - 1, sc.size - 1), -1);
        const std::vector<int> before = p.Arrangement();
        // Every cell tapped once, one per frame: moves stay inside the grid and nothing is won.
        for (int r = 0; r < sc.size; ++r)
            for (int c = 0; c < sc.size; ++c) {
                p.Tap(r, c);
                Frame();
            }
        Frame(2);
        EXPECT_FALSE(p.win->ActiveSelf());
        // Without a blank nothing can move.
        if (!sc.blankFound) {
            EXPECT_EQ(p.Arrangement(), before);
        }
    }
}

TEST_F(MinigameManagerTest, TheInstanceIsTheAwakeManagerAndClearsWhenItGoes) {
    BarePuzzle p = BarePuzzle::Build(1, 3);
    EXPECT_EQ(MinigameManager::instance.Get(), p.manager);
    Destroy(p.manager->gameObject());
    Frame();
    EXPECT_EQ(MinigameManager::instance.Get(), nullptr);
    // A tap area left behind finds no manager and does nothing.
    p.taps[3]->OnTap();
    Frame();
}

}  // namespace
}  // namespace pf
