/*
 * Plays the level 1 and level 3 tutorials on a dealt board with injected taps, and checks how long
 * the tutorial hand's slides last. The fixture builds the play features, then the tests choose a
 * tutorial with SetLevel, advance frames and read the state of the tiles, the step number and the
 * overlays. Level 1 is a script of pairs in which only the current pair takes taps; level 3 is an
 * overlay over the clock that closes on a tap. Waits are counted in frames, 60 to the second, so
 * most sit a frame or so to either side of a time limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/play_features.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "feature_board_fixture.h"
#include "gameplay/hand_controller.h"
#include "gameplay/tutorial_controller.h"
#include "gameplay/tutorial_level1.h"
#include "gameplay/tutorial_level3.h"

namespace pf {
namespace {

// Rows run from the top (y = 4) down to y = 0; a dot is an empty cell and equal digits are a pair.
// The 16 tiles make 8 pairs: the 6s in ".3145"'s neighbour row "26.64" are at (1, 2) and (3, 2),
// the pair of the first step.
const std::vector<std::string> kFirstBoard = {".0.12", ".3145", "26.64", "70..3", "57..."};

class TutorialTest : public testing::FeatureBoardFixture {
protected:
    void SetUp() override {
        FeatureBoardFixture::SetUp();
        // The pointers below are shortcuts into this object graph, fetched again for every test
        // because gtest makes a new fixture object each time.
        features = BuildPlayFeatures({});
        tutorials = features.tutorialController;
        level1 = tutorials->tutorialLevel1;
        level3 = tutorials->tutorialLevel3;
    }
    void StartLevel1() {
        // The board is dealt before the level is set, since the script's steps name cells of this
        // board.
        Deal(kFirstBoard);
        tutorials->SetLevel(1);
        Step(61);  // the script holds the board for its first second
    }
    // Which tiles are tappable and at full colour (both must agree), as a picture: 'o' on, '-' off.
    std::vector<std::string> Lit() const {
        std::vector<std::string> rows;
        // Goes from the top row down, so the result lines up with the strings given to Deal.
        for (int y = 4; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < 5; ++x) {
                TileController* t = Tile(x, y);
                if (!t) {
                    row += '.';
                    continue;
                }
                const Color c = t->pictureRenderer->GetColor();
                const bool full = c == Color{1, 1, 1, 1};
                EXPECT_EQ(full, t->Enabled()) << x << "," << y;
                // A tile has to be at full colour or exactly at the dimmed grey, so a colour
                // caught halfway through a change fails here.
                EXPECT_TRUE(full || c == (Color{0.6f, 0.6f, 0.6f, 1})) << x << "," << y;
                row += t->Enabled() ? 'o' : '-';
            }
            rows.push_back(row);
        }
        return rows;
    }
    bool HandShown() const { return level1->handController->handNode->ActiveSelf(); }

    PlayFeatures features;
    TutorialController* tutorials = nullptr;
    TutorialLevel1* level1 = nullptr;
    TutorialLevel3* level3 = nullptr;
};

TEST_F(TutorialTest, OtherLevelsShowNoTutorial) {
    Deal(kFirstBoard);
    for (int level : {2, 4, 16}) {
        tutorials->SetLevel(level);
        EXPECT_FALSE(level1->gameObject()->ActiveSelf()) << level;
        EXPECT_FALSE(level3->gameObject()->ActiveSelf()) << level;
    }
}

TEST_F(TutorialTest, OnlyTheHighlightedPairCanBeTapped) {
    StartLevel1();
    ASSERT_EQ(level1->CurrentStep(), 1);
    EXPECT_EQ(Lit(), (std::vector<std::string>{".-.--", ".----", "-o.o-", "--..-", "--..."}));
    EXPECT_TRUE(HandShown());
    TapCell(1, 3);  // a picture 3 tile, not part of the step
    EXPECT_EQ(TileMatchManager::SelectedTile(), nullptr);
    TapCell(1, 2);
    EXPECT_EQ(TileMatchManager::SelectedTile(), Tile(1, 2));
}

TEST_F(TutorialTest, TheScriptWalksTheWholeBoardWithTwoFailedSteps) {
    StartLevel1();
    const auto& script = TutorialLevel1::Script();
    // Ten steps are the 8 pairs plus 2 attempts that fail; the counts at the end of the test rest
    // on this.
    ASSERT_EQ(script.size(), 10u);
    for (std::size_t i = 0; i < script.size(); ++i) {
        const TutorialLevel1::Step& step = script[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        ASSERT_EQ(level1->CurrentStep(), static_cast<int>(i) + 1);
        ASSERT_TRUE(Tile(step.a.x, step.a.y) && Tile(step.b.x, step.b.y));
        EXPECT_TRUE(Tile(step.a.x, step.a.y)->Enabled());
        EXPECT_TRUE(Tile(step.b.x, step.b.y)->Enabled());
        const int tilesBefore = board->GetTileCount();
        TapCell(step.a.x, step.a.y);
        TapCell(step.b.x, step.b.y);
        EXPECT_FALSE(HandShown()) << "the hand stops as soon as the step is done";
        if (step.expectFailure) {
            EXPECT_EQ(board->GetTileCount(), tilesBefore) << "this pair cannot be joined yet";
            // Index 3 is step 4, the first failing step, which has its own guide; the later
            // failure shows the second one.
            GameObject* guide = i == 3 ? level1->failGuilde1 : level1->failGuilde2;
            EXPECT_TRUE(guide->ActiveSelf());
            Step(45);  // 0.75 s with the guide after the tap that failed
            EXPECT_FALSE(guide->ActiveSelf());
            EXPECT_EQ(level1->CurrentStep(), static_cast<int>(i) + 1) << "then a 0.3 s pause";
            // The 0.3 s pause is 18 frames; one more brings the next step, whose number is checked
            // at the top of the loop.
            Step(19);
        } else {
            EXPECT_EQ(board->GetTileCount(), tilesBefore - 2);
            // No wait follows the last pair, so the checks below see the tutorial closed without
            // another frame passing.
            if (i + 1 < script.size()) Step(19);
        }
    }
    EXPECT_EQ(board->GetTileCount(), 0);
    EXPECT_EQ(level1->tileMatchSucceededCount, 8);
    EXPECT_EQ(level1->tileMatchFailedCount, 2);
    EXPECT_FALSE(level1->gameObject()->ActiveSelf()) << "finished with the last pair";
    for (TileController* t : board->tileList) EXPECT_TRUE(t->Enabled());
}

TEST_F(TutorialTest, SkipMakesEveryTileTappableAndHidesTheHand) {
    StartLevel1();
    TapCell(1, 2);
    TapCell(3, 2);
    Step(19);
    ASSERT_EQ(level1->CurrentStep(), 2);
    ASSERT_TRUE(level1->skipButton->ActiveSelf());
    Input::InjectTap(level1->skipButton);
    Step();
    EXPECT_FALSE(level1->gameObject()->ActiveSelf());
    EXPECT_FALSE(level1->skipButton->ActiveSelf());
    EXPECT_FALSE(HandShown());
    // The first pair is gone from the third row, and all the other tiles are on.
    EXPECT_EQ(Lit(), (std::vector<std::string>{".o.oo", ".oooo", "o...o", "oo..o", "oo..."}));
    const int successes = level1->tileMatchSucceededCount;
    // These two are the picture 4 tiles, a pair outside the script's control after the skip.
    TapCell(3, 3);
    TapCell(4, 2);
    EXPECT_EQ(level1->tileMatchSucceededCount, successes) << "no longer counting";
}

TEST_F(TutorialTest, ClockOverlayIgnoresTapsUntilFullyShown) {
    Deal(kFirstBoard);
    GameObject* clock = GameObject::CreateUI("Clock", nullptr);
    auto* timeCanvas = clock->AddComponent<Canvas>();
    // Any order other than 600 would do; 7 lets the end of the test show that the earlier value is
    // put back.
    timeCanvas->sortingOrder = 7;
    level3->timeCanvas = timeCanvas;

    tutorials->SetLevel(3);
    EXPECT_TRUE(level3->gameObject()->ActiveSelf());
    EXPECT_EQ(timeCanvas->sortingOrder, 600);
    EXPECT_EQ(level3->overlayGroup->Alpha(), 0.f);
    GameObject* dim = level3->gameObject()->FindChild("Dim");
    ASSERT_NE(dim, nullptr);
    // Its three lines sit on a backing, drawn before them, so they read over any theme.
    GameObject* backing = level3->gameObject()->FindChild("Backing");
    ASSERT_NE(backing, nullptr);
    Step();
    Vec2 b[4];
    ASSERT_TRUE(UILayout::ScreenCorners(backing, b));
    for (const char* line : {"Title", "Text", "Tap"}) {
        GameObject* label = level3->gameObject()->FindChild(line);
        ASSERT_NE(label, nullptr) << line;
        EXPECT_LT(backing->SiblingIndex(), label->SiblingIndex()) << line;
        Vec2 c[4];
        ASSERT_TRUE(UILayout::ScreenCorners(label, c));
        for (const Vec2& p : c) {
            // Corners 0 and 2 are taken as opposite ones, and min and max make their order
            // irrelevant; half a unit is allowed for rounding.
            EXPECT_GE(p.x, std::min(b[0].x, b[2].x) - 0.5f) << line;
            EXPECT_LE(p.x, std::max(b[0].x, b[2].x) + 0.5f) << line;
            EXPECT_GE(p.y, std::min(b[0].y, b[2].y) - 0.5f) << line;
            EXPECT_LE(p.y, std::max(b[0].y, b[2].y) + 0.5f) << line;
        }
    }
    Step(29);
    Input::InjectTap(dim);
    // 1 + 29 + 29 makes 59 frames, just short of the second; the two frames after this carry it
    // past.
    Step(29);
    EXPECT_TRUE(level3->gameObject()->ActiveSelf()) << "a tap in the first second is ignored";
    EXPECT_FALSE(level3->canContinue);
    Step(2);
    EXPECT_TRUE(level3->canContinue);
    EXPECT_FLOAT_EQ(level3->overlayGroup->Alpha(), 1.f);
    Input::InjectTap(dim);
    Step();
    EXPECT_FALSE(level3->gameObject()->ActiveSelf());
    EXPECT_EQ(timeCanvas->sortingOrder, 7);
}

TEST(HandController, SlideTakesATenthOfTheDistanceWithinHalfASecondAndOne) {
    // Distance 3 would give 0.3 s and is raised to 0.5, 7 gives 0.7 unchanged, and 20 would give 2
    // s and is cut to 1.
    EXPECT_FLOAT_EQ(HandController::SlideDuration({0, 0, 0}, {3, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(HandController::SlideDuration({0, 0, 0}, {0, 7, 0}), 0.7f);
    EXPECT_FLOAT_EQ(HandController::SlideDuration({0, 0, 0}, {20, 0, 0}), 1.f);
}

}  // namespace
}  // namespace pf
