/*
 * Pushes raw events into SDL's queue and checks which app and pointer callbacks, input states and
 * engine flags come out. The fixture replaces the base engine with one that has a real window,
 * then puts one image in the middle whose probe writes each callback to the shared recorder. A
 * test queues events, calls Step to let the engine take them in, and compares the recorder
 * afterwards, so the order of the pushes matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/pointer_handler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "testing/engine_fixture.h"

namespace pf::testing {
namespace {

class AppProbe : public Component, public IPointerHandler {
public:
    explicit AppProbe(CallRecorder* r) : rec(r) {}
    void OnApplicationPause(bool p) override { rec->Add(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { rec->Add(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { rec->Add("Quit"); }
    void OnPointerClick() override { rec->Add("Click"); }
    CallRecorder* rec;
};

// A real window on SDL's dummy video driver; events pushed into SDL's queue as a desktop would send them.
class InputWindowEventsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The old engine goes before the new one is built; a plain assignment would construct the
        // second while the first still lived. The new engine needs its own scene before objects
        // can be made in it.
        engine.reset();
        EngineConfig config;
        config.render = RenderMode::Window;
        engine = std::make_unique<Engine>(config);
        AddScene("Test", 0);
        engine->Scenes().LoadSceneNow("Test");
        // Skipping in SetUp also keeps the test body from running, so no test sees the fixture
        // half built.
        if (!engine->GetGraphics().HasWindow()) GTEST_SKIP() << "no window on this video driver";
        GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        GameObject* button = GameObject::CreateUI("Button", canvas);
        button->AddComponent<Image>();
        button->AddComponent<AppProbe>(&rec);
        Step();
    }
    static void Window(Uint8 event) {
        // Zeroed first, so fields not set here hold no garbage. SDL_PushEvent copies the event,
        // which is why a local will do.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        // SDL gives finger positions as fractions of the window, not pixels as in Mouse: (0.5,
        // 0.5) is the pixel (270, 480).
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    CallRecorder rec;
};

TEST_F(InputWindowEventsTest, WindowEventsBecomeAppEvents) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_RESTORED);  // e.g. leaving maximised: no second resume
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Blur", "Pause", "Resume", "Focus"}));
    // A minimised window pauses the app until it is restored.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Step();
    EXPECT_TRUE(engine->AppPaused());
    // Step must go on reading the queue while the app is paused, or the restore would never be
    // noticed.
    Window(SDL_WINDOWEVENT_RESTORED);
    Step();
    EXPECT_FALSE(engine->AppPaused());
    rec.Clear();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Step();
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Quit"}));
}

TEST_F(InputWindowEventsTest, MouseAndFingerPressesAreTaps) {
    // The 100 x 100 unit button sits in the middle of the 540 x 960 window (no scaler: 1 px per unit).
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    // The button covers x 220 to 320 and y 430 to 530, so a release ten pixels away still counts
    // as a click.
    Mouse(SDL_MOUSEBUTTONUP, 280, 470);
    Step();
    EXPECT_EQ(rec.Count("Click"), 1u);
    // Down and up go into separate frames here, so the touch can be observed while the finger
    // still rests.
    Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Finger(SDL_FINGERUP, 0.5f, 0.5f);
    Step();
    EXPECT_EQ(rec.Count("Click"), 2u);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Mouse(SDL_MOUSEBUTTONUP, 20, 20);  // released off the button
    Step();
    EXPECT_EQ(rec.Count("Click"), 2u);
}

}  // namespace
}  // namespace pf::testing
