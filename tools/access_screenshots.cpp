// Draws the options that make the game easier to see, read and follow, headless, at a phone, a
// landscape desktop window, the small window of an 800 x 600 screen and the smallest window the game
// allows: the options menu, a level in the colour-safe pack, the corner marks on the usual pictures,
// and a match with reduced motion (the stars fade on their cells while the path line stays). Prints each shot with the smallest text it
// drew; exits 1 when a shot is missing or any text was drawn below the readable floor.
//
//   access_screenshots [output-folder=access_shots] [seed=1]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "content/scene_registry.h"
#include "data/access_options.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/ui/text.h"
#include "shell/ui_menu.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_controller.h"
#include "tools/shot_run.h"

using namespace pf;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Shooter {
    Engine& engine;
    std::filesystem::path folder;
    int failures = 0;

    void Step(int frames = 1) { engine.StepFrames(frames, kFrame); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The smallest text of the frame about to be kept.
    float SmallestText() {
        uint64_t last = 0;
        auto texts = engine.FindObjectsOfType<Text>();
        for (Text* t : texts)
            if (t->LastDrawnFrame() != ~uint64_t(0)) last = std::max(last, t->LastDrawnFrame());
        float least = 0;
        for (Text* t : texts)
            if (t->LastDrawnFrame() == last && !t->text.empty() && (least == 0 || t->LastPixelSize() < least))
                least = t->LastPixelSize();
        return least;
    }
    void Shoot(const std::string& name) {
        Step();  // the frame to keep
        const std::string path = (folder / (name + ".png")).string();
        const float least = SmallestText();
        if (!engine.GetGraphics().SaveScreenshot(path)) {
            std::printf("%s: not written\n", path.c_str());
            ++failures;
            return;
        }
        std::printf("%s  smallest text %.0f px\n", path.c_str(), double(least));
        if (least > 0 && least < Text::kMinReadablePoints) ++failures;
    }
    bool Play(int level) {
        UserData::current->userStatus.level = level;
        GamePlayState::Pause();
        if (!engine.Scenes().LoadSceneNow("GamePlayScene")) {
            std::printf("GamePlayScene: did not load\n");
            ++failures;
            return false;
        }
        Step();
        return StepUntil([] { return !GamePlayLocker::IsLocked(); }, 60 * 10);
    }
};

void ShootSize(Shooter& s, Size2 size) {
    const std::string suffix = "_" + std::to_string(size.w) + "x" + std::to_string(size.h);
    s.engine.GetGraphics().SetScreenSize(size.w, size.h);
    auto set = [](bool safe, bool marks, bool calm) {
        AccessOptions::SetFlag(AccessOptions::kColourSafeTiles, safe);
        AccessOptions::SetFlag(AccessOptions::kTileMarks, marks);
        AccessOptions::SetFlag(AccessOptions::kReducedMotion, calm);
    };

    set(true, true, false);
    AccessOptions::SetVolume(AccessOptions::kMusicVolume, 60);
    if (s.engine.Scenes().LoadSceneNow("GameStartScene")) {
        s.Step(90);
        UI_Menu::Open("Options");
        s.Step(30);
        s.Shoot("options" + suffix);
        if (UI_Menu* m = UI_Menu::GetMenu("Options")) m->CloseMenu();
    }
    set(true, false, false);
    if (s.Play(12)) {
        s.Step(30);
        s.Shoot("clear_shapes" + suffix);
    }
    set(false, true, false);
    if (s.Play(12)) {
        s.Step(30);
        s.Shoot("tile_marks" + suffix);
    }
    set(true, true, true);
    if (s.Play(12)) {
        s.Step(30);
        GameBoard* board = GameBoard::Current();
        auto match = board ? board->CheckAnyMatch() : std::nullopt;
        if (!match || match->locations.size() < 2) {
            std::printf("reduced_motion%s: no pair to match\n", suffix.c_str());
            ++s.failures;
            return;
        }
        const GridPoint a = match->locations.front(), b = match->locations.back();
        Input::InjectTap(board->GetTile(a.x, a.y)->gameObject());
        s.Step();
        Input::InjectTap(board->GetTile(b.x, b.y)->gameObject());
        // Past the stars' start, while they fade on their cells along the path line.
        s.Step(14);
        s.Shoot("reduced_motion" + suffix);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const tools::ShotRun run(argc, argv, "access_shots", "pairflow-access-shots");

    int failures = 0;
    {
        EngineConfig config;
        config.render = RenderMode::Software;
        Engine engine(config);
        RegisterGameScenes(engine.Scenes());
        Shooter s{engine, run.folder};
        UserData::Load(false);
        UserData::current->userStatus.name = "Mia";
        for (Size2 size : {Size2{540, 960}, Size2{1280, 720}, Size2{320, 560}, Size2{320, 360}}) ShootSize(s, size);
        failures = s.failures;
    }
    return failures == 0 ? 0 : 1;
}
