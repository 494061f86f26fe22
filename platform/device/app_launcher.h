#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf {

// Starts another installed app, the desktop's counterpart of a phone's launch intent.
class IAppLauncher {
public:
    virtual ~IAppLauncher() = default;
    // True when the app was found and started.
    virtual bool Launch(const std::string& appId) = 0;
};

// The desktop launcher: the app is a desktop entry "<appId>.desktop" found under the XDG applications
// folders ($XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS/applications, first match wins).
// Its Exec line is split into an argument list by the desktop-entry quoting rules, field codes
// dropped, and the program started directly (posix_spawn), never through a shell. Children are reaped
// without blocking a frame.
class DesktopAppLauncher final : public IAppLauncher {
public:
    ~DesktopAppLauncher() override;
    bool Launch(const std::string& appId) override;
    std::size_t Running();

    // The folders searched, in order.
    static std::vector<std::filesystem::path> ApplicationDirs();
    // The entry's file, when an installed, launchable entry of that id exists.
    static std::optional<std::filesystem::path> FindEntry(const std::string& appId);
    // The argument list of an Exec value; empty when it is malformed (an unclosed quote).
    static std::vector<std::string> SplitExec(const std::string& exec);

private:
    void Reap();
    std::vector<int> children;
};

// Test double: records the ids asked for; `installed` says which ones start.
class RecordingAppLauncher final : public IAppLauncher {
public:
    bool Launch(const std::string& appId) override {
        asked.push_back(appId);
        for (auto& id : installed)
            if (id == appId) return true;
        return false;
    }
    std::vector<std::string> installed;
    std::vector<std::string> asked;
};

class AppLauncher {
public:
    static bool Launch(const std::string& appId) { return Current().Launch(appId); }
    // Null puts back the desktop launcher.
    static void Set(std::unique_ptr<IAppLauncher> launcher);
    static IAppLauncher& Current();
};

}  // namespace pf
