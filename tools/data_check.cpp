// Checks a data folder the way the game reads it, for scripts (tools/kill_test.sh):
//
//   data_check DIR                  exit 0 when the progress file and prefs.json are each absent,
//                                   empty (a progress file created at a first start) or complete and
//                                   valid, and every other .json file of the folder is whole JSON;
//                                   otherwise says which is damaged and exits 1
//   data_check --write-prefs N DIR  rewrites prefs.json N times through the game's preference store
//                                   (each time one counter more), to be killed half-way
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;

bool CheckUserData(const fs::path& file) {
    const auto read = pf::DataDir::ReadFile(file);
    if (read.status == pf::DataDir::ReadResult::Status::Missing) return true;
    if (read.status == pf::DataDir::ReadResult::Status::Refused) {
        std::printf("progress file: %s\n", read.error.c_str());
        return false;
    }
    const auto parsed = pf::UserData::FromJson(read.text);
    if (parsed.kind == pf::UserData::ParseResult::Kind::Damaged) {
        std::printf("progress file %s: %s\n", file.c_str(), parsed.error.c_str());
        return false;
    }
    if (!parsed.repairs.empty()) {
        std::printf("progress file %s: %s\n", file.c_str(), parsed.repairs.front().c_str());
        return false;
    }
    return true;
}

bool CheckPrefs(const fs::path& file) {
    const auto read = pf::DataDir::ReadFile(file);
    if (read.status == pf::DataDir::ReadResult::Status::Missing) return true;
    if (read.status == pf::DataDir::ReadResult::Status::Refused) {
        std::printf("prefs: %s\n", read.error.c_str());
        return false;
    }
    const auto parsed = pf::PrefsText::Parse(read.text);
    if (!parsed.isObject || !parsed.badKeys.empty()) {
        std::printf("prefs %s: %s\n", file.c_str(), parsed.isObject ? "values of no known type" : parsed.error.c_str());
        return false;
    }
    return true;
}

// The other files the game keeps there (consent, remote values, ...) are written the same way.
bool CheckOtherJson(const fs::path& dir) {
    bool ok = true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".json" || p.filename() == pf::PlayerPrefs::kFileName) continue;
        const auto read = pf::DataDir::ReadFile(p);
        if (read.status != pf::DataDir::ReadResult::Status::Ok || !nlohmann::json::accept(read.text)) {
            std::printf("%s is not whole JSON\n", p.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    pf::Log::SetStderr(false);
    if (argc == 4 && std::string(argv[1]) == "--write-prefs") {
        const int times = std::stoi(argv[2]);
        pf::DataDir::Set(argv[3]);
        // A few hundred entries, so that each write takes long enough to be caught half-way.
        for (int i = 0; i < 400; ++i)
            if (!pf::PlayerPrefs::HasKey("filler" + std::to_string(i)))
                pf::PlayerPrefs::SetString("filler" + std::to_string(i), std::string(200, 'x'));
        for (int i = 0; i < times; ++i) {
            pf::PlayerPrefs::SetInt("counter", pf::PlayerPrefs::GetInt("counter", 0) + 1);
            if (!pf::PlayerPrefs::Save()) return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: data_check DIR | data_check --write-prefs N DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const bool ok = CheckUserData(dir / pf::UserData::fileName) & CheckPrefs(dir / pf::PlayerPrefs::kFileName) &
                    CheckOtherJson(dir);
    return ok ? 0 : 1;
}
