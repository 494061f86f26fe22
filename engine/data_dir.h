#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pf {

// The folder that holds everything the game writes: the preference store, the player's progress, the log.
// By default $XDG_DATA_HOME/pairflow, else ~/.local/share/pairflow; --data-dir (or a test) overrides it.
// The folder is created on first use.
class DataDir {
  public:
    // Far above any file the game writes (a few kilobytes), far below what would hurt to read.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr const char* kLockFileName = "pairflow.lock";

    // The folder, created when missing. A folder that cannot be created is logged once per attempt and
    // still returned, so writers report their own failure instead of writing somewhere else.
    static const std::filesystem::path& Path();
    // Overrides the folder; an empty path goes back to the default.
    static void Set(const std::filesystem::path& dir);
    static bool IsOverridden();
    static std::filesystem::path Default();
    // A file inside the folder.
    static std::filesystem::path File(const std::string& name) { return Path() / name; }

    // The start of a run: checks that the folder can be used (it is a folder, it is writable, its path
    // leaves room for the file names) and takes an exclusive lock on its lock file for the rest of the
    // process, so that two instances never write the same files. False, with one line for the player in
    // `message`, when the folder is unusable or another instance holds it; nothing in it is changed then.
    static bool Open(std::string* message);
    // Gives the lock back (tests; the process's end does it otherwise).
    static void Close();

    struct ReadResult {
        enum class Status { Ok, Missing, Refused } status = Status::Missing;
        std::string text;   // Ok
        std::string error;  // Refused: what the path is instead of a readable file
    };
    // Reads a whole file, following symbolic links, but only a regular file of at most `maxBytes`:
    // a named pipe would block the start for ever and a device never ends. Missing when nothing is
    // there; Refused (with a reason naming the path) for a dangling link, a folder, a pipe, a device,
    // a file too large, or a read error. Nothing is created or changed.
    static ReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);

    // Replaces `path` with `content` so that a crash at any moment leaves the old file or the new one,
    // never a mix: writes a temporary file of a name no other save uses, flushes it to storage, renames
    // it over the file. A symbolic link is written through: its target is replaced, the temporary file
    // lies beside the target, and the link stays. A dangling link, or a target that is not a regular
    // file, is refused. On failure the old file is untouched, the temporary one removed, and `error`
    // says why.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view content,
                                std::string* error = nullptr);
    // Removes temporary files of `path` (beside its target when it is a link) left by a run that was
    // killed in the middle of a save. Only called while this process holds the data folder.
    static void RemoveStaleTemps(const std::filesystem::path& path);
    // Moves a damaged file aside under a name no earlier one uses ("<name>.corrupt-<stamp>[-n]").
    // With `copy` the original stays in place. Returns the new path, empty on failure.
    static std::filesystem::path SetAside(const std::filesystem::path& file, bool copy = false);
};

// The engine's name for the data folder, as game code asks for it. The text ends with a separator, so
// that a file name appended to it names a file inside the folder.
struct Application {
    static std::string PersistentDataPath() {
        std::string dir = DataDir::Path().string();
        if (dir.empty() || dir.back() != '/') dir += '/';
        return dir;
    }
};

}  // namespace pf
