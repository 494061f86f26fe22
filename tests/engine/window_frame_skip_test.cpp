/*
 * Steps a windowed engine one frame at a time and asks the graphics object whether that frame was
 * presented, to check that an unchanged scene is skipped while a change is drawn. The fixture
 * replaces the base fixture's engine, builds a camera and one square, and spends two frames so
 * that a test starts from a settled picture. Tests go through Drawn(), which steps and reports in
 * one call, so asking also uses up a frame.
 */
#include <gtest/gtest.h>

#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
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

}  // namespace
}  // namespace pf::testing
