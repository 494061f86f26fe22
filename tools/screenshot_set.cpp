// Draws the game headless with the software renderer at the moments a player sees most and saves them as
// PNG: the boot's status line, the consent dialog, the cookie notice, the settings and the options
// menu, the home screen, the daily bonus, the first board with its tutorial, a board in the middle of a
// game (also with the keyboard cursor), the pause, theme, win, ask-continue and lose dialogs, and the
// sliding picture puzzle (choice, each difficulty at its start, the win). The real scenes are used; the self-playing driver and taps on named
// buttons bring them to each moment.
//
//   screenshot_set [output-folder=screenshots] [seed=1] [window=540x960 | table]
//
// "table" draws, instead of the set, home, a level in play, a dialog and the puzzle's choice at each
// size of a table of portrait and landscape windows ("<screen>_<w>x<h>.png"), and the same four after
// the window was resized while they were up ("resized_<screen>_<from>_to_<w>x<h>.png").
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "autoplay/auto_player.h"
#include "autoplay/puzzle_solutions.h"
#include "content/boot_scene.h"
#include "content/minigame_scene_picker.h"
#include "content/scene_registry.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/i18n.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "gameplay/feature_intro.h"
#include "gameplay/game_play_controller.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"
#include "shell/loader.h"
#include "shell/ui_cookie.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tools/shot_run.h"

using namespace pf;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Shooter {
  public:
    Shooter(Engine& engine, std::filesystem::path folder) : engine(engine), folder(std::move(folder)) {}

    void Step(int frames = 1) { engine.StepFrames(frames, kFrame); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool Tap(const std::string& name) {
        GameObject* g = engine.FindObject(name);
        if (!g) {
            std::printf("%s: not on screen\n", name.c_str());
            ++failures;
            return false;
        }
        Input::InjectTap(g);
        Step();
        return true;
    }
    static PopupBase* Current() {
        PopupSystem* popups = PopupSystem::Instance();
        return popups ? popups->GetCurrenPopup() : nullptr;
    }
    // Waits for a dialog of `type` to be the current one, then lets its opening animation finish.
    bool WaitForPopup(PopupType type, int maxFrames = 60 * 30) {
        if (!StepUntil([&] { return Current() && Current()->GetType() == type; }, maxFrames)) {
            std::printf("%s: did not open\n", ToString(type));
            ++failures;
            return false;
        }
        Step(60);
        return true;
    }
    void Shoot(const std::string& name) {
        Step();  // the frame to keep
        const std::string path = (folder / (name + ".png")).string();
        if (engine.GetGraphics().SaveScreenshot(path)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::printf("%s: not written\n", path.c_str());
            ++failures;
        }
    }
    // Opens the play scene with the player standing at `level`.
    bool Play(int level) {
        UserData::current->userStatus.level = level;
        GamePlayState::Pause();
        if (!engine.Scenes().LoadSceneNow("GamePlayScene")) {
            std::printf("GamePlayScene: did not load\n");
            ++failures;
            return false;
        }
        Step();
        return true;
    }
    bool Home() {
        if (!engine.Scenes().LoadSceneNow("GameStartScene")) {
            std::printf("GameStartScene: did not load\n");
            ++failures;
            return false;
        }
        Step(90);  // the name and coin labels fill in after the screen opens
        return true;
    }

    Engine& engine;
    std::filesystem::path folder;
    int failures = 0;
};

// The sizes every screen is checked at: small and common portrait windows, a tablet, and two
// landscape desktop windows.
constexpr Size2 kTableSizes[] = {{480, 640}, {540, 960}, {768, 1024}, {1280, 720}, {1920, 1080}};

std::string SizeName(Size2 size) { return std::to_string(size.w) + "x" + std::to_string(size.h); }

// Home, a level in play (59: small clusters on a large grid), the daily bonus over home, and the
// puzzle's choice, each shot under `prefix` + its name + `suffix`. `resize`, when given, runs after each
// screen is up and before it is shot (a live resize of the window).
void ShootFour(Shooter& s, const std::string& suffix, const std::function<void()>& resize,
               const std::string& prefix = "") {
    Engine& engine = s.engine;
    auto settle = [&] {
        if (resize) {
            resize();
            s.Step(10);
        }
    };
    if (s.Home()) {
        settle();
        s.Shoot(prefix + "home" + suffix);
        if (s.Tap("TabDailyBonus") && s.WaitForPopup(PopupType::DailyBonus)) {
            settle();
            s.Shoot(prefix + "popup" + suffix);
        }
    }
    if (s.Play(59)) {
        s.Step(120);  // the tiles fly in
        settle();
        s.Shoot(prefix + "play" + suffix);
    }
    if (engine.Scenes().LoadSceneNow("MinigameScene")) {
        s.Step(30);
        settle();
        s.Shoot(prefix + "minigame" + suffix);
    } else {
        std::printf("MinigameScene: did not load\n");
        ++s.failures;
    }
}

void ShootTable(Shooter& s) {
    Graphics& graphics = s.engine.GetGraphics();
    for (Size2 size : kTableSizes) {
        graphics.SetScreenSize(size.w, size.h);
        ShootFour(s, "_" + SizeName(size), {});
    }
    // Live resizes: each screen comes up in the phone shape and the window then turns landscape, and
    // the other way round.
    const Size2 portrait{540, 960}, landscape{1280, 720};
    for (auto [from, to] : {std::pair{portrait, landscape}, std::pair{landscape, portrait}}) {
        graphics.SetScreenSize(from.w, from.h);
        ShootFour(s, "_" + SizeName(from) + "_to_" + SizeName(to),
                  [&graphics, to] { graphics.SetScreenSize(to.w, to.h); },
                  "resized_");
        // The next screen comes up at the starting size again.
        graphics.SetScreenSize(from.w, from.h);
    }
}

void ShootSet(Shooter& s) {
    Engine& engine = s.engine;
    // The boot: its status line on the loading cover, then the consent dialog over the home screen on
    // a first launch; the cookie notice as it shows where no consent dialog is needed.
    if (engine.Scenes().LoadSceneNow("Boot")) {
        s.Step(3);
        s.Shoot("boot_status");
        if (s.StepUntil([&] { return engine.FindObject("AcceptAllButton") != nullptr; }, 60 * 10)) {
            s.Step(30);
            s.Shoot("consent_dialog");
            s.Tap("AcceptAllButton");
            s.Step(60);
            s.Shoot("home_after_consent");
        } else {
            std::printf("consent dialog: did not open\n");
            ++s.failures;
        }
        if (Loader* loader = Loader::Current())
            if (auto* notice = loader->menuCookie ? loader->menuCookie->GetComponent<UI_Cookie>() : nullptr) {
                notice->Init();
                s.Step(10);
                s.Shoot("cookie_notice");
                s.Tap("AcceptButton");
                s.Tap("ContinueButton");
                s.Step(2);
            }
        // The settings with the app's own entries, and the options menu above them.
        if (s.Tap("SettingButton") && s.WaitForPopup(PopupType::Setting)) {
            s.Tap("Btn_Privacy");
            s.Step(10);
            s.Shoot("settings_popup");
            if (s.Tap("Btn_Options")) {
                s.Step(30);
                s.Shoot("options_menu");
                s.Tap("Btn_CloseOptions");
            }
        }
    } else {
        std::printf("Boot: did not load\n");
        ++s.failures;
    }

    // Home, as a new player first sees it, and its daily bonus.
    if (s.Home()) {
        s.Shoot("home");
        if (s.Tap("TabDailyBonus") && s.WaitForPopup(PopupType::DailyBonus)) {
            s.Shoot("daily_bonus");
            // Claimed: the countdown to the next gift.
            if (s.Tap("ButtonReceive")) {
                s.Step(60 * 3);
                if (PopupSystem* popups = PopupSystem::Instance()) popups->CloseAllPopups();
                s.Step(60);
                if (s.Tap("TabDailyBonus") && s.WaitForPopup(PopupType::DailyBonus)) s.Shoot("daily_bonus_waiting");
            }
            if (PopupSystem* popups = PopupSystem::Instance()) popups->CloseAllPopups();
            s.Step(60);
        }
        if (s.Tap("SettingButton") && s.WaitForPopup(PopupType::Setting)) s.Shoot("settings_popup");
    }

    // The built-in first board: the hand points at the first pair.
    if (s.Play(1)) {
        s.Step(100);
        s.Shoot("play_tutorial");
    }

    AutoPlayer* driver = AutoPlayer::Ensure();
    driver->winsBeforeHome = 1000;  // stay in the play scene
    auto unlocked = [] { return !GamePlayLocker::IsLocked(); };

    // A level in the middle of a game: some pairs gone, then the pause dialog and the theme choice.
    if (s.Play(12)) {
        driver->SetEnabled(true);
        s.Step(60 * 4);
        driver->SetEnabled(false);
        s.StepUntil(unlocked, 600);
        s.Step(30);
        s.Shoot("play_midgame");
    // Played by keys: the cursor shows at the first arrow and moves at the next.
    for (int i = 0; i < 3; ++i) {
        Input::InjectKey(KeyCode::Right);
        s.Step(2);
    }
    s.Shoot("play_keyboard");
        if (s.Tap("PauseButton") && s.WaitForPopup(PopupType::GamePause)) {
            s.Shoot("pause_popup");
            if (s.Tap("Btn_Theme") && s.WaitForPopup(PopupType::Theme)) s.Shoot("theme_popup");
        }
    }

    // The first bomb level for a player who has seen no card: what a bomb does.
    FeatureIntro::showWithoutWindow = true;
    PlayerPrefs::SetInt(FeatureIntro::SeenKey(FeatureIntro::Feature::SwapPictures), 1);
    if (s.Play(5)) {
        s.Step(30);
        s.Shoot("feature_intro_bombs");
        if (auto* intro = engine.FindObjectOfType<FeatureIntro>()) intro->Dismiss();
        s.Step(90);
        s.Shoot("play_bomb");
    }
    FeatureIntro::showWithoutWindow = false;

    // A won level: the driver clears level 2 and the win dialog is caught before it answers.
    if (s.Play(2)) {
        driver->SetEnabled(true);
        driver->popupDelay = 1e9f;  // look, do not answer
        if (s.WaitForPopup(PopupType::GameWin, 60 * 180)) {
            s.Step(150);  // the stars, then the gold pig counts up
            s.Shoot("win_popup");
        }
        driver->SetEnabled(false);
        driver->popupDelay = 0.6f;
    }

    // A timed level whose clock runs out: the ask-continue dialog, then the loss when its own
    // countdown ends unanswered.
    if (s.Play(4)) {
        driver->SetEnabled(true);
        auto* controller = engine.FindObjectOfType<GamePlayController>();
        s.StepUntil([&] { return controller && GamePlayState::IsPlaying(); }, 60 * 30);
        driver->SetEnabled(false);
        if (controller) controller->remainingTime = 1.0f;
        if (s.WaitForPopup(PopupType::AskContinue)) {
            s.Shoot("ask_continue_popup");
            if (s.WaitForPopup(PopupType::GameLose, 60 * 30)) s.Shoot("lose_popup");
        }
    }

    // The sliding picture puzzle.
    auto minigame = [&] {
        if (engine.Scenes().LoadSceneNow("MinigameScene")) {
            s.Step(30);
            return true;
        }
        std::printf("MinigameScene: did not load\n");
        ++s.failures;
        return false;
    };
    if (minigame()) s.Shoot("minigame_choice");
    const char* choices[] = {"", "ChooseEasy", "ChooseNormal", "ChooseHard"};
    const char* names[] = {"", "minigame_easy", "minigame_normal", "minigame_hard"};
    // Each difficulty with another of the pictures.
    auto pickPicture = [&](int n) {
        if (auto* pictures = engine.FindObjectOfType<MinigamePictureChooser>()) pictures->Choose(n);
        s.Step();
        return true;
    };
    for (int level = 1; level <= 3; ++level)
        if (minigame() && pickPicture(level) && s.Tap(choices[level])) {
            s.Step(30);
            s.Shoot(names[level]);
        }
    if (minigame() && s.Tap("ChooseEasy") && s.Tap("StartButton")) {
        for (auto [r, c] : PuzzleSolutionFor(1))
            s.Tap("Cell " + std::to_string(r) + "," + std::to_string(c));
        s.Step(60);
        s.Shoot("minigame_win");
    }
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    const bool table = argc > 3 && std::string(argv[3]) == "table";
    if (argc > 3 && !table && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "screenshot_set: the window size is WIDTHxHEIGHT, e.g. 720x1280\n");
        return 2;
    }
    // In the language of the environment, as the game starts (LANG=de_DE.UTF-8 draws the German set).
    I18n::Use("system");
    const tools::ShotRun run(argc, argv, "screenshots", "pairflow-screenshot-set");
    Log::SetStderr(std::getenv("PF_VERBOSE") != nullptr);
    Log::SetVerbose(std::getenv("PF_VERBOSE") != nullptr);

    int failures = 0;
    {
        EngineConfig config;
        config.render = RenderMode::Software;
        config.width = width;
        config.height = height;
        Engine engine(config);
        RegisterGameScenes(engine.Scenes());
        Shooter s(engine, run.folder);
        UserData::Load(false);

        if (table)
            ShootTable(s);
        else
            ShootSet(s);
        failures = s.failures;
    }
    return failures == 0 ? 0 : 1;
}
