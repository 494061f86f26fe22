#include <gtest/gtest.h>

#include "engine/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/tween.h"
#include "testing/engine_fixture.h"

namespace pf::testing {
namespace {

class UILayoutTest : public EngineFixture {
protected:
    GameObject* MakeCanvas(float match) {
        GameObject* c = GameObject::CreateUI("Canvas", nullptr);
        c->AddComponent<Canvas>();
        auto* s = c->AddComponent<CanvasScaler>();
        s->matchWidthOrHeight = match;
        return c;
    }
    static GameObject* MakeBox(GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        GameObject* g = GameObject::CreateUI("Box", parent);
        auto& r = *g->Rect();
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.pivot = pivot;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return g;
    }
    // Screen rectangle (left, top, right, bottom) in pixels.
    static Rect ScreenBox(GameObject* g) {
        Vec2 c[4];
        EXPECT_TRUE(UILayout::ScreenCorners(g, c));
        return {c[1].x, c[1].y, c[3].x - c[1].x, c[3].y - c[1].y};
    }
};

void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}

TEST_F(UILayoutTest, AnchorsPivotsAndScalerOnTwoScreenShapes) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // Portrait at half the reference width; a square window scaled by its height.
    for (Case k : {Case{540, 960, 0, 0.5f}, Case{1080, 1080, 1, 1080.f / 1920.f}}) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        GetEngine().GetGraphics().SetScreenSize(k.w, k.h);
        GameObject* canvas = MakeCanvas(k.match);
        float s = k.scale;
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), s, 1e-4f);
        // Top-right corner, pivot at its own top-right, 20 units in from the right and 30 down.
        GameObject* corner = MakeBox(canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        ExpectRect(ScreenBox(corner), {k.w - 220 * s, 30 * s, 200 * s, 100 * s});
        // A bottom strip stretched across the width with 40 units of margin in all.
        GameObject* strip = MakeBox(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 150});
        ExpectRect(ScreenBox(strip), {20 * s, k.h - 160 * s, k.w - 40 * s, 150 * s});
        // A child centred in the corner box, moved right: placed inside its parent's rectangle.
        GameObject* child = MakeBox(corner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 20});
        ExpectRect(ScreenBox(child), {k.w - 120 * s, 70 * s, 20 * s, 20 * s});
        // A screen point back in the corner box's space: its centre is 100 units left of its pivot.
        Vec2 local;
        ASSERT_TRUE(UILayout::ScreenToLocal(corner, {k.w - 120 * s, 80 * s}, local));
        EXPECT_NEAR(local.x, -100, 1e-2f);
        EXPECT_NEAR(local.y, -50, 1e-2f);
        // Scaling the parent around its pivot (its top-right corner) doubles the child's offset from it.
        corner->transform.localScale = {2, 2};
        ExpectRect(ScreenBox(child), {k.w - 220 * s, 110 * s, 40 * s, 40 * s});
        Destroy(canvas);
        Step();
    }
}

TEST_F(UILayoutTest, ExpandKeepsTheWholeReferenceOnScreenAndFollowsAResize) {
    GameObject* canvas = MakeCanvas(0);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    // The reference's corner boxes stay on screen and apart, whatever the window's shape.
    GameObject* topLeft = MakeBox(canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 200});
    struct Case {
        int w, h;
        float scale;  // the smaller of the two ratios to 1080 x 1920
    };
    for (Case k : {Case{540, 960, 0.5f}, Case{480, 640, 640.f / 1920.f}, Case{1280, 720, 720.f / 1920.f},
                   Case{1080, 2400, 1.f}, Case{1920, 1080, 1080.f / 1920.f}}) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        // Resized in place: nothing is rebuilt, the next layout uses the new size.
        GetEngine().GetGraphics().SetScreenSize(k.w, k.h);
        Step();
        const Canvas* c = canvas->GetComponent<Canvas>();
        EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4f);
        EXPECT_GE(c->Size().x, 1080 - 0.01f);
        EXPECT_GE(c->Size().y, 1920 - 0.01f);
        EXPECT_NEAR(scaler->MatchFor({float(k.w), float(k.h)}), float(k.w) / 1080 <= float(k.h) / 1920 ? 0 : 1, 0);
        ExpectRect(ScreenBox(topLeft), {0, 0, 200 * k.scale, 200 * k.scale});
    }
    // Shrink takes the larger ratio instead.
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_NEAR(scaler->ScaleFor({1280, 720}), 1280.f / 1080.f, 1e-4f);
}

TEST(WindowFit, LargestPortraitThatFitsTheUsableArea) {
    struct Case {
        Size2 usable;
        int frame;
        Size2 want;
    };
    const float phone = 540.f / 960.f;
    for (Case k : {Case{{1366, 728}, 40, {387, 688}},   // a laptop: the height decides
                   Case{{600, 800}, 0, {450, 800}},     // a small portrait screen
                   Case{{960, 540}, 40, {281, 500}},    // a short landscape screen
                   Case{{400, 1600}, 0, {400, 711}}}) {  // a very narrow one: the width decides
        SCOPED_TRACE(std::to_string(k.usable.w) + "x" + std::to_string(k.usable.h));
        const Size2 got = Graphics::FitPortrait(k.usable, phone, k.frame);
        EXPECT_EQ(got, k.want);
        EXPECT_LE(got.w, k.usable.w);
        EXPECT_LE(got.h, k.usable.h - k.frame);
    }
}

TEST_F(UILayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas(0);
    GameObject* box = MakeBox(canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    Step();
    // Canvas units, origin at the canvas centre (1080 x 1920 at the reference size).
    EXPECT_NEAR(box->transform.localPosition.x, 100 - 540, 1e-3f);
    EXPECT_NEAR(box->transform.localPosition.y, 100 - 960, 1e-3f);
    box->transform.localPosition.x += 30;
    Step();
    EXPECT_NEAR(box->Rect()->anchoredPosition.x, 130, 1e-3f);
    Tween::MoveAnchored(box, {0, 0}, 0.1f);
    Step(10);
    EXPECT_NEAR(box->transform.localPosition.x, -540, 1e-3f);
    // Re-parented keeping its world place: same spot on screen, anchored position from the new anchors.
    GameObject* panel = MakeBox(canvas, {1, 1}, {1, 1}, {1, 1}, {-100, -100}, {300, 300});
    box->Rect()->anchoredPosition = {200, 300};
    Step();
    Rect before = ScreenBox(box);
    box->SetParent(panel, true);
    Step();
    ExpectRect(ScreenBox(box), before);
    EXPECT_NEAR(box->Rect()->anchoredPosition.x, 200 - (1080 - 100 - 300), 1e-3f);  // from the panel's left edge
}

}  // namespace
}  // namespace pf::testing
