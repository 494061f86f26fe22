#pragma once
// What every picture-drawing tool does around its shots: the output folder and the seed from the command
// line (FOLDER [SEED]), a throwaway data folder of its own, the assets from PF_ASSETS or the source tree,
// and the game's state put back and the data folder removed at the end.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/boot_scene.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"

namespace pf::tools {

struct ShotRun {
    std::filesystem::path folder;
    std::filesystem::path data;
    uint32_t seed = 1;

    // `name` names the tool's data folder, so two tools running at once do not share one.
    ShotRun(int argc, char** argv, const char* defaultFolder, const std::string& name) {
        namespace fs = std::filesystem;
        folder = argc > 1 ? argv[1] : defaultFolder;
        seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1u;
        std::error_code ec;
        fs::create_directories(folder, ec);
        data = fs::temp_directory_path() / (name + "-" + std::to_string(seed));
        fs::remove_all(data, ec);
        fs::create_directories(data, ec);
        DataDir::Set(data / "");  // the player's file name is appended to this text as it is
        if (const char* assets = std::getenv("PF_ASSETS"))
            Resources::SetRoot(assets);
        else
            Resources::SetRoot(Resources::SourceRoot());
        Log::SetStderr(false);
        Random::Seed(seed);
    }
    ~ShotRun() {
        ResetBootState();
        UserData::Unload();
        PlayerPrefs::Unload();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    ShotRun(const ShotRun&) = delete;
    ShotRun& operator=(const ShotRun&) = delete;
};

}  // namespace pf::tools
