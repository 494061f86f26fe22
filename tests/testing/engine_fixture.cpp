/*
 * Gives each test the same start: the statics and the random seed are reset before a new engine
 * loads its empty scene.
 */
#include "engine_fixture.h"

#include <algorithm>

#include "engine/i18n.h"
#include "engine/random.h"
#include "engine/time.h"

namespace pf::testing {

void EngineFixture::SetUp() {
    Log::SetStderr(false);
    ResetProgramStatics();
    I18n::Reset();
    Random::Seed(kSeed);
    engine = std::make_unique<Engine>(EngineConfig{});
    AddScene("Test", 0);
    engine->Scenes().LoadSceneNow("Test");
}

// The engine goes first, so whatever its destruction runs still finds the program's statics as the
// test left them.
void EngineFixture::TearDown() {
    engine.reset();
    ResetProgramStatics();
    Time::SetTimeScale(1);
    Log::SetStderr(true);
}

void EngineFixture::AddScene(const std::string& name, int index, SceneBuilder build) {
    engine->Scenes().Register(name, index, std::move(build));
}

std::size_t CallRecorder::Count(const std::string& line) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), line));
}

}  // namespace pf::testing
