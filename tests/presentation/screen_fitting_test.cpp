/*
 * Checks how the camera is zoomed and shifted so that a board fits between the top and bottom
 * panels, how the background is scaled to cover the view, and how a picture is fitted into a box.
 * The camera tests set the screen size and then call Initialize, either with a board size in cells
 * and a spacing or with no arguments, when the area comes from the tiles on the board. The
 * expected zoom is the larger of what the board's width and height need, each with 1.2 units of
 * margin.
 */
#include <gtest/gtest.h>

#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "presentation/camera_aligner.h"
#include "presentation/image_slot.h"
#include "testing/engine_fixture.h"
#include "tests/tiles/board_view_fixture.h"

namespace pf {
namespace {

class CameraAlignerTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* camObject = GameObject::Create("Main Camera");
        camera = camObject->AddComponent<Camera>();
        camObject->transform.localPosition = {0, 0, -10};
        GameObject* canvasObject = GameObject::CreateUI("Canvas", nullptr);
        auto* canvas = canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 0.5f;
        GameObject* top = GameObject::CreateUI("TopPanel", canvasObject);
        // The panels are given no size: the fit takes -300 here and 400 below as the canvas units
        // they cover.
        top->Rect()->anchoredPosition = {0, -300};
        GameObject* bot = GameObject::CreateUI("BoosterBar", canvasObject);
        bot->Rect()->anchoredPosition = {0, 400};
        GameObject* bg = GameObject::Create("Background");
        bg->transform.localPosition = {3, 4, 5};
        background = bg->AddComponent<SpriteRenderer>();
        std::vector<uint32_t> px(360 * 640, 0xFF336699u);
        background->sprite = Sprite::Create(Texture::FromPixels(360, 640, px.data()), 64);
        aligner = camObject->AddComponent<CameraAligner>();
        aligner->camera = camera;
        aligner->canvas = canvas;
        aligner->topPanelNode = top;
        aligner->botPanelNode = bot;
        aligner->backgroundRenderer = background;
    }
    // The view is centred on the camera, with orthographicSize as half its height. Each edge may
    // fall short by 0.001 for rounding.
    void ExpectBackgroundCoversView() {
        const float h = camera->orthographicSize * 2, w = h * camera->Aspect();
        Vec3 c = camera->transform().Position();
        Rect view{c.x - w / 2, c.y - h / 2, w, h};
        Rect bg = background->WorldBounds();
        EXPECT_LE(bg.x, view.x + 1e-3f);
        EXPECT_LE(bg.y, view.y + 1e-3f);
        EXPECT_GE(bg.x + bg.w, view.x + view.w - 1e-3f);
        EXPECT_GE(bg.y + bg.h, view.y + view.h - 1e-3f);
        EXPECT_NEAR(bg.w / bg.h, 360.f / 640.f, 1e-3f) << "not distorted";
        EXPECT_FLOAT_EQ(background->transform().Position().z, 5.f) << "keeps its depth";
    }
    Camera* camera = nullptr;
    SpriteRenderer* background = nullptr;
    CameraAligner* aligner = nullptr;
};

TEST_F(CameraAlignerTest, PortraitScreenFitsATallBoardByTheFreeBand) {
    // 540 x 960 has the reference's shape: canvas 1080 x 1920, free share (1920 - 300 - 400) / 1920.
    Graphics::Instance()->SetScreenSize(540, 960);
    aligner->Initialize({7, 9}, 1.f);
    // The height decides: (9 + 1.2) / (2 * 0.6354) = 8.03, while the width needs only (7 + 1.2) /
    // (2 * 0.5625) = 7.29.
    EXPECT_NEAR(camera->orthographicSize, 8.03f, 0.01f);
    // The bottom panel is 100 units deeper than the top one, so the middle of the free band lies
    // 50 units above the screen's. The camera goes down by 50 / 1920 of the view height of 16.05,
    // which is 0.42.
    EXPECT_NEAR(camera->transform().localPosition.y, -0.42f, 0.01f);
    EXPECT_FLOAT_EQ(camera->transform().localPosition.z, -10.f);
    ExpectBackgroundCoversView();
    // A wide, short board is limited by the width instead: (12 + 1.2) / (2 * 0.5625).
    aligner->Initialize({12, 4}, 1.f);
    EXPECT_NEAR(camera->orthographicSize, 13.2f / 1.125f, 0.01f);
    ExpectBackgroundCoversView();
}

TEST_F(CameraAlignerTest, WideWindowFitsTheHeightAndStillCoversTheView) {
    Graphics::Instance()->SetScreenSize(1920, 1080);
    aligner->Initialize({7, 9}, 1.f);
    // Canvas 1920 x 1080 (match 0.5 of a landscape screen), free share (1080 - 700) / 1080.
    const float f = (1080.f - 300.f - 400.f) / 1080.f;
    // About 14.49; the width of 7 cells would need only 8.2 / (2 * 1.778) = 2.31.
    EXPECT_NEAR(camera->orthographicSize, 10.2f / (2 * f), 0.01f);
    EXPECT_NEAR(camera->transform().localPosition.y, -camera->orthographicSize * 100.f / 1080.f, 0.01f);
    ExpectBackgroundCoversView();
}

TEST(CameraAligner, CanvasSizeFollowsTheMatch) {
    EXPECT_EQ(CameraAligner::CanvasSize({1080, 1920}, {1080, 1920}, 0.5f), (Vec2{1080, 1920}));
    // Match 0 scales by the width alone: 1000 / 1080 pixels a unit, so the square screen is 1080
    // units both ways. Match 1 uses the height and gives 1920.
    Vec2 byWidth = CameraAligner::CanvasSize({1000, 1000}, {1080, 1920}, 0.f);
    EXPECT_NEAR(byWidth.x, 1080.f, 1e-2f);
    EXPECT_NEAR(byWidth.y, 1080.f, 1e-2f);
    Vec2 byHeight = CameraAligner::CanvasSize({1000, 1000}, {1080, 1920}, 1.f);
    EXPECT_NEAR(byHeight.y, 1920.f, 1e-2f);
}

class ImageSlotTest : public testing::EngineFixture {};

TEST_F(ImageSlotTest, FitsThePictureInsideTheBoxWithItsProportions) {
    GameObject* canvasObject = GameObject::CreateUI("Canvas", nullptr);
    canvasObject->AddComponent<Canvas>();
    GameObject* box = GameObject::CreateUI("Slot", canvasObject);
    box->Rect()->sizeDelta = {200, 200};
    GameObject* pic = GameObject::CreateUI("Picture", box);
    auto* slot = box->AddComponent<ImageSlot>();
    slot->image = pic->AddComponent<Image>();
    std::vector<uint32_t> px(400 * 100, 0xFFFFFFFFu);
    auto wide = Sprite::Create(Texture::FromPixels(400, 100, px.data()));
    slot->SetSprite(wide);
    slot->FitSize();
    // The scale is the smaller of 200 / 400 and 200 / 100, so 0.5.
    EXPECT_EQ(pic->Rect()->sizeDelta, (Vec2{200, 50}));
    slot->ratio = 0.5f;
    slot->FitSize({200, 20});
    // Here 20 / 100 = 0.2 gives 80 x 20, and the ratio of 0.5 makes it 40 x 10.
    EXPECT_EQ(pic->Rect()->sizeDelta, (Vec2{40, 10})) << "limited by the height, then halved";
    slot->SetSprite(nullptr);
    EXPECT_FALSE(pic->ActiveSelf());
    slot->SetSprite(wide);
    EXPECT_TRUE(pic->ActiveSelf());
}

// A shape that leaves part of its grid empty is fitted by the cells its tiles use, out to the sides its
// tiles slide towards, so its tiles come out as large as the room allows and centred.
class BoardAreaTest : public testing::BoardViewFixture {};

TEST_F(BoardAreaTest, TheFitCoversTheTilesAndReachesOutToTheSlideSides) {
    // 5 x 4 cells of 1 unit centred on the origin; tiles in columns 1-2 and rows 1-2 (y up).
    SpawnFixed({".....", ".11..", ".22..", "....."});
    auto expectRect = [](Rect got, Rect want) {
        EXPECT_FLOAT_EQ(got.x, want.x);
        EXPECT_FLOAT_EQ(got.y, want.y);
        EXPECT_FLOAT_EQ(got.w, want.w);
        EXPECT_FLOAT_EQ(got.h, want.h);
    };
    // The grid runs from -2.5 to 2.5 in x and from -2 to 2 in y. Columns 1-2 cover x from -1.5 to
    // 0.5, and rows 1-2 cover y from -1 to 1.
    expectRect(CameraAligner::BoardArea(*board, false, false, false, false), {-1.5f, -1, 2, 2});
    // Sliding down and right: the room reaches the bottom row and the right column.
    expectRect(CameraAligner::BoardArea(*board, false, true, false, true), {-1.5f, -2, 4, 3});

    GameObject* camObject = GameObject::Create("Main Camera");
    auto* camera = camObject->AddComponent<Camera>();
    auto* aligner = camObject->AddComponent<CameraAligner>();
    aligner->camera = camera;
    Graphics::Instance()->SetScreenSize(540, 960);
    // With no canvas or panels set the whole view is free, so y stays 0 below.
    aligner->Initialize();
    // Centred on the tiles, and zoomed to the 2 x 2 block (the full grid would need 6.2 units across).
    EXPECT_FLOAT_EQ(camera->transform().localPosition.x, -0.5f);
    EXPECT_FLOAT_EQ(camera->transform().localPosition.y, 0);
    EXPECT_NEAR(camera->orthographicSize, (2 + 1.2f) / (2 * camera->Aspect()), 1e-3f);
    // A resized window is fitted again to the same block.
    Graphics::Instance()->SetScreenSize(960, 540);
    // No call to Initialize here: the aligner picks up the new screen size during the step. At an
    // aspect of 1.78 the height decides.
    Step();
    EXPECT_NEAR(camera->orthographicSize, (2 + 1.2f) / 2, 1e-3f);
    EXPECT_FLOAT_EQ(camera->transform().localPosition.x, -0.5f);
}

}  // namespace
}  // namespace pf
