#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "content/play_scene.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/prefs.h"
#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/bomb_countdown_label.h"
#include "gameplay/feature_spawner.h"
#include "gameplay/game_play_controller.h"
#include "gameplay/hammer_controller.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"
#include "tests/data/data_test_dir.h"
#include "testing/engine_fixture.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_controller.h"

namespace pf {
namespace {

// The real play scene at a level with a bomb, from a fresh player.
class BombSceneTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DataDir::Set(dir.path / "");
        // Preferences and user data are held outside the engine, so both are dropped once the
        // folder has changed; values loaded by an earlier test would otherwise carry over.
        PlayerPrefs::Unload();
        UserData::Unload();
        GamePlayState::Pause();
        AddScene("GamePlayScene", 2, BuildPlayScene);
    }
    void TearDown() override {
        // The base teardown runs while the temporary folder is still set, and the folder goes back
        // last, so whatever the steps before it write still lands in the temporary one.
        EngineFixture::TearDown();
        UserData::Unload();
        PlayerPrefs::Unload();
        DataDir::Set({});
    }
    void StartAtLevel(int level) {
        UserData::Load(false);
        UserData::current->userStatus.level = level;
        ASSERT_TRUE(GetEngine().Scenes().LoadSceneNow("GamePlayScene"));
        controller = GetEngine().FindObjectOfType<GamePlayController>();
        ASSERT_NE(controller, nullptr);
        popups = PopupSystem::Instance();
        // Without a lose popup in the table, a bare dialog is registered under that type so that
        // the loss can be opened and found. The table is made from the pool, hence the rebuild
        // after the push.
        if (!popups->popupTable.contains(PopupType::GameLose)) {
            popups->popupPool.data.push_back(
                {PopupType::GameLose, Prefab{"StandIn", [](GameObject& g) { g.AddComponent<PopupBase>(); }}});
            popups->RebuildTable();
        }
    }
    std::vector<BombController*> ActiveBombs() const {
        return GetEngine().FindObjectsOfType<BombController>();
    }
    Engine& GetEngine() const { return *engine; }

    testdata::TempDir dir;
    GamePlayController* controller = nullptr;
    PopupSystem* popups = nullptr;
};

TEST_F(BombSceneTest, AnUnansweredBombLosesTheLevelAndAReplayBringsAFreshOne) {
    StartAtLevel(5);
    ASSERT_GT(controller->levelConfig.boom, 0);
    auto bombs = ActiveBombs();
    ASSERT_EQ(bombs.size(), 1u);
    BombController* bomb = bombs[0];
    ASSERT_NE(bomb->tile, nullptr);
    // The bomb shows with its tile once the level-start animation has brought the tiles in.
    int frames = 0;
    while (GamePlayLocker::IsLocked() && frames < 300) Step(), ++frames;
    // One more frame, so that the bomb has updated at least once since the lock was released.
    Step();
    EXPECT_TRUE(bomb->tile->gameObject()->ActiveSelf());
    EXPECT_TRUE(bomb->bombPictureRenderer && bomb->bombPictureRenderer->gameObject()->ActiveSelf());
    // The seconds left show on the tile as a whole number, rounded up.
    auto* seconds = bomb->gameObject()->GetComponentInChildren<BombCountdownLabel>();
    ASSERT_NE(seconds, nullptr);
    EXPECT_TRUE(seconds->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(seconds->Shown(), static_cast<int>(std::ceil(bomb->time)));
    // A countdown of ten seconds or more shows both digits; the tens go at nine.
    ASSERT_GT(bomb->time, 10.f);
    ASSERT_NE(seconds->tensRenderer, nullptr);
    EXPECT_TRUE(seconds->tensRenderer->gameObject()->ActiveSelf());
    while (bomb->time > 1.f) Step();
    // The loop stops at the first frame with 1 s or less left. A frame takes off about 0.017 s, so
    // the time is still above 0.98 and rounds up to 1.
    EXPECT_EQ(seconds->Shown(), 1);
    EXPECT_FALSE(seconds->tensRenderer->gameObject()->ActiveSelf());

    // The cast drops the part of a frame, and the extra step carries the countdown past zero: with
    // 0.99 s left, 59.4 becomes 59, plus one makes 60 frames.
    Step(static_cast<int>(bomb->time * 60) + 1);
    EXPECT_TRUE(bomb->HasExploded());
    EXPECT_EQ(seconds->Shown(), 0);
    EXPECT_TRUE(GamePlayState::IsPausing());
    Step(12);  // the lose popup shows 0.15 s later
    bool lost = false;
    for (const auto& r : popups->popupInfoList) lost |= r->type == PopupType::GameLose;
    EXPECT_TRUE(lost);

    popups->CloseAllPopups();
    GamePlayState::Restart();
    Step();
    bombs = ActiveBombs();
    ASSERT_EQ(bombs.size(), 1u) << "one bomb again on the replayed board";
    // The bomb may be the same object as before the restart, so this also checks that its state
    // was cleared.
    EXPECT_FALSE(bombs[0]->HasExploded());
    EXPECT_FLOAT_EQ(bombs[0]->time, bombs[0]->duration - 1.f / 60.f);
}

// The seconds stay readable on the largest bomb board at every window size: a digit is never less
// than the label's least height on screen, measured from the drawn sprite and the camera.
TEST_F(BombSceneTest, TheSecondsAreReadableAtEveryWindowSize) {
    StartAtLevel(69);
    ASSERT_GT(controller->levelConfig.boom, 0);
    ASSERT_GE(controller->boardConfig.width * controller->boardConfig.height, 90);
    const struct {
        int w, h;
    } sizes[] = {{480, 640}, {540, 960}, {1280, 720}, {1920, 1080}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        GetEngine().GetGraphics().SetScreenSize(size.w, size.h);
        Step(240);  // the camera fits the board, the tiles fly in
        auto bombs = ActiveBombs();
        ASSERT_EQ(bombs.size(), 1u);
        auto* seconds = bombs[0]->gameObject()->GetComponentInChildren<BombCountdownLabel>();
        ASSERT_TRUE(seconds && seconds->digitRenderer && seconds->digitRenderer->sprite);
        Camera* camera = Camera::Main();
        ASSERT_TRUE(camera);
        const float perUnit = camera->WorldToScreenPoint({0, 0, 0}).y - camera->WorldToScreenPoint({0, 1, 0}).y;
        const float pixels = seconds->digitRenderer->sprite->WorldSize().y *
                             seconds->digitRenderer->transform().LossyScale().y * std::fabs(perUnit);
        EXPECT_GE(pixels, seconds->minDigitPixels - 0.5f);
        EXPECT_NEAR(pixels, seconds->DigitPixels(), 0.5f);
    }
}

}  // namespace
}  // namespace pf
