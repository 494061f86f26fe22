#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pf::e2e {

// A fresh folder for one run of the game, removed at the end with everything in it.
class RunDir {
  public:
    RunDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("pf-e2e-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~RunDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    RunDir(const RunDir&) = delete;
    RunDir& operator=(const RunDir&) = delete;

    // The folder as the game is given it: with a trailing separator, so that every file stays inside.
    std::string Arg() const { return (path / "").string(); }
    std::filesystem::path UserFile() const { return path / "userdata_pairflow.txt"; }
    std::filesystem::path PrefsFile() const { return path / "prefs.json"; }
    std::filesystem::path LogFile() const { return path / "pairflow.log"; }
    // Files in the folder whose names start with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        return found;
    }

    std::filesystem::path path;
};

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The integer after `"key":` in a JSON text, if present (enough for the flat members the tests read).
inline std::optional<long> JsonInt(const std::string& json, const std::string& key) {
    const std::string marker = "\"" + key + "\":";
    const auto at = json.find(marker);
    if (at == std::string::npos) return std::nullopt;
    try {
        return std::stol(json.substr(at + marker.size()));
    } catch (...) {
        return std::nullopt;
    }
}

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // standard output and error, interleaved
};

// Runs the game program with `args` (already quoted for the shell) and waits for it.
inline ProcessResult RunGame(const std::string& args) {
    ProcessResult result;
    // A run that hangs is stopped, and fails on its exit code, instead of hanging the suite.
    const std::string command = std::string("timeout -s KILL 60 '") + PF_GAME_BINARY + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace pf::e2e
