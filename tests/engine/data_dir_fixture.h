#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/data_dir.h"
#include "engine/prefs.h"

namespace pf::testing {

// Points the data folder at a fresh temporary folder for one test and removes it afterwards.
// The preference store forgets its values on both ends so tests never see each other's.
class TempDataDir {
  public:
    TempDataDir() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() /
               ("pf-engine-" + std::to_string(rd()) + std::to_string(rd()));
        path = root / "data";
        DataDir::Set(path);
        PlayerPrefs::Unload();
    }
    ~TempDataDir() {
        PlayerPrefs::Unload();
        DataDir::Set({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    std::filesystem::path root;  // parent of the data folder, for files that must live outside it
    std::filesystem::path path;
};

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Files in `dir` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
    return out;
}

}  // namespace pf::testing
