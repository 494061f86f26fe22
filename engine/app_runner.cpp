#include "engine/app_runner.h"

#include <optional>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/i18n.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/ui/text.h"

namespace fs = std::filesystem;

namespace pf {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
// A stall (a dragged window, a debugger) must not turn into one giant game step.
constexpr double kMaxFrame = 1.0 / 3.0;
constexpr double kHiddenFrame = 1.0 / 20.0;

bool SaveScreenshot(Graphics& graphics, const std::string& path) {
    // The drawing backends may not offer screenshots yet; ask only when they do.
    auto save = [](auto& g, const std::string& p) {
        if constexpr (requires { g.SaveScreenshot(p); })
            return static_cast<bool>(g.SaveScreenshot(p));
        else
            return false;
    };
    return save(graphics, path);
}

std::string SceneList(const SceneManager& scenes) {
    std::string list;
    for (int i = 0; i < 64; ++i) {
        std::string name = scenes.NameOf(i);
        if (name.empty()) continue;
        list += (list.empty() ? "" : ", ") + std::to_string(i) + " " + name;
    }
    return list.empty() ? "none" : list;
}

// The window's size, place and full-screen state, kept in the preferences from one run to the next.
constexpr const char* kWindowWidth = "window_width";
constexpr const char* kWindowHeight = "window_height";
constexpr const char* kWindowX = "window_x";
constexpr const char* kWindowY = "window_y";
constexpr const char* kWindowFullscreen = "window_fullscreen";
// Smaller than this the screens are no longer usable; a remembered size below it is not taken.
constexpr int kMinWindowSide = 240;

void RestoreWindow(EngineConfig& config) {
    const int w = PlayerPrefs::GetInt(kWindowWidth, 0), h = PlayerPrefs::GetInt(kWindowHeight, 0);
    if (w >= kMinWindowSide && h >= kMinWindowSide && w <= 16384 && h <= 16384) {
        config.width = w;
        config.height = h;
        config.keepWindowOnDisplay = true;
        if (PlayerPrefs::HasKey(kWindowX) && PlayerPrefs::HasKey(kWindowY)) {
            config.hasWindowPosition = true;
            config.windowX = PlayerPrefs::GetInt(kWindowX);
            config.windowY = PlayerPrefs::GetInt(kWindowY);
        }
    } else {
        // The first start: the phone's shape, as large as the screen allows.
        config.fitWindowToDisplay = true;
    }
    config.fullscreen = PlayerPrefs::GetInt(kWindowFullscreen, 0) == 1;
}

void RememberWindow(const Graphics& graphics) {
    Graphics::WindowGeometry g;
    if (!graphics.GetWindowGeometry(g)) return;
    PlayerPrefs::SetInt(kWindowWidth, g.w);
    PlayerPrefs::SetInt(kWindowHeight, g.h);
    PlayerPrefs::SetInt(kWindowX, g.x);
    PlayerPrefs::SetInt(kWindowY, g.y);
    PlayerPrefs::SetInt(kWindowFullscreen, g.fullscreen ? 1 : 0);
}

}  // namespace

int RunApp(const AppOptions& options, const std::function<void(SceneManager&)>& registerScenes,
           const fs::path& executableDir) {
    AppOptions::Get() = options;
    Log::SetVerbose(options.verbose);

    if (!options.dataDir.empty()) DataDir::Set(options.dataDir);
    // Before the log file is opened: a second instance must not even truncate the first one's log,
    // and a folder that cannot hold the player's progress must not cost them a whole session.
    if (std::string why; !DataDir::Open(&why)) {
        Log::Error(why);
        return 1;
    }
    const fs::path logFile = DataDir::File("pairflow.log");
    if (!Log::OpenFile(logFile.string())) Log::Warning("Cannot write the log file " + logFile.string());
    Log::Info(std::string("PairFlow ") + PF_VERSION + ", data in " + DataDir::Path().string());

    if (!options.assets.empty()) {
        std::error_code ec;
        if (!fs::is_directory(options.assets, ec)) {
            Log::Error("Asset folder " + options.assets + " does not exist");
            return 2;
        }
        Resources::SetRoot(options.assets);
    } else {
        Resources::SetRoot(Resources::DefaultRoot(executableDir));
    }
    Log::Info("Assets in " + Resources::Root().string());
    I18n::SetExecutableDir(executableDir);
    I18n::Use(PlayerPrefs::GetString(I18n::kLanguageKey, "system"));
    if (auto catalogue = I18n::Current() == "en" ? std::nullopt : I18n::CatalogueFile(I18n::Current()))
        Log::Info("Language " + I18n::Current() + ", catalogue " + catalogue->string());
    else
        Log::Info("Language " + I18n::Current());

    if (options.seed) Random::Seed(*options.seed);

    EngineConfig config;
    if (options.headless) {
        config.render = options.screenshot.empty() ? RenderMode::Null : RenderMode::Software;
        config.audio = false;
    } else {
        config.render = RenderMode::Window;
        config.audio = true;
        RestoreWindow(config);
    }

    int exitCode = 0;
    {
        Engine engine(config);
        if (!options.headless) {
            const char* driver = SDL_GetCurrentVideoDriver();
            const std::string name = driver ? driver : "";
            // Without a display SDL falls back to a driver whose window nobody sees; unless that was
            // asked for, running on would look like a hang: nothing shown, nothing to close.
            const bool invisible =
                (name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER");
            if (!engine.GetGraphics().HasWindow() || invisible) {
                Log::Error(
                    "No window could be opened (is there a display?); use --headless, or run under xvfb-run");
                return 1;
            }
            Log::Info("Window opened (video driver " + name + ")");
        }
        registerScenes(engine.Scenes());
        const std::string first = options.scene.empty() ? engine.Scenes().NameOf(0) : options.scene;
        if (first.empty() || !engine.Scenes().Has(first)) {
            Log::Error("No scene named '" + first + "'; the scenes are: " + SceneList(engine.Scenes()));
            return 2;
        }
        engine.Scenes().LoadSceneNow(first);

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        auto due = last;
        auto awake = last;
        int frame = 0;
        int drawn = 0;  // frames presented: a still screen presents none, so this tells what a screen costs
        while (!engine.QuitRequested()) {
            double dt = kHeadlessFrame;
            if (!options.headless) {
                // Frames start on a fixed beat (the display's rate, at most 60 a second). A frame that
                // was presented with vsync has already waited for the display; any other (no vsync,
                // or nothing changed so nothing was presented) waits here, so the loop never spins.
                // Some drivers claim vsync and do not wait: vsync counts only while the frame, from
                // the end of the last wait, really took most of a period.
                const Graphics& graphics = engine.GetGraphics();
                const auto period = std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(graphics.FramePeriod()));
                due += period;
                auto now = Clock::now();
                const bool displayWaited = graphics.PacedByDisplay() && now - awake >= period / 2;
                if (!displayWaited && now < due) {
                    std::this_thread::sleep_until(due);
                    now = Clock::now();
                }
                awake = now;
                // Late by more than a frame (a stall, or vsync slower than the beat): start the beat
                // again from now rather than rushing frames to catch up.
                if (now - due > period) due = now;
                const double elapsed = std::chrono::duration<double>(now - last).count();
                last = now;
                // The first frame has no previous one to measure against.
                dt = frame == 0 ? kHeadlessFrame : std::min(elapsed, kMaxFrame);
            }
            engine.Step(dt);
            ++frame;
            drawn += engine.GetGraphics().Presented();
            // Minimised, the game stands still (engine.h) and nothing is seen: a few frames a second
            // keep the window events coming without spinning a core.
            if (!options.headless && engine.WindowHidden())
                std::this_thread::sleep_for(std::chrono::duration<double>(kHiddenFrame));
            if (options.frames > 0 && frame >= options.frames) break;
        }

        if (!options.screenshot.empty()) {
            if (SaveScreenshot(engine.GetGraphics(), options.screenshot)) {
                Log::Info("Screenshot saved to " + options.screenshot);
            } else {
                Log::Error("Screenshot " + options.screenshot + " could not be saved");
                exitCode = 1;
            }
        }
        // A frame limit ends the run the way closing the window does; Quit runs the quit events once.
        engine.Quit();
        RememberWindow(engine.GetGraphics());
        PlayerPrefs::Save();
        Log::Info("Quit after " + std::to_string(frame) + " frames, " + std::to_string(drawn) + " drawn");
        if (const Text::Smallest& small = Text::SmallestDrawn(); small.pixels > 0)
            Log::Info("Smallest text drawn: " + std::to_string(int(small.pixels)) + " px (" + small.name + ": \"" +
                      small.text.substr(0, 40) + "\")");
    }
    Log::CloseFile();
    return exitCode;
}

}  // namespace pf
