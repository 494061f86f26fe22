/*
 * Reads and writes one of the player's files while making sure that unreadable content is not lost
 * to a later save. Load sorts what it finds into missing, refused, repaired, damaged or good, and
 * keeps the old file aside where something did not read. When the file can't be read or kept
 * aside, it sets saveBlocked, and Save then refuses to write until another Load or a Reset clears
 * the flag. The text meant for the player waits in notice until TakeNotice collects it.
 */
#include "data/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <utility>

#include "engine/data_dir.h"
#include "engine/log.h"

namespace pf {

namespace fs = std::filesystem;

bool RecordFile::Load(const fs::path& path, const Parser& parse, bool createWhenMissing) {
    saveBlocked = false;
    notice.clear();
    DataDir::ReadResult read = DataDir::ReadFile(path);
    // A missing file is an ordinary first run: nothing is logged, no notice is left and saving
    // stays open.
    if (read.status == DataDir::ReadResult::Status::Missing) {
        if (createWhenMissing) {
            std::error_code ec;
            // With the error_code overload a folder that can't be made does not throw; the open
            // below then simply fails.
            if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
            // Created, never truncated: O_EXCL fails harmlessly if something appeared meanwhile.
            if (int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); fd >= 0) ::close(fd);
        }
        return false;
    }
    if (read.status == DataDir::ReadResult::Status::Refused) {
        saveBlocked = true;
        Log::Error(logName + " FILE UNREADABLE: " + read.error +
                   "; it is left as it is, and this run plays from a fresh record that will not be saved");
        notice = "Your " + playerName + " cannot be read (see the log); this session will not be saved.";
        return false;
    }
    DataDir::RemoveStaleTemps(path);
    Parsed parsed = parse(read.text);
    // An Empty text, or a Record without repairs, matches neither branch and leaves no log line or
    // notice.
    if (parsed.kind == Parsed::Kind::Record && !parsed.repairs.empty()) {
        std::string what;
        for (const std::string& r : parsed.repairs) what += (what.empty() ? "" : "; ") + r;
        // The fields that did not read are gone from the next save: keep the file as it was.
        fs::path copy = DataDir::SetAside(path, /*copy=*/true);
        // Without a copy, the file on disk is the last place the unread fields exist, so saving
        // over it is blocked.
        if (copy.empty()) saveBlocked = true;
        Log::Error(logName + " FILE REPAIRED (" + what + "): " +
                   (copy.empty() ? path.string() + " could not be copied aside, so it will not be saved over"
                                 : "the file as it was is kept as " + copy.string()));
        notice = "Your " + playerName + " was damaged: all that could be read was kept, the old file saved aside.";
    } else if (parsed.kind == Parsed::Kind::Damaged) {
        // Nothing in this text could be used, so the file is moved rather than copied, which frees
        // the path for the fresh record.
        fs::path aside = DataDir::SetAside(path);
        if (aside.empty()) {
            saveBlocked = true;
            Log::Error(logName + " FILE DAMAGED (" + parsed.error + "): " + path.string() +
                       " could not be moved aside; playing from a fresh record that will not be saved");
        } else {
            Log::Error(logName + " FILE DAMAGED (" + parsed.error + "): kept as " + aside.string() +
                       "; starting from a fresh record");
        }
        notice = "Your " + playerName + " could not be read: it was set aside and " + freshName + " started.";
    }
    return true;
}

// Being const, this can't lift the block, and a failed write does not set it, so a later call may
// try again.
bool RecordFile::Save(const fs::path& path, std::string_view content) const {
    if (saveBlocked) {
        Log::Error(logName + " NOT SAVED: the file on disk could not be read or kept aside");
        return false;
    }
    std::string error;
    if (!DataDir::WriteAtomically(path, content, &error)) {
        Log::Error(logName + " SAVE FAILED: " + error);
        return false;
    }
    return true;
}

// The exchange empties notice, so a second call returns an empty string until a Load leaves a new
// one.
std::string RecordFile::TakeNotice() { return std::exchange(notice, std::string()); }

void RecordFile::Reset() {
    saveBlocked = false;
    notice.clear();
}

}  // namespace pf
