/*
 * Checks the cards that introduce a new feature at the start of a level. One test asks directly
 * which cards a level configuration calls for; the others load the real play scene with a
 * temporary data folder and watch the cards stop and release the game clock. Which cards a player
 * has seen is kept in the player prefs, so the tests control it through the data folder and the
 * seen keys. The fixture also resets static state shared between tests.
 */
#include "gameplay/feature_intro.h"

#include <gtest/gtest.h>

#include "board/level_config.h"
#include "content/play_scene.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/game_play_controller.h"
#include "gameplay/hammer_controller.h"
#include "tests/data/data_test_dir.h"
#include "testing/engine_fixture.h"
#include "tiles/game_play_state.h"

namespace pf {
namespace {

using Feature = FeatureIntro::Feature;

TEST(FeatureIntroCardsTest, ALevelNamesWhatItBrings) {
    // The configurations build on one another: bombs adds a bomb to plain, and everything adds
    // hammers and two sliding directions to bombs. The expected lists are compared in order, so
    // the order of the cards counts too.
    LevelConfig plain;
    plain.hammer = 0;
    LevelConfig bombs = plain;
    bombs.boom = 1;
    LevelConfig everything = bombs;
    everything.hammer = 2;
    everything.left = everything.up = true;
    struct Case {
        int level;
        LevelConfig config;
        std::vector<Feature> cards;
    } cases[] = {
        {1, plain, {}},  // the tutorial board has no booster bar
        {2, plain, {Feature::SwapPictures}},
        {5, bombs, {Feature::SwapPictures, Feature::Bombs}},
        {30, everything, {Feature::SwapPictures, Feature::Bombs, Feature::Hammers, Feature::Sliding}},
    };
    for (const Case& c : cases) {
        std::vector<Feature> got;
        for (const auto& card : FeatureIntro::CardsFor(c.level, c.config)) got.push_back(card.feature);
        EXPECT_EQ(got, c.cards) << "level " << c.level;
    }
    // Sliding is the last card of the full set, and its text must name just the directions
    // switched on, here left and up.
    const auto sliding = FeatureIntro::CardsFor(30, everything).back();
    EXPECT_NE(sliding.text.find("up and left"), std::string::npos) << sliding.text;
}

// The real play scene at the first bomb level, for a player who has seen no card.
class FeatureIntroTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The folder is changed before prefs and user data are unloaded, so that what the test
        // loads next comes from the empty folder and not from values left in memory.
        DataDir::Set(dir.path / "");
        PlayerPrefs::Unload();
        UserData::Unload();
        GamePlayState::Pause();
        // These hammer fields are static and outlive a scene, so leftovers from an earlier test
        // are cleared before the new one loads.
        HammerController::activeHammers.clear();
        HammerController::animatingCount = 0;
        FeatureIntro::showWithoutWindow = true;
        AddScene("GamePlayScene", 2, BuildPlayScene);
    }
    void TearDown() override {
        FeatureIntro::showWithoutWindow = false;
        // The time scale is global, and a test may end with a card still up and the clock at 0.
        // Without this the next test would start with a stopped clock.
        Time::SetTimeScale(1);
        EngineFixture::TearDown();
        UserData::Unload();
        PlayerPrefs::Unload();
        DataDir::Set({});
    }
    // The level is written into the loaded user data before the scene is loaded, because the scene
    // picks its level from there. One frame is stepped so the first card can come up. The result
    // may be null, which callers check; EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    FeatureIntro* StartAtLevel(int level) {
        UserData::Load(false);
        UserData::current->userStatus.level = level;
        EXPECT_TRUE(engine->Scenes().LoadSceneNow("GamePlayScene"));
        Step();
        return engine->FindObjectOfType<FeatureIntro>();
    }
    testdata::TempDir dir;
};

TEST_F(FeatureIntroTest, CardsStopTheClockOneAtATimeAndShowOncePerPlayer) {
    FeatureIntro* intro = StartAtLevel(5);
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->Showing());
    EXPECT_EQ(intro->ShownFeature(), Feature::SwapPictures);
    EXPECT_TRUE(intro->card->ActiveInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.f);
    auto* bomb = engine->FindObjectOfType<BombController>();
    ASSERT_NE(bomb, nullptr);
    const float before = bomb->time;
    // Two seconds of frames at time scale 0 must leave the countdown exactly where it was.
    Step(120);
    EXPECT_FLOAT_EQ(bomb->time, before) << "the bomb waits while the player reads";

    // The button brings the next card, a tap beside the dialog goes on too.
    Input::InjectTap(intro->card->FindChild("Panel/GotItButton"));
    Step();
    ASSERT_TRUE(intro->Showing());
    EXPECT_EQ(intro->ShownFeature(), Feature::Bombs);
    Input::InjectTapAt({20, 300});  // on the dimmed screen, beside the dialog
    Step();
    EXPECT_FALSE(intro->Showing());
    EXPECT_FALSE(intro->card->ActiveInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1.f);
    Step(30);
    EXPECT_LT(bomb->time, before) << "the clock runs again";

    // A replay, and the next start of the scene, show nothing more.
    GamePlayState::Restart();
    Step(2);
    EXPECT_FALSE(intro->Showing());
    intro = StartAtLevel(5);
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->Showing());
    // Another player (another data folder) is shown them again.
    PlayerPrefs::Unload();
    // Prefs are unloaded on both sides of the folder change, so nothing the first player has seen
    // stays in memory for the second.
    testdata::TempDir other;
    DataDir::Set(other.path / "");
    PlayerPrefs::Unload();
    intro = StartAtLevel(5);
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->Showing());
}

// The first bomb level reached through a win and NEXT, not from home: its card shows all the same.
TEST_F(FeatureIntroTest, ACardShowsWhenTheLevelIsReachedThroughNext) {
    // With the swap card marked as seen, level 4 has nothing to show, and any card that appears
    // later must come from level 5.
    PlayerPrefs::SetInt(FeatureIntro::SeenKey(Feature::SwapPictures), 1);
    FeatureIntro* intro = StartAtLevel(4);
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->Showing());
    auto* controller = engine->FindObjectOfType<GamePlayController>();
    ASSERT_EQ(controller->levelConfig.boom, 0);
    controller->HandleGameWin();
    Step(90);  // the win popup is up, naming level 5
    EXPECT_FALSE(intro->Showing());
    GamePlayState::NextLevel();
    Step();
    // The same intro object is used across the level change, with no scene load in between, so the
    // card has to come from the next-level step itself.
    ASSERT_GT(controller->levelConfig.boom, 0);
    ASSERT_TRUE(intro->Showing());
    EXPECT_EQ(intro->ShownFeature(), Feature::Bombs);
    EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST_F(FeatureIntroTest, RunsWithoutAWindowPlayOn) {
    // Turns off what the fixture switched on. A new player at level 5 would otherwise get two
    // cards and a stopped clock, which would hold up a run with nobody there to tap.
    FeatureIntro::showWithoutWindow = false;
    FeatureIntro* intro = StartAtLevel(5);
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->Showing());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace pf
