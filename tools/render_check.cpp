// Renders a small scene with the software renderer and writes it as PNG, to look at text, emoji,
// sliced panels and fills by eye:  render_check [out.png] [width height]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

using namespace pf;

namespace {
// A rounded rectangle with a soft edge, white, for tile backs and panels.
std::shared_ptr<Texture> RoundedRect(int size, int radius) {
    std::vector<uint32_t> px(std::size_t(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // How far the pixel lies outside the inner square whose corners are the centres of the
            // rounding, 0 within it. For size 96 and radius 18 that span is 18 to 77: x = 0 gives
            // 18, x = 50 gives 0 and x = 95 gives 18.
            float dx = std::max({float(radius - x), 0.f, float(x - (size - 1 - radius))});
            float dy = std::max({float(radius - y), 0.f, float(y - (size - 1 - radius))});
            // Signed distance to the outline: negative inside, 0 on it, positive outside. Along a
            // straight side one of dx and dy is 0, so the same formula serves sides and corners.
            float d = std::sqrt(dx * dx + dy * dy) - radius;
            // Turns the distance into coverage over a band one pixel wide: -0.5 gives 1, 0 gives
            // 0.5 and 0.5 gives 0.
            float a = Clamp01(0.5f - d);
            // Only the alpha varies. The colour stays white even where the pixel is clear, so the
            // tint set on a renderer decides the colour.
            px[std::size_t(y) * size + x] = (uint32_t(a * 255) << 24) | 0xffffff;
        }
    return Texture::FromPixels(size, size, px.data());
}
}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "render_check.png";
    EngineConfig config;
    config.render = RenderMode::Software;
    // Width and height count only as a pair; a width alone is ignored and the default size stays.
    if (argc > 3) config.width = std::atoi(argv[2]), config.height = std::atoi(argv[3]);
    Engine engine(config);
    // The scene has an empty builder; main creates its objects by hand after loading it.
    engine.Scenes().Register("Check", 0, {});
    engine.Scenes().LoadSceneNow("Check");

    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5;
    auto back = RoundedRect(96, 18);
    // The border of 24 is wider than the corner radius of 18, so the whole curve stays inside the
    // corner slices and is not stretched.
    auto backSprite = Sprite::CreateSliced(back, {24, 24, 24, 24}, 96);
    const char* pics[] = {"🍎", "🍋", "🍇", "🐱", "🌵", "🚀", "⭐", "🍩", "🎈"};
    for (int i = 0; i < 9; ++i) {
        // Fills the rows from the top, left to right: i = 0 lands at (-1.1, 2.1) and i = 8 at
        // (1.1, -0.1).
        Vec3 p{float(i % 3 - 1) * 1.1f, float(1 - i / 3) * 1.1f + 1, 0};
        auto* tile = GameObject::Create("Tile");
        tile->transform.localPosition = p;
        auto* r = tile->AddComponent<SpriteRenderer>();
        r->sprite = backSprite;
        r->color = Color::Rgb(250, 240, 220);
        auto* pic = GameObject::Create("Pic", tile)->AddComponent<SpriteRenderer>();
        pic->sprite = EmojiArt::RenderSprite(pics[i], 80, 100);
        // Lifts the picture above the tile back, which keeps the default order.
        pic->sortingOrder = 1;
    }
    auto* ring = GameObject::Create("Ring")->AddComponent<SpriteRenderer>();
    ring->transform().localPosition = {-1.2f, -2.2f, 0};
    // A radius of half the size leaves no straight sides, so the rounded square becomes a disc.
    ring->sprite = Sprite::Create(RoundedRect(96, 48), 96);
    ring->color = Color::Rgb(255, 120, 40);
    ring->SetArc(250);

    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* top = GameObject::CreateUI("TopPanel", canvas);
    top->Rect()->anchorMin = {0, 1};
    top->Rect()->anchorMax = {1, 1};
    top->Rect()->pivot = {0.5f, 1};
    // The anchors span the parent's width, so -40 is relative to it and leaves 20 on each side,
    // while 220 is the real height.
    top->Rect()->sizeDelta = {-40, 220};
    top->Rect()->anchoredPosition = {0, -20};
    auto* topImg = top->AddComponent<Image>();
    topImg->sprite = Sprite::CreateSliced(back, {24, 24, 24, 24});
    topImg->type = Image::Type::Sliced;
    topImg->color = Color::Rgb(40, 50, 90, 230);
    GameObject* title = GameObject::CreateUI("Title", top);
    title->Rect()->StretchToParent();
    auto* t = title->AddComponent<Text>();
    t->text = "Level 12  ·  02:45";
    t->fontSize = 72;
    t->bold = true;
    t->outline = true;
    t->outlineColor = Color::Rgb(20, 20, 40);
    t->outlineWidth = 4;

    GameObject* bar = GameObject::CreateUI("Bar", canvas);
    bar->Rect()->anchoredPosition = {0, -520};
    bar->Rect()->sizeDelta = {800, 60};
    // The bar and the pie get no sprite, so they show fills on a plain coloured rectangle.
    auto* barImg = bar->AddComponent<Image>();
    barImg->type = Image::Type::Filled;
    barImg->fillMethod = Image::FillMethod::Horizontal;
    // Fills 480 of the 800 units of width.
    barImg->fillAmount = 0.6f;
    barImg->color = Color::Rgb(90, 210, 90);

    GameObject* pie = GameObject::CreateUI("Pie", canvas);
    pie->Rect()->anchoredPosition = {260, -760};
    pie->Rect()->sizeDelta = {200, 200};
    auto* pieImg = pie->AddComponent<Image>();
    pieImg->type = Image::Type::Filled;
    pieImg->fillMethod = Image::FillMethod::Radial360;
    pieImg->fillOrigin = Image::Top;
    // 0.7 of a full turn is 252 degrees, counted from the top.
    pieImg->fillAmount = 0.7f;
    pieImg->color = Color::Rgb(80, 160, 255);

    GameObject* button = GameObject::CreateUI("Button", canvas);
    // Both anchors sit on one point, the middle of the bottom edge, so sizeDelta is the button's
    // actual size.
    button->Rect()->anchorMin = button->Rect()->anchorMax = {0.5f, 0};
    button->Rect()->anchoredPosition = {0, 160};
    button->Rect()->sizeDelta = {520, 150};
    auto* bImg = button->AddComponent<Image>();
    bImg->sprite = topImg->sprite;
    bImg->type = Image::Type::Sliced;
    bImg->color = Color::Rgb(250, 180, 40);
    button->AddComponent<Button>();
    GameObject* label = GameObject::CreateUI("Label", button);
    label->Rect()->StretchToParent();
    auto* lt = label->AddComponent<Text>();
    lt->text = "Play";
    lt->fontSize = 64;
    lt->bold = true;
    // The title has an outline and this label a shadow, so one picture shows both text effects.
    lt->shadow = true;
    button->AddComponent<UIGroup>()->alpha = 0.9f;

    engine.StepFrames(2);
    bool ok = engine.GetGraphics().SaveScreenshot(out);
    std::printf("%s %s\n", ok ? "wrote" : "failed", out.c_str());
    // The exit code tells only whether the PNG was written; how it looks is left to the viewer.
    return ok ? 0 : 1;
}
