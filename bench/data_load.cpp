// Loading the data folder's files when they are far larger than the game ever writes them: a
// prefs.json of 80,000 keys (about 1 MB), and a progress file with as many unknown members. Both
// load in time that grows with the file's size, not with its square.
//
//   PrefsLoad/<keys>      PlayerPrefs reads the file and answers one lookup
//   UserDataLoad/<keys>   UserData::Load of a file with that many members besides its own
//   StatisticsLoad/<levels>  Statistics::Load of a record of that many levels played
//   StatisticsWin/<levels>   one level won and saved (what the game does at every win), on such a record
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/statistics.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("pf-bench-" + std::to_string(::getpid()));
    Folder() {
        fs::create_directories(path);
        DataDir::Set(path);
        Log::SetStderr(false);
    }
    ~Folder() {
        PlayerPrefs::Unload();
        UserData::Unload();
        DataDir::Set({});
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void PrefsLoad(benchmark::State& state) {
    Folder folder;
    const int keys = static_cast<int>(state.range(0));
    std::string text = "{\n";
    for (int i = 0; i < keys; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + (i + 1 < keys ? "," : "\n");
    text += "}\n";
    std::ofstream(folder.path / PlayerPrefs::kFileName, std::ios::binary) << text;
    const std::string probe = "k" + std::to_string(keys / 2);
    for (auto _ : state) {
        PlayerPrefs::Unload();
        benchmark::DoNotOptimize(PlayerPrefs::GetInt(probe, -1));
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(PrefsLoad)->Arg(1000)->Arg(80000)->Arg(240000)->Unit(benchmark::kMillisecond);

void UserDataLoad(benchmark::State& state) {
    Folder folder;
    const int keys = static_cast<int>(state.range(0));
    std::string text = R"({"userStatus":{"level":12,"coinCount":40})";
    for (int i = 0; i < keys; ++i) text += ",\"extra" + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    const fs::path file = folder.path / UserData::fileName;
    std::ofstream(file, std::ios::binary) << text;
    for (auto _ : state) {
        UserData::Unload();
        UserData::Load(false);
        benchmark::DoNotOptimize(UserData::current->userStatus.level);
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(UserDataLoad)->Arg(1000)->Arg(80000)->Unit(benchmark::kMillisecond);

// A record of `levels` levels, each tried and won, saved in the folder.
std::size_t WriteStatistics(int levels) {
    Statistics::Unload();
    Statistics& stats = Statistics::Current();
    for (int level = 1; level <= levels; ++level) {
        stats.RecordTry(level, "2026-12-01");
        stats.RecordWin(level, 30.f + static_cast<float>(level % 90), 1 + level % 3);
    }
    Statistics::Save();
    return stats.ToJson().size();
}

void StatisticsLoad(benchmark::State& state) {
    Folder folder;
    UserData::directory = (folder.path / "").string();
    const std::size_t bytes = WriteStatistics(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Statistics::Unload();
        Statistics::Load(false);
        benchmark::DoNotOptimize(Statistics::Current().levels.size());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    Statistics::Unload();
    UserData::directory.clear();
}
BENCHMARK(StatisticsLoad)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

void StatisticsWin(benchmark::State& state) {
    Folder folder;
    UserData::directory = (folder.path / "").string();
    const int levels = static_cast<int>(state.range(0));
    WriteStatistics(levels);
    int level = 1;
    for (auto _ : state) {
        Statistics::Current().RecordWin(level, 42.f, 3);
        benchmark::DoNotOptimize(Statistics::Save());
        level = level % levels + 1;
    }
    Statistics::Unload();
    UserData::directory.clear();
}
BENCHMARK(StatisticsWin)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pf
