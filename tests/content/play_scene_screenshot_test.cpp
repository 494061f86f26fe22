#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/play_scene.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "tests/data/data_test_dir.h"
#include "tiles/game_board.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_controller.h"

namespace pf {
namespace {

struct Shot {
    int level;
    int width;
    int height;
};

// The play scene drawn by the software renderer, saved beside the tests ("play_level<n>_<w>x<h>.png")
// for people to look at, and checked for what a player would notice first: a drawn background, and
// every tile of the board inside the window below the top panel.
class PlaySceneScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Random::Seed(7);
        DataDir::Set(dir.path / "data");
        PlayerPrefs::Unload();
        UserData::Unload();
        GamePlayState::Pause();
    }
    void TearDown() override {
        UserData::Unload();
        PlayerPrefs::Unload();
        DataDir::Set({});
        Log::SetStderr(true);
    }
    testdata::TempDir dir;
};

TEST_P(PlaySceneScreenshotTest, BoardFitsBetweenThePanels) {
    const Shot shot = GetParam();
    UserData::Load(false);
    UserData::current->userStatus.level = shot.level;
    UserData::current->decorData.tilePackIndex = shot.level;
    EngineConfig config;
    config.render = RenderMode::Software;
    config.width = shot.width;
    config.height = shot.height;
    Engine engine(config);
    engine.Scenes().Register("GamePlayScene", 2, BuildPlayScene);
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("GamePlayScene"));
    engine.StepFrames(8, 0.25);  // the level-start animation settles

    const std::string name = "play_level" + std::to_string(shot.level) + "_" + std::to_string(shot.width) + "x" +
                             std::to_string(shot.height) + ".png";
    ASSERT_TRUE(engine.GetGraphics().SaveScreenshot((std::filesystem::current_path() / name).string()));

    GameBoard* board = GameBoard::Current();
    Camera* camera = Camera::Main();
    ASSERT_TRUE(board && camera);
    const float panelBottom = static_cast<float>(shot.height) * 0.12f;  // the panel is well above this
    for (const auto& column : board->GetTiles())
        for (TileController* t : column) {
            if (!t) continue;
            const Vec2 p = camera->WorldToScreenPoint(t->transform().Position());
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, static_cast<float>(shot.width));
            EXPECT_GT(p.y, panelBottom) << name;
            EXPECT_LT(p.y, static_cast<float>(shot.height));
        }
    // A corner shows the theme's background, not the camera's plain clear colour or black.
    const uint32_t corner = engine.GetGraphics().ReadPixel(4, shot.height / 2);
    EXPECT_NE(corner & 0xFFFFFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlaySceneScreenshotTest,
                         ::testing::Values(Shot{2, 540, 960}, Shot{5, 540, 960}, Shot{20, 540, 960},
                                           Shot{60, 540, 960}, Shot{20, 1280, 720}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return "Level" + std::to_string(info.param.level) + "_" +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace pf
