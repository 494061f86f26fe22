#include "engine/data_dir.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace pf {
namespace {

struct DirState {
    fs::path overridden;
    fs::path resolved;
    bool ready = false;
    bool reported = false;  // a folder that cannot be made is logged once, not on every use
    int lockFd = -1;
};

DirState& State() {
    static DirState s;
    return s;
}

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// What a path is when it is not a regular file, for messages.
std::string KindOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

std::string Errno() { return std::strerror(errno); }

// Where a write to `path` lands: the final target of a chain of links. Empty with `error` set for a
// dangling link or one that cannot be followed.
fs::path WriteTarget(const fs::path& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        const int why = errno;
        std::error_code ec;
        const fs::path to = fs::read_symlink(path, ec);
        error = path.string() + " is a link to " + (ec ? std::string("?") : to.string()) +
                (why == ENOENT ? ", which does not exist"
                               : std::string(", which cannot be followed: ") + std::strerror(why));
        return {};
    }
    fs::path target = real;
    std::free(real);
    return target;
}

// The name of a temporary file of ours: "<name>.tmp-<pid>-<n>", or the fixed "<name>.tmp" of older
// versions.
bool IsTempOf(const std::string& candidate, const std::string& name) {
    if (!candidate.starts_with(name + ".tmp")) return false;
    static const std::regex suffix(R"(^(-[0-9]+-[0-9]+)?$)");
    return std::regex_match(candidate.substr(name.size() + 4), suffix);
}

// Durability of a rename needs the directory entry on disk as well.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path DataDir::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "pairflow";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/pairflow";
    return fs::current_path() / "pairflow-data";
}

void DataDir::Set(const fs::path& dir) {
    auto& s = State();
    s.overridden = dir;
    s.ready = false;
    s.reported = false;
}

bool DataDir::IsOverridden() {
    return !State().overridden.empty();
}

const fs::path& DataDir::Path() {
    auto& s = State();
    if (!s.ready) {
        s.resolved = s.overridden.empty() ? Default() : s.overridden;
        std::error_code ec;
        fs::create_directories(s.resolved, ec);
        if (ec || !fs::is_directory(s.resolved, ec)) {
            if (!s.reported)
                Log::Error("Cannot create the data folder " + s.resolved.string() + ": " +
                           (ec ? ec.message() : std::string("not a folder")));
            s.reported = true;
        } else {
            s.ready = true;
        }
    }
    return s.resolved;
}

bool DataDir::WriteAtomically(const fs::path& path, std::string_view content, std::string* error) {
    std::string why;
    const fs::path target = WriteTarget(path, why);
    if (target.empty()) {
        if (error) *error = why;
        return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error) *error = target.string() + " is " + KindOf(st) + ", not written over";
        return false;
    }
    // A name of its own for every save, so that two writers (or a save and a stale leftover) never
    // share a temporary file.
    static unsigned long counter = 0;
    const fs::path temp =
        target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    auto fail = [&](const std::string& what, bool remove) {
        if (error) *error = what + ": " + Errno();
        if (remove) ::unlink(temp.c_str());
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string(), false);
    const char* p = content.data();
    std::size_t left = content.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    const int saved = errno;
    // close can report a delayed write error; a failed close means the text may not be on disk.
    if (::close(fd) != 0 && ok) return fail("cannot close " + temp.string(), true);
    if (!ok) {
        errno = saved;
        return fail("cannot write " + temp.string(), true);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot replace " + target.string(), true);
    SyncDirectory(target.parent_path());
    return true;
}

void DataDir::RemoveStaleTemps(const fs::path& path) {
    std::string why;
    fs::path target = WriteTarget(path, why);
    if (target.empty()) return;
    const std::string name = target.filename().string();
    std::error_code ec;
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string candidate = entry.path().filename().string();
        if (!IsTempOf(candidate, name)) continue;
        std::error_code rec;
        if (entry.is_regular_file(rec) && fs::remove(entry.path(), rec))
            Log::Info("Removed " + entry.path().string() + ", left by an earlier run stopped while saving");
    }
}

DataDir::ReadResult DataDir::ReadFile(const fs::path& path, std::size_t maxBytes) {
    ReadResult r;
    auto refuse = [&](const std::string& why) {
        r.status = ReadResult::Status::Refused;
        r.error = path.string() + " " + why;
        return r;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return refuse("cannot be read: " + Errno());
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0) {
            std::error_code ec;
            return refuse("is a link to " + fs::read_symlink(path, ec).string() + ", which does not exist");
        }
        return r;  // Missing
    }
    // Decided before opening: opening some devices already does something.
    if (!S_ISREG(st.st_mode)) return refuse("is " + KindOf(st) + ", not a file the game wrote");
    // Non-blocking, so that a pipe put in place between the check and the open cannot hang the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse("cannot be opened: " + Errno());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return refuse("cannot be read: " + Errno());
    if (!S_ISREG(st.st_mode)) return refuse("is " + KindOf(st) + ", not a file the game wrote");
    auto tooLarge = [&](unsigned long long size) {
        return refuse("is too large (" + std::to_string(size) + " bytes, the limit is " +
                      std::to_string(maxBytes) + ")");
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(st.st_size);
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // The file may grow while it is read; one byte past the limit is enough to know.
        if (got == text.size()) {
            if (text.size() > maxBytes) return tooLarge(text.size());
            text.resize(std::min(maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse("cannot be read: " + Errno());
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    r.status = ReadResult::Status::Ok;
    r.text = std::move(text);
    return r;
}

bool DataDir::Open(std::string* message) {
    auto& s = State();
    const fs::path dir = s.overridden.empty() ? Default() : s.overridden;
    auto unusable = [&](const std::string& why) {
        // A path of thousands of characters would push the reason out of the one line the player reads.
        std::string shown = dir.string();
        if (shown.size() > 160) shown = shown.substr(0, 100) + "..." + shown.substr(shown.size() - 57);
        if (message) *message = "PairFlow cannot use the data folder " + shown + ": " + why;
        return false;
    };
    // Room for the longest name written there ("userdata_pairflow.txt.corrupt-<stamp>-<n>", a
    // temporary file) after the folder's own path.
    constexpr std::size_t kLongestName = 64;
    if (dir.string().size() + kLongestName >= PATH_MAX)
        return unusable("its path is too long (" + std::to_string(dir.string().size()) + " characters)");
    for (const auto& part : dir)
        if (part.string().size() > NAME_MAX) return unusable("a part of its path is longer than a name may be");
    std::error_code ec;
    fs::create_directories(dir, ec);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        return unusable(ec ? ec.message() : Errno());
    if (!S_ISDIR(st.st_mode)) return unusable("it is not a folder");
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return unusable("it is not writable (" + Errno() + ")");
    Close();
    const fs::path lock = dir / kLockFileName;
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A lock is taken on any open descriptor: a lock file left read-only (copied from a backup, made
    // by another user's run) still locks when opened for reading.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        struct stat lockStat {};
        if (::fstat(fd, &lockStat) != 0 || !S_ISREG(lockStat.st_mode)) {
            ::close(fd);
            return unusable(lock.string() + " is not a regular file");
        }
    }
    if (fd < 0) return unusable("cannot create " + lock.string() + " (" + Errno() + ")");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            if (message) *message = "PairFlow is already running with the data folder " + dir.string();
            return false;
        }
        errno = why;
        return unusable("cannot lock " + lock.string() + " (" + Errno() + ")");
    }
    s.lockFd = fd;
    // No other instance writes here now, so every temporary file of a save in the folder was left by a
    // run killed half-way (the preference store, the progress file, the remote values alike).
    static const std::regex ours(R"(^.+\.tmp-[0-9]+-[0-9]+$)");
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::error_code rec;
        if (std::regex_match(entry.path().filename().string(), ours) && entry.is_regular_file(rec) &&
            fs::remove(entry.path(), rec))
            Log::Info("Removed " + entry.path().string() + ", left by an earlier run stopped while saving");
    }
    return true;
}

void DataDir::Close() {
    auto& s = State();
    if (s.lockFd < 0) return;
    ::close(s.lockFd);  // closing the only descriptor releases the lock
    s.lockFd = -1;
}
fs::path DataDir::SetAside(const fs::path& file, bool copy) {
    const std::string base = file.string() + ".corrupt-" + Stamp();
    std::error_code ec;
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    if (copy) {
        fs::copy_file(file, aside, ec);
    } else {
        fs::rename(file, aside, ec);
    }
    return ec ? fs::path() : aside;
}

}  // namespace pf
