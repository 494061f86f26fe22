#pragma once
#include <filesystem>
#include <functional>

#include "engine/app_options.h"

namespace pf {

class SceneManager;

// Runs the game the way the command line asks: sets up the data folder, the log file and the asset
// root, creates the engine (a window with sound, or headless), registers the scenes, opens the first one
// and runs frames until the player closes the window or the frame count is reached. Either way the
// quit is the same: OnApplicationQuit everywhere, the preferences flushed, then the scene torn down.
// Returns the process exit code.
int RunApp(const AppOptions& options, const std::function<void(SceneManager&)>& registerScenes,
           const std::filesystem::path& executableDir);

}  // namespace pf
