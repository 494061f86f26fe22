#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace pf {

// The folder that holds everything the game writes: the preference store, the player's progress, the log.
// By default $XDG_DATA_HOME/pairflow, else ~/.local/share/pairflow; --data-dir (or a test) overrides it.
// The folder is created on first use.
class DataDir {
  public:
    // The folder, created when missing. A folder that cannot be created is logged once per attempt and
    // still returned, so writers report their own failure instead of writing somewhere else.
    static const std::filesystem::path& Path();
    // Overrides the folder; an empty path goes back to the default.
    static void Set(const std::filesystem::path& dir);
    static bool IsOverridden();
    static std::filesystem::path Default();
    // A file inside the folder.
    static std::filesystem::path File(const std::string& name) { return Path() / name; }

    // Replaces `path` with `content` so that a crash at any moment leaves the old file or the new one,
    // never a mix: writes "<path>.tmp", flushes it to storage, renames it over `path`. On failure the
    // old file is untouched, the temporary one removed, and `error` says why.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view content,
                                std::string* error = nullptr);
    // Moves a damaged file aside under a name no earlier one uses ("<name>.corrupt-<stamp>[-n]").
    // With `copy` the original stays in place. Returns the new path, empty on failure.
    static std::filesystem::path SetAside(const std::filesystem::path& file, bool copy = false);
};

// The engine's name for the data folder, as game code asks for it.
struct Application {
    static std::string PersistentDataPath() { return DataDir::Path().string(); }
};

}  // namespace pf
