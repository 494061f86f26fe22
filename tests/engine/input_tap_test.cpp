#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/pointer_handler.h"
#include "engine/render/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "testing/engine_fixture.h"

namespace pf::testing {
namespace {

class TapProbe : public Component, public IPointerHandler {
public:
    TapProbe(CallRecorder* r, std::string t) : rec(r), tag(std::move(t)) {}
    void OnPointerDown() override { rec->Add(tag + ".Down"); }
    void OnPointerUp() override { rec->Add(tag + ".Up"); }
    void OnPointerClick() override { rec->Add(tag + ".Click"); }
    CallRecorder* rec;
    std::string tag;
};

// A 540 x 960 screen; the camera shows 10 world units of height, so 96 pixels per unit and the world
// origin at the screen centre (270, 480).
class InputTapTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>()->orthographicSize = 5;
    }
    GameObject* Tile(const std::string& name, Vec3 pos, int order) {
        GameObject* g = GameObject::Create(name);
        g->transform.localPosition = pos;
        g->AddComponent<SpriteRenderer>()->sortingOrder = order;
        g->AddComponent<BoxCollider2D>()->size = {1, 1};
        g->AddComponent<TapProbe>(&rec, name);
        return g;
    }
    GameObject* Canvas_(int order) {
        GameObject* c = GameObject::CreateUI("Canvas" + std::to_string(order), nullptr);
        c->AddComponent<Canvas>()->sortingOrder = order;
        c->AddComponent<CanvasScaler>();
        return c;
    }
    // A full-screen-centred square UI panel of 400 canvas units (200 pixels here).
    GameObject* Panel(GameObject* parent, const std::string& name, bool handler = true) {
        GameObject* g = GameObject::CreateUI(name, parent);
        g->Rect()->sizeDelta = {400, 400};
        g->AddComponent<Image>();
        if (handler) g->AddComponent<TapProbe>(&rec, name);
        return g;
    }
    CallRecorder rec;
    const Vec2 centre{270, 480};
};

TEST_F(InputTapTest, WorldTapGoesToTheTopmostColliderBySortingOrder) {
    Tile("Low", {0, 0, 0}, 5);
    Tile("High", {0.3f, 0, 0}, 7);  // overlaps the right part of Low
    Tile("Later", {-0.3f, 0, 0}, 5);  // same order as Low, created later: above it
    Step();
    Input::InjectTapAt({270 + 0.45f * 96, 480});  // only High and Low
    Input::InjectTapAt({270 - 0.7f * 96, 480});   // only Later
    Input::InjectTapAt({270 - 0.25f * 96, 480});  // Low and Later
    Step();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"High.Down", "High.Up", "High.Click", "Later.Down", "Later.Up",
                                                   "Later.Click", "Later.Down", "Later.Up", "Later.Click"}));
}

TEST_F(InputTapTest, UiIsHitBeforeTheWorldAndTheTopCanvasFirst) {
    // A tall tile (world y -2.5 to 0.5) under the panels and below them.
    Tile("Tile", {0, -1, 0}, 100)->GetComponent<BoxCollider2D>()->size = {1, 3};
    GameObject* low = Canvas_(0);
    GameObject* high = Canvas_(10);
    Panel(low, "LowPanel");
    GameObject* highPanel = Panel(high, "HighPanel");
    highPanel->Rect()->anchoredPosition = {300, 0};  // overlaps the right part of LowPanel only
    Step();
    Input::InjectTapAt(centre);                       // LowPanel over the tile
    Input::InjectTapAt({270 + 60, 480});              // both panels: the higher canvas wins
    Input::InjectTapAt({270, 480 + 150});             // below both panels: the tile
    Step();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"LowPanel.Down", "LowPanel.Up", "LowPanel.Click", "HighPanel.Down",
                                                   "HighPanel.Up", "HighPanel.Click", "Tile.Down", "Tile.Up",
                                                   "Tile.Click"}));
    rec.Clear();
    // Within one canvas the sibling drawn last is on top; a graphic without handlers still covers.
    Panel(low, "Cover", false);
    Step();
    Input::InjectTapAt(centre);
    Step();
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(InputTapTest, GroupsThatLetTapsThroughAndRaycastTargetsOff) {
    Tile("Tile", {0, 0, 0}, 0);
    GameObject* canvas = Canvas_(0);
    GameObject* panel = Panel(canvas, "Panel");
    auto* group = panel->AddComponent<UIGroup>();
    group->blocksRaycasts = false;
    Step();
    Input::InjectTapAt(centre);
    Step();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Tile.Down", "Tile.Up", "Tile.Click"}));
    rec.Clear();
    group->blocksRaycasts = true;
    panel->GetComponent<Image>()->raycastTarget = false;
    Input::InjectTapAt(centre);
    Step();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Tile.Down", "Tile.Up", "Tile.Click"}));
    rec.Clear();
    // A child graphic under a raycast-off parent bubbles the tap up to the parent's handler.
    panel->GetComponent<Image>()->raycastTarget = true;
    GameObject* icon = GameObject::CreateUI("Icon", panel);
    icon->AddComponent<Image>();
    Input::InjectTap(icon);
    Step();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Panel.Down", "Panel.Up", "Panel.Click"}));
}

TEST_F(InputTapTest, ReleaseElsewhereIsNoTap) {
    GameObject* a = Tile("A", {0, 0, 0}, 0);
    Tile("B", {2, 0, 0}, 0);
    Step();
    Input::InjectPointerDown(centre);
    Step();
    Input::InjectPointerUp({270 + 2 * 96, 480});  // on B
    Step();
    Input::InjectPointerDown(centre);
    Input::InjectPointerUp({270, 100});  // on nothing
    Step();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"A.Down", "A.Up", "A.Down", "A.Up"}));
    rec.Clear();
    // Destroyed between press and release: no event reaches it.
    Input::InjectPointerDown(centre);
    Step();
    Destroy(a);
    Step();
    Input::InjectPointerUp(centre);
    Step();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"A.Down"}));
}

TEST_F(InputTapTest, ButtonClicksOnlyWhenItAndItsGroupsAreInteractable) {
    GameObject* canvas = Canvas_(0);
    GameObject* go = Panel(canvas, "Button", false);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();
    Input::InjectTap(go);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(go->transform.localScale, (Vec2{1, 1}));  // press feedback undone on release
    button->interactable = false;
    Input::InjectTap(go);
    Step();
    button->interactable = true;
    canvas->AddComponent<UIGroup>()->interactable = false;
    Input::InjectTap(go);
    Step();
    EXPECT_EQ(clicks, 1);
    // Pressed: scaled down until released.
    canvas->GetComponent<UIGroup>()->interactable = true;
    Input::InjectPointerDown(centre);
    Step();
    EXPECT_LT(go->transform.localScale.x, 1);
    Input::InjectPointerUp(centre);
    Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(go->transform.localScale, (Vec2{1, 1}));
}

TEST_F(InputTapTest, ButtonTintsItsTargetGraphicWithoutTouchingItsColour) {
    GameObject* canvas = Canvas_(0);
    GameObject* go = Panel(canvas, "Button", false);
    auto* button = go->AddComponent<Button>();
    GameObject* icon = GameObject::CreateUI("Icon", go);
    auto* img = icon->AddComponent<Image>();
    img->color = Color::Rgb(10, 20, 30);
    button->targetGraphic = img;
    Input::InjectPointerDown(centre);
    Step();
    EXPECT_EQ(img->tint, button->pressedColor);
    button->interactable = false;
    Step();
    EXPECT_EQ(img->tint, button->disabledColor);
    EXPECT_EQ(img->color, Color::Rgb(10, 20, 30));
    Destroy(icon);  // the button outlives its target graphic
    Step(2);
    Input::InjectPointerUp(centre);
    Step();
}

TEST_F(InputTapTest, InjectedKeysAndButtonStateLastOneFrame) {
    Input::InjectKey(KeyCode::Escape);
    Input::InjectTapAt(centre);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), centre);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace pf::testing
