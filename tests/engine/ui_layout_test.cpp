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
