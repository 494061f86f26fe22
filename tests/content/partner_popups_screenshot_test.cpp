/*
 * Draws the partner manager's two popups over a real level with the software renderer and checks
 * them by pixel, corner position and pause state. The test clears the process-wide settings,
 * builds the manager before loading the play scene, and then steps frames between showing a popup
 * and looking at it. The toast comes first and is measured at four window sizes. The invitation
 * follows at the starting size, because its pixel checks use the same width and height.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/play_scene.h"
#include "content/popups/partner_popups.h"
#include "data/manager_save.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"
#include "platform/ads/local_ad_view.h"
#include "services/manager_quenta.h"
#include "services/manager_quenta_popups.h"
#include "tests/data/data_test_dir.h"
#include "tiles/game_play_state.h"

namespace pf {
namespace {

// The answer follows IsQuenta at the moment of the call, so it can change during the test without
// a new link being set.
struct FlagOn : QuentaRemoteLink {
    bool ShouldDisplayPopUp() override { return ManagerQuenta::IsQuenta(); }
};

// The balance toast and the 20-minute invitation over a level in play, drawn by the software renderer
// and saved beside the tests ("partner_toast.png", "partner_invitation.png") for people to look at.
// Both live on the partner manager's own canvas, which the scene load underneath leaves in place.
TEST(PartnerPopupsScreenshot, ToastAndInvitationDrawOverThePlaySceneAndSurviveItsLoad) {
    testdata::TempDir dir;
    Log::SetStderr(false);
    Random::Seed(7);
    DataDir::Set(dir.path / "data");
    PlayerPrefs::Unload();
    UserData::Unload();
    ManagerSave::Reset();
    ManagerQuenta::ResetState();
    ManagerQuenta::SetRemoteLink(std::make_unique<FlagOn>());
    GamePlayState::Pause();
    UserData::Load(false);
    // Written after Load, since it goes through the current user data, and before the scene is
    // loaded for that level.
    UserData::current->userStatus.level = 2;
    {
        // The engine lives in this inner block so that it is destroyed before the static state
        // below is reset.
        EngineConfig config;
        config.render = RenderMode::Software;
        Engine engine(config);
        engine.Scenes().Register("GamePlayScene", 2, BuildPlayScene);
        ManagerQuenta* manager = BuildManagerQuenta();
        ASSERT_TRUE(engine.Scenes().LoadSceneNow("GamePlayScene"));
        engine.StepFrames(8, 0.25);
        ASSERT_EQ(engine.FindObject(ManagerQuenta::kObjectName), manager->gameObject()) << "survives the load";

        const int w = engine.Config().width, h = engine.Config().height;
        // The same point is read before and after the toast, so a changed colour there shows that
        // something was drawn over the level.
        const uint32_t beforeToast = engine.GetGraphics().ReadPixel(w / 2 + 60, h - 40);
        manager->CallBalancePopUp();
        engine.StepFrames(30);
        ASSERT_TRUE(engine.GetGraphics().SaveScreenshot((std::filesystem::current_path() / "partner_toast.png").string()));
        EXPECT_NE(engine.GetGraphics().ReadPixel(w / 2 + 60, h - 40), beforeToast) << "the toast is drawn at the bottom";
        // Inside the banner strip at every window size, so it covers no board, clock or dialog title
        // (the layouts keep those out of the strip).
        for (const auto& size : {std::pair{w, h}, std::pair{480, 640}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
            SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
            engine.GetGraphics().SetScreenSize(size.first, size.second);
            engine.StepFrames(2);
            GameObject* toast = manager->LiveBalanceToast();
            ASSERT_NE(toast, nullptr);
            Vec2 c[4];
            ASSERT_TRUE(UILayout::ScreenCorners(toast, c));
            const float scale = engine.FindObject("Canvas")->GetComponent<Canvas>()->ScaleFactor();
            // The banner height is in canvas units and the corners are in pixels, hence the scale:
            // at 0.5 the strip is half as many pixels tall. The checks below allow half a pixel
            // for rounding.
            const float stripTop = float(size.second) - LocalAdView::kBannerHeight * scale;
            for (const Vec2& corner : c) {
                EXPECT_GE(corner.y, stripTop - 0.5f);
                EXPECT_LE(corner.y, float(size.second) + 0.5f);
                EXPECT_GE(corner.x, -0.5f);
                EXPECT_LE(corner.x, float(size.first) + 0.5f);
            }
        }
        // Back to the first size, as the pixel positions and the second picture depend on w and h.
        engine.GetGraphics().SetScreenSize(w, h);
        engine.StepFrames(2);

        ManagerSave::SetQuentaID("\"QP-SHOT\"");
        // The level is put into play first, so that the pause found below comes from the
        // invitation.
        GamePlayState::Play();
        const uint32_t beforeInvite = engine.GetGraphics().ReadPixel(w / 2, h / 2 + 150);
        manager->Call20MinutesPopUp();
        engine.StepFrames(240);  // the toast has gone by now
        ASSERT_TRUE(
            engine.GetGraphics().SaveScreenshot((std::filesystem::current_path() / "partner_invitation.png").string()));
        EXPECT_EQ(manager->LiveBalanceToast(), nullptr);
        EXPECT_NE(engine.GetGraphics().ReadPixel(w / 2, h / 2 + 150), beforeInvite) << "the dialog covers the board";
        EXPECT_TRUE(GamePlayState::IsPausing()) << "the level holds behind the invitation";
        // No frame is stepped between closing and the next check, so Close itself has to release
        // the pause.
        manager->popUp20Minutes->GetComponent<UIElement_PopUp20Minutes>()->Close();
        EXPECT_FALSE(GamePlayState::IsPausing());
    }
    ManagerQuenta::SetRemoteLink(nullptr);
    ManagerQuenta::ResetState();
    UserData::Unload();
    PlayerPrefs::Unload();
    DataDir::Set({});
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pf
