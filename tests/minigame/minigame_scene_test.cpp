#include <gtest/gtest.h>

#include <algorithm>

#include "autoplay/puzzle_solutions.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/input.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "minigame/starting_layout.h"
#include "minigame_scene_fixture.h"

namespace pf {
namespace {

using testing::MinigameSceneTest;

// One difficulty and what the scene should show for it. The size is the number of cells along one
// side; the board is the name of its scene object and also serves as the test's name suffix.
struct Difficulty {
    int level;
    int size;
    const char* board;
    const char* clockText;  // the time limit as the clock shows it before the start
};

// The fixture is already a gtest Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class MinigameSceneDifficultyTest : public MinigameSceneTest,
                                    public ::testing::WithParamInterface<Difficulty> {};

TEST_P(MinigameSceneDifficultyTest, ChosenStartedAndSolvedByTapsBeforeTheClockEndsShowsTheWin) {
    const Difficulty d = GetParam();
    EXPECT_TRUE(Shown("Chooser"));
    EXPECT_FALSE(Shown("TimeCountdown"));
    EXPECT_FALSE(Shown("StartButton"));

    Choose(d.level);
    EXPECT_FALSE(Shown("Chooser"));
    EXPECT_TRUE(Shown(d.board));
    EXPECT_TRUE(Shown("StartButton"));
    MinigameManager* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level, d.level);
    EXPECT_EQ(m->sizeRow, d.size);
    EXPECT_EQ(m->sizeColumn, d.size);
    EXPECT_EQ(ClockText(), d.clockText);

    // The pieces stand where the starting layout puts them, on the anchors of their cells.
    StartingLayout layout = StartingLayoutFor(d.level);
    for (int r = 0; r < d.size; ++r)
        for (int c = 0; c < d.size; ++c) {
            EXPECT_EQ(PieceAt(r, c), layout.pieces[r * d.size + c]);
            EXPECT_EQ(m->imageOfPictureMatrix[r][c]->transform.Position(),
                      m->checkpointMatrix[r][c]->transform.Position());
        }

    // Before the start the cells take no taps.
    const auto& solution = PuzzleSolutionFor(d.level);
    EXPECT_FALSE(Shown(CellName(solution[0].first, solution[0].second)));

    Tap("StartButton");
    EXPECT_FALSE(Shown("StartButton"));
    EXPECT_TRUE(Timer()->Running());
    EXPECT_EQ(ClockText(), d.clockText);

    for (auto [r, c] : solution) TapCell(r, c);
    Step(2);  // the last piece lands, then the next fixed step checks the picture

    for (int r = 0; r < d.size; ++r)
        for (int c = 0; c < d.size; ++c) {
            EXPECT_EQ(PieceAt(r, c), r * d.size + c);
            EXPECT_EQ(m->imageOfPictureMatrix[r][c]->transform.Position(),
                      m->checkpointMatrix[r][c]->transform.Position());
        }
    EXPECT_TRUE(Shown("Win"));
    EXPECT_FALSE(Shown("Lose"));
    EXPECT_FALSE(Shown("TimeCountdown"));
    EXPECT_TRUE(log.Contains("game is completed"));

    // The hidden clock no longer runs: long after the limit it is still a win.
    Step(60 * (MinigameDurationFor(d.level) + 5));
    EXPECT_TRUE(Shown("Win"));
    EXPECT_FALSE(Shown("Lose"));
    EXPECT_FALSE(log.Contains("Time over - you lose"));
}

// gtest allows only letters, digits and underscores in a parameter name, which the board names
// satisfy.
INSTANTIATE_TEST_SUITE_P(Difficulties, MinigameSceneDifficultyTest,
                         ::testing::Values(Difficulty{1, 3, "Board3x3", "01:15"},
                                           Difficulty{2, 4, "Board4x4", "02:30"},
                                           Difficulty{3, 5, "Board5x5", "04:00"}),
                         [](const auto& info) { return std::string(info.param.board); });

TEST_F(MinigameSceneTest, TheClockEndingFirstShowsTheLoseEvenWhenTheLastMoveLandsInTheSameFrame) {
    Choose(1);
    Tap("StartButton");
    const auto& solution = PuzzleSolutionFor(1);
    for (std::size_t i = 0; i + 1 < solution.size(); ++i) TapCell(solution[i].first, solution[i].second);

    // Wait for the last frame of the clock (the start frame and each tap frame count towards it): its
    // final second ends in the frame the last move is made.
    const int framesSinceStart = 1 + static_cast<int>(solution.size() - 1);
    Step(60 * 75 - framesSinceStart - 1);
    ASSERT_FALSE(Timer()->timeOver);
    EXPECT_EQ(ClockText(), "00:01");
    TapCell(solution.back().first, solution.back().second);
    EXPECT_TRUE(Timer()->timeOver);
    EXPECT_EQ(Manager()->rowBlank, 0);  // the move was made in that frame
    EXPECT_EQ(Manager()->colBlank, 0);
    Step(3);

    EXPECT_TRUE(Timer()->timeOver);
    EXPECT_TRUE(Manager()->gameIsComplete);
    EXPECT_TRUE(Shown("Lose"));
    EXPECT_FALSE(Shown("Win"));
    EXPECT_FALSE(Shown("TimeCountdown"));
    EXPECT_EQ(ClockText(), "00:00");
    EXPECT_TRUE(log.Contains("Time over - you lose"));
    EXPECT_FALSE(log.Contains("game is completed"));
}

TEST_F(MinigameSceneTest, OnlyAPieceBesideTheGapMoves) {
    // Normal starts with the gap at row 0, column 1.
    struct TapCase {
        const char* what;
        int row, column;
    };
    const TapCase refused[] = {{"diagonal", 1, 0},      {"diagonal", 1, 2},       {"two columns away", 0, 3},
                               {"two rows away", 2, 1}, {"the gap itself", 0, 1}, {"far corner", 3, 3}};
    Choose(2);
    Tap("StartButton");
    MinigameManager* m = Manager();
    std::vector<int> before;
    // Flattened row by row: k = 5 is cell (1, 1).
    for (int k = 0; k < 16; ++k) before.push_back(PieceAt(k / 4, k % 4));

    // All six taps go to the same running puzzle. Since none may change anything, each case starts
    // from the same arrangement.
    for (const TapCase& tc : refused) {
        SCOPED_TRACE(tc.what);
        // Fetched before the tap, so the position check follows this piece even if the grid entry
        // were to change.
        GameObject* piece = m->imageOfPictureMatrix[tc.row][tc.column].Get();
        Vec3 where = piece->transform.Position();
        TapCell(tc.row, tc.column);
        Step();
        EXPECT_EQ(m->rowBlank, 0);
        EXPECT_EQ(m->colBlank, 1);
        EXPECT_EQ(PieceAt(tc.row, tc.column), before[tc.row * 4 + tc.column]);
        EXPECT_EQ(piece->transform.Position(), where);
    }
    for (int k = 0; k < 16; ++k) EXPECT_EQ(PieceAt(k / 4, k % 4), before[k]) << k;

    // The piece below the gap moves into it.
    TapCell(1, 1);
    Step();
    // Entry 5 was the piece at (1, 1); it and the gap have changed places.
    EXPECT_EQ(PieceAt(0, 1), before[5]);
    EXPECT_EQ(PieceAt(1, 1), 0);
    EXPECT_EQ(m->imageOfPictureMatrix[0][1]->transform.Position(),
              m->checkpointMatrix[0][1]->transform.Position());
}

TEST_F(MinigameSceneTest, TheClockLabelCountsTheTimeLimitDown) {
    struct ClockCase {
        int seconds;
        const char* first;
        const char* afterOneSecond;
    };
    // 6000 s shows that minutes run past 59 without turning into hours; 0 s shows that a clock
    // with no time ends in a loss and stays at zero.
    const ClockCase cases[] = {{75, "01:15", "01:14"}, {6000, "100:00", "99:59"}, {0, "00:00", "00:00"}};
    for (const ClockCase& cc : cases) {
        SCOPED_TRACE(cc.seconds);
        // Each case gets a new engine and scene, so an ended clock or a shown result can't carry
        // over.
        Open(RenderMode::Null);
        Choose(1);
        // Must come before the start tap, so that the countdown begins with this limit.
        Manager()->duration = cc.seconds;  // as if authored so
        Tap("StartButton");
        EXPECT_EQ(ClockText(), cc.first);
        Step(60);
        EXPECT_EQ(ClockText(), cc.afterOneSecond);
        if (cc.seconds == 0) {
            EXPECT_TRUE(Timer()->timeOver);
            EXPECT_TRUE(Shown("Lose"));
        } else {
            EXPECT_FALSE(Shown("Lose"));
        }
    }
}

TEST_F(MinigameSceneTest, RestartWhileTheClockRunsOpensAFreshPuzzle) {
    Choose(1);
    Tap("StartButton");
    TapCell(1, 0);
    Step(60 * 10);
    // The two taps and the wait make 602 frames, about 10.03 s. Some 64.97 s remain, shown as 65.
    EXPECT_EQ(ClockText(), "01:05");

    Tap("RestartButton");
    Step();
    EXPECT_TRUE(Shown("Chooser"));
    EXPECT_FALSE(Shown("TimeCountdown"));
    // Level 0 means that no difficulty has been chosen yet.
    EXPECT_EQ(Picker()->ChosenLevel(), 0);

    // The countdown of the old scene is gone with it: nothing ends 65 s later.
    log.Clear();
    Step(60 * 70);
    EXPECT_FALSE(Shown("Lose"));
    EXPECT_FALSE(log.Contains("time over"));

    // A new game starts from the starting layout with the whole time limit.
    Choose(1);
    Tap("StartButton");
    EXPECT_EQ(ClockText(), "01:15");
    StartingLayout layout = StartingLayoutFor(1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(PieceAt(i / 3, i % 3), layout.pieces[i]);
}

TEST_F(MinigameSceneTest, TheResultButtonsLeadHomeOrToAnotherGame) {
    struct ButtonCase {
        const char* button;
        bool solve;  // win first, else lose
        const char* opens;
    };
    const ButtonCase cases[] = {{"BackButton", false, "HomeStandIn"},
                                {"PlayAgainButton", true, "Chooser"},
                                {"WinHomeButton", true, "HomeStandIn"},
                                {"TryAgainButton", false, "Chooser"},
                                {"LoseHomeButton", false, "HomeStandIn"}};
    for (const ButtonCase& bc : cases) {
        SCOPED_TRACE(bc.button);
        Open(RenderMode::Null);
        // The way home is open while the choice shows.
        if (std::string(bc.button) != "BackButton") {
            Choose(1);
            if (!bc.solve) Manager()->duration = 1;
            Tap("StartButton");
            if (bc.solve)
                for (auto [r, c] : PuzzleSolutionFor(1)) TapCell(r, c);
            Step(bc.solve ? 2 : 62);
            ASSERT_TRUE(Shown(bc.solve ? "Win" : "Lose"));
        }
        Tap(bc.button);
        Step();
        EXPECT_TRUE(Shown(bc.opens));
        EXPECT_EQ(engine->Scenes().ActiveScene()->Name(),
                  std::string(bc.opens) == "HomeStandIn" ? "GameStartScene" : "MinigameScene");
    }
}

TEST_F(MinigameSceneTest, APictureChosenFromTheRowIsCutOnEveryBoardAndShownInThePreviews) {
    auto* chooser = engine->FindObjectOfType<MinigamePictureChooser>(true);
    ASSERT_NE(chooser, nullptr);
    ASSERT_GE(chooser->count, 4) << "pictures to choose from";
    EXPECT_EQ(chooser->Chosen(), 0);
    // Takes the first piece as the sample for a board; allPiecesShare then checks that the others
    // use the same texture.
    auto textureOfPieces = [&](int board) {
        return chooser->boards[static_cast<std::size_t>(board)].renderers.front()->sprite->texture.get();
    };
    auto allPiecesShare = [&](int board, Texture* t) {
        for (const auto& r : chooser->boards[static_cast<std::size_t>(board)].renderers)
            if (r->sprite->texture.get() != t) return false;
        return true;
    };
    Texture* firstEasy = textureOfPieces(0);

    GameObject* third = Find("Picture3");
    ASSERT_NE(third, nullptr);
    Input::InjectTap(third->FindChild("Face"));
    Step();
    // Names count from 1 and indices from 0, so "Picture3" is index 2.
    EXPECT_EQ(chooser->Chosen(), 2);
    ASSERT_EQ(chooser->boards.size(), 3u);
    for (int b = 0; b < 3; ++b) {
        // Compares texture objects, not pixels: asking for the same picture and size again must
        // give the very texture the board uses.
        EXPECT_EQ(textureOfPieces(b), chooser->pieces(2, chooser->boards[static_cast<std::size_t>(b)].size).get());
        EXPECT_TRUE(allPiecesShare(b, textureOfPieces(b))) << "board " << b;
    }
    EXPECT_NE(textureOfPieces(0), firstEasy);
    // The previews show the whole picture, not a cut set of pieces.
    for (const auto& preview : chooser->previews) EXPECT_EQ(preview->sprite->texture, chooser->picture(2));
    EXPECT_TRUE(third->FindChild("Selected")->ActiveSelf());
    EXPECT_FALSE(Find("Picture1")->FindChild("Selected")->ActiveSelf());

    // Once the puzzle runs its picture stays.
    Choose(1);
    Tap("StartButton");
    // Called directly instead of through a tap, so the chooser itself has to refuse the change.
    chooser->Choose(0);
    EXPECT_EQ(chooser->Chosen(), 2);
}

}  // namespace
}  // namespace pf

namespace pf::testing {
namespace {

class MinigameKeysTest : public MinigameSceneTest {
protected:
    void Key(KeyCode key) {
        Input::InjectKey(key);
        Step(2);
    }
    std::string Focused() const {
        auto* n = engine->FindObjectOfType<FocusNavigator>();
        return n && n->Focused() ? n->Focused()->name : std::string();
    }
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 12 && Focused() != name; ++i) Key(KeyCode::Tab);
        return Focused() == name;
    }
};

TEST_F(MinigameKeysTest, TheKeysChooseAndStartThePuzzleAndTheArrowsSlideThePieceIntoTheGap) {
    ASSERT_TRUE(TabTo("ChooseNormal"));
    Key(KeyCode::Return);
    Step();
    MinigameManager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rowBlank, 0);  // Normal starts with the gap at row 0, column 1
    ASSERT_EQ(m->colBlank, 1);
    Key(KeyCode::Up);  // the clock has not started: the cells take no tap, and no key (it moves the focus)
    EXPECT_EQ(m->rowBlank, 0);
    ASSERT_TRUE(TabTo("StartButton"));
    Key(KeyCode::Return);
    ASSERT_FALSE(Shown("StartButton"));

    struct Press {
        KeyCode key;
        int row, column;  // the gap afterwards
    };
    const Press presses[] = {
        {KeyCode::Up, 1, 1},     // the piece below the gap moves up
        {KeyCode::Left, 1, 2},   // the piece on its right moves left
        {KeyCode::Down, 0, 2},   // the piece above moves down
        {KeyCode::Down, 0, 2},   // nothing above the top row: nothing moves
        {KeyCode::Right, 0, 1},  // the piece on its left moves right
    };
    for (const Press& p : presses) {
        const int r = m->rowBlank + (p.key == KeyCode::Up) - (p.key == KeyCode::Down);
        const int c = m->colBlank + (p.key == KeyCode::Left) - (p.key == KeyCode::Right);
        const bool inside = r >= 0 && c >= 0 && r < 4 && c < 4;
        GameObject* moving = inside ? m->imageOfPictureMatrix[r][c].Get() : nullptr;
        const int gapRow = m->rowBlank, gapColumn = m->colBlank;
        Key(p.key);
        Step();
        EXPECT_EQ(m->rowBlank, p.row) << int(p.key);
        EXPECT_EQ(m->colBlank, p.column) << int(p.key);
        if (moving) {
            EXPECT_EQ(m->imageOfPictureMatrix[gapRow][gapColumn].Get(), moving) << "into the old gap";
        }
    }
}

}  // namespace
}  // namespace pf::testing
