// The partner service's store: a ping (partner id and counted view) and analytics batches, on the
// SQLite file and, when PF_BENCH_POSTGRES_URL (or the test command's PF_TEST_POSTGRES_URL) names a
// database, on PostgreSQL. Threads share one store, as a service's workers do.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "partner/partner_store.h"

namespace {

namespace fs = std::filesystem;
using pf::partner::PartnerStore;

// The static initializer runs once, even when several threads arrive together, so the whole
// process shares one tag. Two random draws keep its names apart from rows that an earlier run left
// in a lasting database.
std::string RunTag() {
    static const std::string tag = [] {
        std::random_device rd;
        return std::to_string(rd()) + std::to_string(rd());
    }();
    return tag;
}

// The first name that is set and not empty wins; an empty variable counts as unset, so the second
// is still tried.
const char* PostgresUrl() {
    for (const char* name : {"PF_BENCH_POSTGRES_URL", "PF_TEST_POSTGRES_URL"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return nullptr;
}

// One store of each kind for the whole run, opened on first use.
PartnerStore* Store(bool postgres) {
    // Held while a store is opened too, so benchmark threads that start together wait for the
    // first one and then share its store. The static array keeps ownership of the returned
    // pointer.
    static std::mutex mutex;
    // Made before the stores, so it goes after they closed their files.
    static struct Folder {
        fs::path path;
        ~Folder() {
            std::error_code ec;
            // The path stays empty if no SQLite store was asked for. The error_code overload
            // reports failure without throwing, since an exception leaving a destructor would end
            // the process.
            if (!path.empty()) fs::remove_all(path, ec);
        }
    } folder;
    static std::unique_ptr<PartnerStore> stores[2];
    std::lock_guard lock(mutex);
    std::unique_ptr<PartnerStore>& s = stores[postgres ? 1 : 0];
    if (!s) {
        std::string url;
        if (postgres) {
            if (!PostgresUrl()) return nullptr;
            url = PostgresUrl();
        } else {
            folder.path = fs::temp_directory_path() / ("pf-bench-store-" + RunTag());
            fs::create_directories(folder.path);
            url = "sqlite:" + (folder.path / "partner.sqlite3").string();
        }
        std::string error;
        s = pf::partner::OpenPartnerStore(url, &error, pf::partner::StoreLimits{1 << 30});
    }
    return s.get();
}

void Ping(benchmark::State& state, bool postgres, bool newDevices) {
    PartnerStore* store = Store(postgres);
    if (!store) {
        state.SkipWithError("no PostgreSQL: set PF_BENCH_POSTGRES_URL");
        return;
    }
    // Static because the library may call this function several times while it settles the
    // iteration count; a local counter would hand out old device names again as new ones.
    static std::atomic<long> next{0};
    const std::string prefix = RunTag() + "-" + std::to_string(state.thread_index()) + "-";
    for (auto _ : state) {
        // Thread 3 pings "<tag>-3-same" over and over, or "<tag>-3-0", "<tag>-3-17" and so on,
        // with gaps where other threads took numbers.
        const std::string device = newDevices ? prefix + std::to_string(next++) : prefix + "same";
        benchmark::DoNotOptimize(store->RecordPing("pairflow", device));
    }
    state.SetItemsProcessed(state.iterations());
}

void Batch(benchmark::State& state, bool postgres) {
    PartnerStore* store = Store(postgres);
    if (!store) {
        state.SkipWithError("no PostgreSQL: set PF_BENCH_POSTGRES_URL");
        return;
    }
    std::vector<PartnerStore::Event> events;
    // Filled before the timed loop and reused by each batch; only the tag with its number changes
    // between calls.
    for (std::int64_t i = 0; i < state.range(0); ++i) events.push_back({i, "popup_20_show", 1766570000});
    static std::atomic<long> next{0};
    for (auto _ : state) benchmark::DoNotOptimize(store->AddEvents("pairflow", RunTag() + std::to_string(next++), events));
    // Counts events, not batches: 20 iterations of 1000 events are 20000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SqliteKnownDevicePing(benchmark::State& s) { Ping(s, false, false); }
void BM_SqliteNewDevicePing(benchmark::State& s) { Ping(s, false, true); }
void BM_PostgresKnownDevicePing(benchmark::State& s) { Ping(s, true, false); }
void BM_PostgresNewDevicePing(benchmark::State& s) { Ping(s, true, true); }
void BM_SqliteBatch(benchmark::State& s) { Batch(s, false); }
void BM_PostgresBatch(benchmark::State& s) { Batch(s, true); }

// Wall-clock time includes waits for the disk, the lock or the database server, which CPU time
// would leave out.
BENCHMARK(BM_SqliteKnownDevicePing)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_SqliteNewDevicePing)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_PostgresKnownDevicePing)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_PostgresNewDevicePing)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_SqliteBatch)->Arg(10)->Arg(1000)->UseRealTime();
BENCHMARK(BM_PostgresBatch)->Arg(10)->Arg(1000)->UseRealTime();

}  // namespace
