// Draws the play scene headless at the moments that show its gameplay features and saves them as PNG:
// the first tutorial, the clock overlay of level 3, a bomb counting down, a hammer strike, a board in
// the middle of a slide and the picture-swap flip wave.
//
//   feature_screenshots [output-folder=feature_shots] [seed=1]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "autoplay/auto_player.h"
#include "content/play_scene.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "gameplay/booster_change_picture.h"
#include "gameplay/hammer_controller.h"
#include "gameplay/tile_slider_effect.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tools/shot_run.h"

using namespace pf;

namespace {

constexpr double kFrame = 1.0 / 60.0;

bool StepUntil(Engine& engine, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.Step(kFrame);
    }
    return done();
}

bool StartLevel(Engine& engine, int level) {
    UserData::Load(false);
    UserData::current->userStatus.level = level;
    GamePlayState::Pause();
    if (!engine.Scenes().LoadSceneNow("GamePlayScene")) return false;
    engine.Step(kFrame);
    return true;
}

void Shoot(Engine& engine, const std::filesystem::path& folder, const std::string& name, int& failures) {
    engine.Step(kFrame);  // the frame to keep
    const std::string path = (folder / (name + ".png")).string();
    if (engine.GetGraphics().SaveScreenshot(path)) {
        std::printf("%s\n", path.c_str());
    } else {
        std::printf("%s: not written\n", path.c_str());
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const tools::ShotRun run(argc, argv, "feature_shots", "pairflow-shots");
    const std::filesystem::path& folder = run.folder;

    int failures = 0;
    {
        EngineConfig config;
        config.render = RenderMode::Software;
        Engine engine(config);
        engine.Scenes().Register("GamePlayScene", 2, BuildPlayScene);
        auto unlocked = [] { return !GamePlayLocker::IsLocked(); };

        // The first board: the hand points at the first pair, the other tiles greyed out.
        if (StartLevel(engine, 1)) {
            StepUntil(engine, [] { return false; }, 100);
            Shoot(engine, folder, "tutorial_level1", failures);
        }
        // Level 3: the clock lifted above the dimmed screen.
        if (StartLevel(engine, 3)) {
            StepUntil(engine, [] { return false; }, 75);
            Shoot(engine, folder, "tutorial_level3", failures);
        }
        // A bomb with part of its ring gone.
        if (StartLevel(engine, 5)) {
            StepUntil(engine, unlocked, 600);
            StepUntil(engine, [] { return false; }, 120);
            Shoot(engine, folder, "bomb", failures);
        }
        // The flip wave of the picture swap, half-way across the board.
        if (StartLevel(engine, 4)) {
            StepUntil(engine, unlocked, 600);
            if (auto* swap = engine.FindObjectOfType<BoosterChangePicture>()) swap->OnClick();
            StepUntil(engine, [] { return false; }, 14);
            Shoot(engine, folder, "flip_wave", failures);
        }

        AutoPlayer* driver = AutoPlayer::Ensure();
        // A hammer strike: the heads over their pair.
        if (StartLevel(engine, 7)) {
            if (StepUntil(engine, [] { return HammerController::animatingCount > 0; }, 60 * 120)) {
                driver->SetEnabled(false);
                StepUntil(engine, [] { return false; }, 24);
                Shoot(engine, folder, "hammer_strike", failures);
                StepUntil(engine, [] { return HammerController::animatingCount == 0; }, 120);
                StepUntil(engine, [] { return false; }, 6);
                Shoot(engine, folder, "hammer_blast", failures);
                driver->SetEnabled(true);
            } else {
                std::printf("hammer_strike: no strike seen\n");
                ++failures;
            }
        }
        // A level that slides to the right, caught while the tiles move.
        if (StartLevel(engine, 9)) {
            auto* slider = engine.FindObjectOfType<TileSliderEffect>();
            const int before = slider ? slider->sideIndex : 0;
            if (slider && StepUntil(engine, [&] { return slider->sideIndex != before; }, 60 * 120)) {
                driver->SetEnabled(false);
                StepUntil(engine, [] { return false; }, 12);
                Shoot(engine, folder, "slide", failures);
                driver->SetEnabled(true);
            } else {
                std::printf("slide: no slide seen\n");
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
