#include <gtest/gtest.h>

#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "testing/engine_fixture.h"

namespace pf::testing {
namespace {

// A real window on SDL's dummy video driver: it has a framebuffer, so the window backend draws.
class WindowFrameSkipTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Assigning the new engine straight away would construct it while the old one is still
        // alive; the reset makes sure the old one is gone first.
        engine.reset();
        EngineConfig config;
        config.render = RenderMode::Window;
        engine = std::make_unique<Engine>(config);
        if (!G().HasWindow()) GTEST_SKIP() << "no window on this video driver";
        AddScene("Test", 0);
        engine->Scenes().LoadSceneNow("Test");
        GameObject::Create("Camera")->AddComponent<Camera>()->orthographicSize = 5;
        texture = Texture::Solid(8, 8, Color::White());
        square = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
        square->sprite = Sprite::Create(texture, 8);
        engine->StepFrames(2);  // the first frames are drawn whatever happens
    }
    Graphics& G() { return engine->GetGraphics(); }
    // Steps one frame; true when it was drawn and presented.
    bool Drawn() {
        engine->Step(1.0 / 60);
        return G().Presented();
    }
    std::shared_ptr<Texture> texture;
    SpriteRenderer* square = nullptr;
};

TEST_F(WindowFrameSkipTest, AStillFrameIsNotDrawnAgainButEveryChangeIs) {
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(Drawn());

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The entries run in order on the same square and build on each other: "shown again" needs
    // "hidden" before it, and the pixel change has to come while the sprite still uses this
    // texture.
    const Change changes[] = {
        {"moved", [&] { square->transform().localPosition = {0.25f, 0, 0}; }},
        {"recoloured", [&] { square->color = Color::Rgb(255, 0, 0); }},
        {"pixels changed", [&] { texture->SetPixel(1, 1, 0xFF00FF00); }},
        {"hidden", [&] { square->gameObject()->SetActive(false); }},
        {"shown again", [&] { square->gameObject()->SetActive(true); }},
        {"another picture", [&] { square->sprite = Sprite::Create(Texture::Solid(8, 8, Color::White()), 8); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_TRUE(Drawn()) << c.name;
        // The second frame must be skipped, which shows that one drawing uses up the change and
        // leaves a settled picture for the next entry.
        EXPECT_FALSE(Drawn()) << c.name << ", a frame later";
    }
}

TEST_F(WindowFrameSkipTest, TheWindowIsRedrawnAtLeastOnceASecondAndPacedAtMostSixtyTimes) {
    int drawn = 0;
    // 120 steps of 1/60 s are two simulated seconds, so one redraw a second gives about two; the
    // bounds allow one either way.
    for (int i = 0; i < 120; ++i) drawn += Drawn();
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3);
    EXPECT_GE(G().FramePeriod(), 1.0 / 60 - 1e-9);
}

// A draining bar or ring (a level clock, a bomb's countdown) changes by a fraction of a pixel each
// frame; the screen is drawn again only when a pixel of the fill changes, yet the fill keeps up with
// its amount.
TEST_F(WindowFrameSkipTest, AFillDrainingByLessThanAPixelAFrameIsDrawnOnlyWhenAPixelChanges) {
    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    GameObject* bar = GameObject::CreateUI("Bar", canvas);
    bar->Rect()->sizeDelta = {static_cast<float>(G().ScreenSize().w) * 0.8f, 40};
    auto* barImage = bar->AddComponent<Image>();
    barImage->type = Image::Type::Filled;
    barImage->fillMethod = Image::FillMethod::Horizontal;
    square->fillMethod = SpriteFillMethod::Radial360;
    engine->StepFrames(2);

    struct Case {
        const char* name;
        std::function<void(float)> set;
    };
    const Case cases[] = {
        {"a UI bar", [&](float f) { barImage->fillAmount = f; }},
        {"a world ring", [&](float f) { square->fillAmount = f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 120 frames draining 0.1 % a frame: a few hundred pixels of bar or rim lose a pixel every
        // few frames, never on every frame.
        int drawn = 0;
        for (int i = 0; i < 120; ++i) {
            c.set(0.9f - 0.001f * static_cast<float>(i));
            drawn += Drawn();
        }
        EXPECT_GE(drawn, 10) << "the fill must follow its amount";
        EXPECT_LE(drawn, 80) << "frames with no pixel changed were drawn";
        c.set(0.5f);
        EXPECT_TRUE(Drawn());
        EXPECT_FALSE(Drawn());
    }
}

}  // namespace
}  // namespace pf::testing
