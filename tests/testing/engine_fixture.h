#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace pf::testing {

// Puts the statics of the program under test back to their initial values: the game's in the programs
// that link the game, nothing in the engine's own. Each test program links exactly one definition.
void ResetProgramStatics();

// A headless engine (null renderer, no sound) with one empty scene loaded, the shared random generator
// seeded, the program's statics reset before and after each test, and frames stepped at a fixed 1/60 s.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr uint32_t kSeed = 12345;

    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1) { engine->StepFrames(frames, kFrame); }
    Engine& GetEngine() { return *engine; }
    // Registers a scene; `build` runs on every load of it.
    void AddScene(const std::string& name, int index, SceneBuilder build = {});

    std::unique_ptr<Engine> engine;
    LogCapture log;
};

// Records the calls it receives, in order, as "<name>.<Call>" lines in a shared list.
class CallRecorder {
public:
    std::vector<std::string> calls;
    void Add(const std::string& line) { calls.push_back(line); }
    void Clear() { calls.clear(); }
    std::size_t Count(const std::string& line) const;
};

}  // namespace pf::testing
