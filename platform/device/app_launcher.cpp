/*
 * Starts installed desktop applications by id. Launch finds the id's .desktop file in the XDG
 * application folders, splits its Exec line into arguments, spawns the program and records the pid
 * in `children`. Reap takes finished processes off that list, and runs at each Launch, each
 * Running call and on destruction. The launcher in use sits in one shared slot behind AppLauncher.
 */
#include "platform/device/app_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/service_slot.h"

// Declared outside the namespace so that it names the C library's variable.
extern char** environ;

namespace pf {
namespace fs = std::filesystem;
namespace {

ServiceSlot<IAppLauncher, DesktopAppLauncher>& Slot() {
    static ServiceSlot<IAppLauncher, DesktopAppLauncher> launcher;
    return launcher;
}

// An id names one file in a folder: no path separators, no parent steps, nothing hidden.
bool IsPlainId(const std::string& id) {
    // FindEntry builds a file name from the id: "org.app_1" passes, while "../x", ".x" and "-x"
    // are refused.
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.front() == '-') return false;
    for (unsigned char c : id)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

struct Entry {
    std::string type, exec, tryExec;
    bool hidden = false;
};

// Reads the keys of the "[Desktop Entry]" group; localized keys and other groups are skipped.
Entry ReadEntry(const fs::path& file) {
    Entry e;
    // A file that cannot be opened yields an entry with empty fields, which FindEntry rejects for
    // its missing type.
    std::ifstream in(file);
    std::string line;
    bool inMain = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Any other group header turns reading off, so the Exec of a "[Desktop Action ...]"
            // group cannot replace the main one.
            inMain = line == "[Desktop Entry]";
            continue;
        }
        if (!inMain) continue;
        // Only the first '=' splits, so "Exec=app --mode=x" keeps "app --mode=x" as its value.
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        if (key == "Type") e.type = value;
        else if (key == "Exec") e.exec = value;
        else if (key == "TryExec") e.tryExec = value;
        else if (key == "Hidden") e.hidden = value == "true";
    }
    return e;
}

// A name with a slash is tested as it stands; others are looked up in each non-empty PATH folder.
bool OnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

// The order sets the priority: the user's own folder comes first, so its entry wins in FindEntry
// over a system one with the same id.
std::vector<fs::path> DesktopAppLauncher::ApplicationDirs() {
    std::vector<fs::path> dirs;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome) dirs.push_back(fs::path(dataHome) / "applications");
    else if (home && *home) dirs.push_back(fs::path(home) / ".local/share/applications");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty()) dirs.push_back(fs::path(dir) / "applications");
    return dirs;
}

std::optional<fs::path> DesktopAppLauncher::FindEntry(const std::string& appId) {
    if (!IsPlainId(appId)) return std::nullopt;
    for (const fs::path& dir : ApplicationDirs()) {
        fs::path file = dir / (appId + ".desktop");
        // With an error code the test does not throw, and a missing file just moves the search to
        // the next folder.
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // The first entry of an id decides, even when it hides the app: that is how a user removes one.
        Entry e = ReadEntry(file);
        if (e.hidden || e.type != "Application" || e.exec.empty()) return std::nullopt;
        if (!e.tryExec.empty() && !OnPath(e.tryExec)) return std::nullopt;
        return file;
    }
    return std::nullopt;
}

// For example, `"my app" --n=%% %U` gives "my app" and "--n=%": the quotes keep the space, "%%"
// becomes one percent sign, and "%U" adds nothing and is dropped at the end.
std::vector<std::string> DesktopAppLauncher::SplitExec(const std::string& exec) {
    std::vector<std::string> args;
    std::string cur;
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            if (c == '"') {
                // A closing quote does not end the argument; only a blank outside quotes does, so
                // `a"b c"d` is the single argument "ab cd".
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() && std::strchr("\"`$\\", exec[i + 1])) {
                cur.push_back(exec[++i]);
            } else {
                cur.push_back(c);
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inArg) args.push_back(cur);
            cur.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            // Field codes stand for files, addresses and icons we never pass; "%%" is a percent sign.
            if (exec[++i] == '%') cur.push_back('%');
        } else {
            cur.push_back(c);
        }
    }
    // An unclosed quote voids the whole line, and Launch reports the empty result as unreadable.
    if (quoted) return {};
    if (inArg) args.push_back(cur);
    // A code that stood alone leaves an empty argument behind.
    std::erase_if(args, [](const std::string& a) { return a.empty(); });
    return args;
}

// Apps still running are neither stopped nor waited for.
DesktopAppLauncher::~DesktopAppLauncher() { Reap(); }

void DesktopAppLauncher::Reap() {
    std::erase_if(children, [](int pid) {
        int status = 0;
        // WNOHANG returns 0 at once for a running child, which stays listed. ECHILD means there is
        // no such child left to collect, so its pid is dropped too.
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

std::size_t DesktopAppLauncher::Running() {
    Reap();
    return children.size();
}

bool DesktopAppLauncher::Launch(const std::string& appId) {
    Reap();
    std::optional<fs::path> file = FindEntry(appId);
    if (!file) return false;
    std::vector<std::string> args = SplitExec(ReadEntry(*file).exec);
    if (args.empty()) {
        Log::Error("App " + appId + ": the Exec line of " + file->string() + " cannot be read");
        return false;
    }
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn call
    // returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so strerror gets `rc` and not errno.
    if (rc != 0) {
        Log::Error("App " + appId + " did not start: " + args[0] + " (" + std::strerror(rc) + ")");
        return false;
    }
    children.push_back(pid);
    // True says that the process was created, not that the app came up properly.
    return true;
}

void AppLauncher::Set(std::unique_ptr<IAppLauncher> launcher) { Slot().Set(std::move(launcher)); }

IAppLauncher& AppLauncher::Current() { return Slot().Get(); }

}  // namespace pf
