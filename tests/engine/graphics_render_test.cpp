#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "testing/engine_fixture.h"

namespace pf::testing {
namespace {

struct Rgb {
    int r, g, b;
};
Rgb Split(uint32_t p) { return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)}; }
bool Near(uint32_t p, Rgb want, int tol = 8) {
    Rgb c = Split(p);
    return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}
::testing::AssertionResult PixelIs(const Graphics& g, int x, int y, Rgb want, int tol = 8) {
    uint32_t p = g.ReadPixel(x, y);
    if (Near(p, want, tol)) return ::testing::AssertionSuccess();
    Rgb c = Split(p);
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << c.r << "," << c.g << ","
                                         << c.b << ", wanted " << want.r << "," << want.g << "," << want.b;
}

// A software-rendered 540 x 960 frame; the camera shows 10 world units of height (96 pixels per unit),
// world origin at the screen centre, on a black background.
class GraphicsRenderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine.reset();
        EngineConfig config;
        config.render = RenderMode::Software;
        engine = std::make_unique<Engine>(config);
        AddScene("Test", 0);
        engine->Scenes().LoadSceneNow("Test");
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = Color::Black();
    }
    Graphics& G() { return engine->GetGraphics(); }
    static std::shared_ptr<Sprite> White() {
        static auto s = Sprite::Create(Texture::Solid(96, 96, Color::White()), 96);
        return s;
    }
    SpriteRenderer* Square(Vec3 pos, Color c, int order) {
        auto* r = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
        r->transform().localPosition = pos;
        r->sprite = White();
        r->color = c;
        r->sortingOrder = order;
        return r;
    }
    GameObject* UiCanvas() {
        GameObject* c = GameObject::CreateUI("Canvas", nullptr);
        c->AddComponent<Canvas>();
        c->AddComponent<CanvasScaler>();  // 1080 x 1920 reference: half a pixel per unit here
        return c;
    }
    Camera* camera = nullptr;
};

TEST_F(GraphicsRenderTest, SpritesBySortingOrderUnderTheUi) {
    ASSERT_TRUE(G().Draws());
    Square({0, 0, 0}, Color::Rgb(255, 0, 0), 2);
    Square({0.5f, 0, 0}, Color::Rgb(0, 0, 255), 1);  // created later but ordered below the red one
    GameObject* canvas = UiCanvas();
    GameObject* panel = GameObject::CreateUI("Panel", canvas);
    panel->Rect()->anchoredPosition = {0, 400};  // 200 px above the centre
    panel->AddComponent<Image>()->color = Color::Rgb(0, 255, 0);
    Step();
    EXPECT_TRUE(PixelIs(G(), 270, 480, {255, 0, 0}));       // red over blue
    EXPECT_TRUE(PixelIs(G(), 270 + 80, 480, {0, 0, 255}));  // blue beyond the red square
    EXPECT_TRUE(PixelIs(G(), 270, 280, {0, 255, 0}));       // the UI panel
    EXPECT_TRUE(PixelIs(G(), 20, 20, {0, 0, 0}));           // background
}

TEST_F(GraphicsRenderTest, RadialAndHorizontalFillsShowTheirAmount) {
    GameObject* canvas = UiCanvas();
    GameObject* ring = GameObject::CreateUI("Ring", canvas);
    ring->Rect()->sizeDelta = {400, 400};  // 200 px, centred
    auto* img = ring->AddComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::Top;
    img->fillAmount = 0.25f;
    // A bar in the world: left half shown.
    SpriteRenderer* bar = Square({0, -3, 0}, Color::Rgb(255, 255, 0), 0);
    bar->fillMethod = SpriteFillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    Step();
    const int cx = 270, cy = 480, d = 50;
    EXPECT_TRUE(PixelIs(G(), cx + d, cy - d, {255, 255, 255}));  // top-right quarter: filled
    EXPECT_TRUE(PixelIs(G(), cx - d, cy - d, {0, 0, 0}));
    EXPECT_TRUE(PixelIs(G(), cx + d, cy + d, {0, 0, 0}));
    EXPECT_TRUE(PixelIs(G(), cx - d, cy + d, {0, 0, 0}));
    img->fillAmount = 0.75f;
    img->fillClockwise = false;  // counter-clockwise from the top: all but the top-right quarter
    Step();
    EXPECT_TRUE(PixelIs(G(), cx + d, cy - d, {0, 0, 0}));
    EXPECT_TRUE(PixelIs(G(), cx - d, cy - d, {255, 255, 255}));
    EXPECT_TRUE(PixelIs(G(), cx + d, cy + d, {255, 255, 255}));
    const int by = 480 + 3 * 96;
    EXPECT_TRUE(PixelIs(G(), 270 - 20, by, {255, 255, 0}));
    EXPECT_TRUE(PixelIs(G(), 270 + 20, by, {0, 0, 0}));
}

TEST_F(GraphicsRenderTest, RadialFillMaterialDrawsTheArcLeft) {
    // A countdown ring two units up: 90 degrees left shows the top-right quarter only.
    SpriteRenderer* ring = Square({0, 2, 0}, Color::Rgb(0, 255, 255), 0);
    ring->sharedMaterial = std::make_shared<Material>("RadialFill");
    ring->GetMaterial()->SetFloat("_Arc2", 90);
    Step();
    const int cx = 270, cy = 480 - 2 * 96, d = 25;
    EXPECT_TRUE(PixelIs(G(), cx + d, cy - d, {0, 255, 255}));
    EXPECT_TRUE(PixelIs(G(), cx - d, cy - d, {0, 0, 0}));
    EXPECT_TRUE(PixelIs(G(), cx + d, cy + d, {0, 0, 0}));
    ring->GetMaterial()->SetFloat("_Arc2", 0);
    Step();
    EXPECT_TRUE(PixelIs(G(), cx + d, cy - d, {0, 0, 0}));
}

TEST_F(GraphicsRenderTest, GroupAlphaTextAndScreenshot) {
    GameObject* canvas = UiCanvas();
    GameObject* panel = GameObject::CreateUI("Panel", canvas);
    panel->AddComponent<Image>()->color = Color::Rgb(255, 255, 255);
    panel->AddComponent<UIGroup>()->alpha = 0.5f;
    GameObject* label = GameObject::CreateUI("Label", canvas);
    label->Rect()->anchoredPosition = {0, -400};
    label->Rect()->sizeDelta = {600, 120};
    auto* text = label->AddComponent<Text>();
    text->text = "Level 12";
    text->fontSize = 80;
    text->color = Color::Rgb(255, 0, 0);
    Step();
    EXPECT_TRUE(PixelIs(G(), 270, 480, {128, 128, 128}, 3));
    // Some red in the label's box (240 to 360 px from the left, 650 to 710 down), and nothing else.
    int red = 0, other = 0;
    for (int y = 650; y < 710; ++y)
        for (int x = 120; x < 420; ++x) {
            Rgb c = Split(G().ReadPixel(x, y));
            if (c.r > 100 && c.g < 60 && c.b < 60) ++red;
            else if (c.g > 20 || c.b > 20) ++other;
        }
    EXPECT_GT(red, 200);
    EXPECT_EQ(other, 0);
    Vec2 need = text->PreferredSize();  // canvas units, as drawn: about 4.5 em wide, one line high
    EXPECT_GT(need.x, 250);
    EXPECT_LT(need.x, 450);
    EXPECT_NEAR(need.y, 95, 15);
    auto path = std::filesystem::temp_directory_path() / "pf_graphics_render_test.png";
    std::filesystem::remove(path);
    EXPECT_TRUE(G().SaveScreenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}

// A wrapped title with an outline in a box it just fits: the outline is one line too, not a two-line
// ghost standing out above and below the text.
TEST_F(GraphicsRenderTest, AnOutlinedTitleThatJustFitsItsBoxKeepsItsOutlineOnOneLine) {
    GameObject* label = GameObject::CreateUI("Title", UiCanvas());
    auto* text = label->AddComponent<Text>();
    text->text = "WIDE TITLE HERE";
    text->fontSize = 80;
    text->bold = true;
    text->wrap = true;
    text->outline = true;
    text->outlineWidth = 8;
    text->outlineColor = Color::Rgb(0, 255, 0);
    const Vec2 need = text->PreferredSize();
    label->Rect()->sizeDelta = {need.x + 4, 600};
    Step();
    // One line at half a pixel per unit: about 48 px high about the centre row 480.
    int inLine = 0, outside = 0;
    for (int y = 300; y < 660; ++y)
        for (int x = 0; x < 540; ++x) {
            const Rgb c = Split(G().ReadPixel(x, y));
            if (c.g < 150 || c.r > 100) continue;
            (std::abs(y - 480) <= 40 ? inLine : outside) += 1;
        }
    EXPECT_GT(inLine, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(GraphicsRenderTest, CameraIntoRenderTextureShownThroughARawImageAndBlurred) {
    Square({0, 0, 0}, Color::Rgb(255, 0, 0), 0);
    auto source = RenderTexture::Create(135, 240);
    auto blurred = RenderTexture::Create(135, 240);
    auto scratch = RenderTexture::Create(135, 240);
    camera->targetTexture = source;
    GameObject* canvas = UiCanvas();
    GameObject* view = GameObject::CreateUI("View", canvas);
    view->Rect()->StretchToParent();
    view->AddComponent<RawImage>()->texture = blurred;
    Step();
    G().BlurPass(source.get(), scratch.get(), true, 4);
    G().BlurPass(scratch.get(), blurred.get(), false, 4);
    Step();
    // The quarter-size view stretched over the screen: red in the middle, blurred at the square's edge.
    EXPECT_TRUE(PixelIs(G(), 270, 480, {255, 0, 0}, 12));
    Rgb edge = Split(G().ReadPixel(270 + 48, 480));
    EXPECT_GT(edge.r, 60);
    EXPECT_LT(edge.r, 200);
    EXPECT_TRUE(PixelIs(G(), 20, 20, {0, 0, 0}));
}

TEST_F(GraphicsRenderTest, SlicedSpriteKeepsItsCornersAndFlipMirrorsThem) {
    // 30 x 30 picture: white with a red top-left and a blue bottom-right 10 px corner.
    std::vector<uint32_t> px(30 * 30, 0xffffffff);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            px[y * 30 + x] = 0xffff0000;
            px[(y + 20) * 30 + x + 20] = 0xff0000ff;
        }
    auto* r = GameObject::Create("Panel")->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::CreateSliced(Texture::FromPixels(30, 30, px.data()), {10, 10, 10, 10}, 30);
    r->drawMode = SpriteDrawMode::Sliced;
    r->size = {3, 2};  // 288 x 192 px around the centre; corners stay 32 px
    Step();
    EXPECT_TRUE(PixelIs(G(), 140, 400, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(G(), 400, 560, {0, 0, 255}));
    EXPECT_TRUE(PixelIs(G(), 270, 400, {255, 255, 255}));
    EXPECT_TRUE(PixelIs(G(), 200, 480, {255, 255, 255}));  // the stretched middle
    EXPECT_TRUE(PixelIs(G(), 110, 400, {0, 0, 0}));        // outside
    r->flipX = true;
    Step();
    EXPECT_TRUE(PixelIs(G(), 400, 400, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(G(), 140, 560, {0, 0, 255}));
    EXPECT_TRUE(PixelIs(G(), 140, 400, {255, 255, 255}));
    // Simple: the whole picture at one world unit (96 px around the centre), flipped both ways.
    r->drawMode = SpriteDrawMode::Simple;
    r->flipY = true;
    Step();
    EXPECT_TRUE(PixelIs(G(), 305, 515, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(G(), 235, 445, {0, 0, 255}));
}

TEST_F(GraphicsRenderTest, SlicedPiecesMeetWithoutSeamsAtFractionalScales) {
    // One flat colour at half alpha over black: a gap between two pieces shows as a black line, an
    // overlap as a brighter one. The scales are those of the 1080 x 1920 canvas in windows of
    // 410 x 728, 480 x 700 and 540 x 960 (by width and by height) and a few odd ones; the
    // positions step through many fractions of a pixel.
    ASSERT_TRUE(G().Draws());
    SDL_Renderer* sdl = G().Renderer();
    auto tex = Texture::Solid(48, 48, Color::White());
    const float border[4] = {16, 16, 16, 16};
    const float uvBorder[4] = {1.f / 3, 1.f / 3, 1.f / 3, 1.f / 3};
    const Color tint = Color::Rgb(0, 200, 0, 128);
    const Rgb flat = {0, 100, 0};
    const float scales[] = {410.f / 1080, 728.f / 1920, 480.f / 1080, 700.f / 1920, 0.5f, 0.333f, 0.41f, 0.77f};
    const Vec2 sizes[] = {{380, 120}, {541, 133}, {300, 97.5f}};
    int seams = 0;
    for (float s : scales)
        for (Vec2 size : sizes)
            for (int step = 0; step < 40; ++step) {
                SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
                SDL_RenderClear(sdl);
                const Affine2 m{s, 0, 0, -s, 210.f + step * 2.731f, 300.f + step * 0.377f};
                const Rect l{-size.x / 2, -size.y / 2, size.x, size.y};
                G().DrawSliced(tex.get(), m, l, {0, 0, 1, 1}, border, uvBorder, tint);
                SDL_RenderFlush(sdl);
                // Inside the outer edge (which may round either way) by a pixel; rows and columns
                // through the middle and through a border band, so every slice line is crossed.
                const int left = int(std::ceil(m.tx + s * l.x)) + 1, right = int(m.tx + s * (l.x + l.w)) - 1;
                const int top = int(std::ceil(m.ty - s * (l.y + l.h))) + 1, bottom = int(m.ty - s * l.y) - 1;
                const int band = int(std::ceil(8 * s));
                bool seam = false;
                auto check = [&](int x, int y) {
                    if (seam || Near(G().ReadPixel(x, y), flat, 3)) return;
                    seam = true;
                    if (++seams <= 10)
                        ADD_FAILURE() << "scale " << s << ", " << size.x << " x " << size.y << ", step " << step
                                      << ": " << PixelIs(G(), x, y, flat, 3).message();
                };
                for (int y : {top + band, (top + bottom) / 2})
                    for (int x = left; x <= right; ++x) check(x, y);
                for (int x : {left + band, (left + right) / 2})
                    for (int y = top; y <= bottom; ++y) check(x, y);
            }
    EXPECT_EQ(seams, 0) << "drawings with a seam";
}

TEST(EmojiArtTest, RendersColourPicturesWithoutARenderer) {
    auto apple = EmojiArt::Render("🍎");
    ASSERT_TRUE(apple);
    EXPECT_GE(apple->Height(), 100);
    int reddish = 0;
    for (int y = 0; y < apple->Height(); ++y)
        for (int x = 0; x < apple->Width(); ++x) {
            uint32_t p = apple->GetPixel(x, y);
            Rgb c = Split(p);
            if ((p >> 24) > 200 && c.r > 150 && c.g < 100) ++reddish;
        }
    EXPECT_GT(reddish, 1000);
    auto small = EmojiArt::Render("🍎", 48);
    ASSERT_TRUE(small);
    EXPECT_EQ(std::max(small->Width(), small->Height()), 48);
    EXPECT_EQ(EmojiArt::Render("🍎").get(), apple.get());  // cached
    LogCapture log;
    EXPECT_FALSE(EmojiArt::Render("a"));  // not a picture in the emoji font
}

}  // namespace
}  // namespace pf::testing
