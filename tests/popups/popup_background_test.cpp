/*
 * Opens and closes popups and checks what the popup system shows behind them, first the dark
 * overlay and then the blurred game view. Opening a popup switches the system's bgEffect on and
 * closing the last one switches it off; the tests read the effect's alpha, textures and active
 * flag in between. The overlay test takes the effect the popup canvas comes with, while the blur
 * test builds its own and must install it before the first popup opens.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"
#include "popup_scene_fixture.h"
#include "popups/popup_blur_effect.h"
#include "popups/popup_dark_effect.h"
#include "presentation/art/game_art.h"

namespace pf {
namespace {

class PopupBackgroundTest : public testing::PopupSceneFixture {
protected:
    PopupDarkEffect* Dark() { return dynamic_cast<PopupDarkEffect*>(system->bgEffect); }
};

TEST_F(PopupBackgroundTest, DarkOverlayFadesInAndOutAndReopeningKeepsItOn) {
    PopupDarkEffect* dark = Dark();
    ASSERT_NE(dark, nullptr);
    EXPECT_FALSE(dark->IsActive());
    Open<PopupBase>(PopupType::Setting);
    Wait(0.25);
    EXPECT_TRUE(dark->IsActive());
    EXPECT_NEAR(dark->image->color.a, 0.647f, 1e-3);

    system->ClosePopup();
    Wait(0.1);
    // Six frames at 60 a second leave the fade-out unfinished, so the overlay is still active but
    // below its full alpha of 0.647.
    EXPECT_TRUE(dark->IsActive());
    float faded = dark->image->color.a;
    EXPECT_LT(faded, 0.647f);
    // Opened again before the fade-out ends: it fades back in from where it was and stays on.
    Open<PopupBase>(PopupType::Setting);
    Step();
    EXPECT_GE(dark->image->color.a, faded - 1e-3f);
    Wait(0.5);
    EXPECT_TRUE(dark->IsActive());
    EXPECT_NEAR(dark->image->color.a, 0.647f, 1e-3);

    system->ClosePopup();
    Wait(0.5);
    EXPECT_FALSE(dark->IsActive());
}

// The blurred game view, drawn by the software renderer.
class PopupBlurTest : public testing::PopupSceneFixture {
protected:
    // The test saves a screenshot and compares pixels, so it needs a mode that draws instead of
    // the fixture's default Null.
    RenderMode Mode() const override { return RenderMode::Software; }
};

TEST_F(PopupBlurTest, GameViewGoesThroughAQuarterSizeBlurWhileAPopupIsShown) {
    GameObject* cam = GameObject::Create("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    GameObject* board = GameObject::Create("Board");
    board->AddComponent<SpriteRenderer>()->sprite = GameArt::TilePicture(0, 3);
    board->transform.localScale = {3, 3};
    board->transform.localPosition = {0, 4};

    GameObject* holder = GameObject::CreateUI("Blur", system->rootNode->Parent());
    holder->SetSiblingIndex(0);
    holder->EnsureRect().StretchToParent();
    auto* image = holder->AddComponent<RawImage>();
    image->raycastTarget = false;
    holder->SetActive(false);
    auto* blur = GameObject::Create("BlurEffect", holder->Parent())->AddComponent<PopupBlurEffect>();
    blur->image = image;
    // Replaces the canvas's own effect, and must come before Open, which makes the system switch
    // on whatever bgEffect holds.
    system->bgEffect = blur;
    ASSERT_TRUE(blur->sourceBlurTexture);
    EXPECT_EQ(blur->sourceBlurTexture->Width(), 540 / 4);
    EXPECT_EQ(blur->sourceBlurTexture->Height(), 960 / 4);
    EXPECT_FALSE(blur->Enabled());

    Open<PopupBase>(PopupType::Setting);
    EXPECT_EQ(camera->targetTexture, blur->sourceBlurTexture);
    EXPECT_TRUE(blur->Enabled());
    // One texel of the quarter-size source, which is 540 / 4 = 135 pixels wide.
    EXPECT_FLOAT_EQ(blur->material.texelSize[0], 1.f / 135);
    EXPECT_EQ(image->texture, blur->targetBlurTexture);
    engine->StepFrames(3, 0.2);
    EXPECT_TRUE(
        engine->GetGraphics().SaveScreenshot((std::filesystem::current_path() / "popup_blur.png").string()));
    // The tile above the dialog reaches the screen blurred: its colours, spread over a wider area.
    uint32_t centre = engine->GetGraphics().ReadPixel(270, 96);
    // Both samples lie in the middle column, one on the tile and one near the other end of the
    // screen, so a view drawn in one flat colour fails here.
    EXPECT_NE(centre, engine->GetGraphics().ReadPixel(270, 900));

    system->ClosePopup();
    engine->StepFrames(3, 0.2);
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_FALSE(blur->IsActive());
    EXPECT_FALSE(blur->Enabled());
}

}  // namespace
}  // namespace pf
