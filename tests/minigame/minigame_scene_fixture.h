#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/minigame_scene.h"
#include "content/minigame_scene_picker.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/text.h"
#include "minigame/minigame_manager.h"
#include "minigame/time_countdown.h"

namespace pf::testing {

// The real "MinigameScene" loaded in a headless engine, played through injected taps at 60 frames a
// second. A stand-in home scene takes the back buttons.
class MinigameSceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { Open(RenderMode::Null); }
    void TearDown() override {
        engine.reset();
        Time::SetTimeScale(1);
        Log::SetStderr(true);
    }

    void Open(RenderMode mode) {
        engine.reset();
        Log::SetStderr(false);
        Random::Seed(12345);
        EngineConfig config;
        config.render = mode;
        engine = std::make_unique<Engine>(config);
        engine->Scenes().Register("GameStartScene", 1, [](Scene&) { GameObject::Create("HomeStandIn"); });
        engine->Scenes().Register("MinigameScene", 3, BuildMinigameScene);
        engine->Scenes().LoadSceneNow("MinigameScene");
        Step();
    }

    void Step(int frames = 1) { engine->StepFrames(frames, kFrame); }

    // An active object of the scene by name (fails the test when missing).
    GameObject* Find(const std::string& name) const {
        GameObject* g = engine->FindObject(name);
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
    bool Shown(const std::string& name) const { return engine->FindObject(name) != nullptr; }

    // A tap where a finger would put it, handled in the next frame.
    void Tap(const std::string& name) {
        if (GameObject* g = Find(name)) Input::InjectTap(g);
        Step();
    }
    void TapCell(int r, int c) { Tap(CellName(r, c)); }
    static std::string CellName(int r, int c) {
        return "Cell " + std::to_string(r) + "," + std::to_string(c);
    }

    void Choose(int level) {
        static const char* const names[] = {"", "ChooseEasy", "ChooseNormal", "ChooseHard"};
        Tap(names[level]);
        Step();  // the manager sets the puzzle up before its first frame
    }

    MinigameManager* Manager() const { return engine->FindObjectOfType<MinigameManager>(true); }
    MinigameDifficultyPicker* Picker() const {
        return engine->FindObjectOfType<MinigameDifficultyPicker>(true);
    }
    TimeCountdown* Timer() const { return engine->FindObjectOfType<TimeCountdown>(true); }
    std::string ClockText() const {
        Text* t = Timer() ? Timer()->countDownText.Get() : nullptr;
        return t ? t->text : "<no label>";
    }

    // Which piece (by its index in the board's list) sits on cell (r, c) of the manager's arrangement.
    int PieceAt(int r, int c) const {
        const MinigameDifficultyPicker::Board* board = Picker()->ChosenBoard();
        GameObject* g = Manager()->imageOfPictureMatrix[r][c].Get();
        for (std::size_t k = 0; k < board->pieces.size(); ++k)
            if (board->pieces[k].Get() == g) return static_cast<int>(k);
        return -1;
    }

    std::unique_ptr<Engine> engine;
    LogCapture log;
};

}  // namespace pf::testing
