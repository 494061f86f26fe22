#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {

// The rules every file of the player's own records follows, in one place: the progress file and the
// statistics read, repair, set aside and save the same way, so a damaged file costs the player only
// the fields that did not read, and never the file itself.
class RecordFile {
public:
    // How a file's text read.
    struct Parsed {
        enum class Kind { Empty, Record, Damaged } kind = Kind::Empty;
        std::vector<std::string> repairs;  // Record: what did not read and took its default
        std::string error;                 // Damaged: why the text is no record at all
    };
    using Parser = std::function<Parsed(std::string_view text)>;

    // `logName` starts the log lines ("USER DATA"), `playerName` names the file in the one line the
    // player reads ("progress file"), `freshName` what starts over when it is lost ("a new game").
    RecordFile(std::string logName, std::string playerName, std::string freshName)
        : logName(std::move(logName)), playerName(std::move(playerName)), freshName(std::move(freshName)) {}

    // Reads `path` through the data folder's reader and hands its text to `parse`, which keeps the
    // record it makes. A missing file gives a fresh record (and an empty file when `createWhenMissing`).
    //  - text that is no record is renamed aside ("<name>.corrupt-<stamp>") and play starts fresh;
    //  - a record with fields that did not read keeps the others, and the file as it was is copied aside;
    //  - what is not a regular file (a folder, a pipe, a device, a dangling link), or too large a file,
    //    is left as it is, and this run's record is not saved over it.
    // Each case is logged as an error and leaves a notice for the player. Returns false when `parse`
    // was not given a text (missing or refused file).
    bool Load(const std::filesystem::path& path, const Parser& parse, bool createWhenMissing);
    // Writes `content` atomically, unless the last Load found a file it must not replace.
    bool Save(const std::filesystem::path& path, std::string_view content) const;

    bool SaveBlocked() const { return saveBlocked; }
    // One line for the player about a damaged file found by the last Load, given once.
    std::string TakeNotice();
    void Reset();

private:
    std::string logName, playerName, freshName;
    bool saveBlocked = false;
    std::string notice;
};

}  // namespace pf
