/*
 * Puts the partner store through its rules on SQLite and PostgreSQL: one id per device, each view
 * counted, each event seq kept once up to a bound. The PartnerStoreTest cases run for both kinds,
 * each on a TestDatabase of its own that Open can open several times. The racing tests put two
 * stores over one database, so the two have only the database in common, and let threads start
 * together. The remaining tests cut connections, open unusable targets and upgrade a file of the
 * earlier layout.
 */
#include "partner/partner_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "partner/store_sqlite.h"
#include "partner/test_database.h"

namespace pf::partner {
namespace {

namespace fs = std::filesystem;
using testing_db::PostgresUrl;
using testing_db::RandomName;
using testing_db::TestDatabase;

// All events carry the same name and time, so only the seq tells them apart. Order and repeats are
// kept as given, since the tests compare them with the acknowledged list.
std::vector<PartnerStore::Event> Events(const std::vector<std::int64_t>& seqs) {
    std::vector<PartnerStore::Event> events;
    for (std::int64_t s : seqs) events.push_back({s, "popup_20_show", 1766570000});
    return events;
}

// Every case runs on both stores: the SQLite file of the embedded service and PostgreSQL.
class PartnerStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    // A skip or a fatal failure here keeps the test body from running, so the bodies can use db
    // without a check.
    void SetUp() override {
        if (GetParam() == "postgresql" && !PostgresUrl())
            GTEST_SKIP() << "no PostgreSQL server given: set PF_TEST_POSTGRES_URL (tools/test.sh starts one)";
        db = std::make_unique<TestDatabase>(GetParam());
        ASSERT_FALSE(db->url.empty()) << db->error;
    }
    // Returns null after a failed open. ASSERT_TRUE cannot be used in a function that returns a
    // value, so the failure is only recorded here and the callers have to check the pointer.
    std::unique_ptr<PartnerStore> Open(const StoreLimits& limits = {}) {
        std::string error;
        std::unique_ptr<PartnerStore> store = OpenPartnerStore(db->url, &error, limits);
        EXPECT_TRUE(store) << error;
        return store;
    }
    // Made anew for each test and kept while stores come and go, so a store opened again finds the
    // earlier records.
    std::unique_ptr<TestDatabase> db;
};

// The parameter itself becomes the last part of the test name, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PartnerStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(PartnerStoreTest, OneDeviceKeepsOnePartnerIdAndEveryViewIsCounted) {
    auto store = Open();
    ASSERT_TRUE(store);
    // An unknown device is no error: it has an empty id and 0 views.
    EXPECT_EQ(store->PartnerIdOf("device-a"), "");
    EXPECT_EQ(store->AdViews("pairflow", "device-a"), 0);

    const std::optional<std::string> id = store->RecordPing("pairflow", "device-a");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->rfind("QP-", 0), 0u);
    // Both sides are optionals, so a failed second ping would not equal the first id.
    EXPECT_EQ(store->RecordPing("pairflow", "device-a"), id);
    EXPECT_EQ(store->RecordPing("othergame", "device-a"), id) << "one partner id across the programme's games";
    const std::optional<std::string> other = store->RecordPing("pairflow", "device-b");
    ASSERT_TRUE(other);
    EXPECT_NE(other, id);

    EXPECT_EQ(store->AdViews("pairflow", "device-a"), 2);
    EXPECT_EQ(store->AdViews("othergame", "device-a"), 1);
    EXPECT_EQ(store->AdViews("pairflow", "device-b"), 1);
    EXPECT_EQ(store->PartnerIdOf("device-a"), *id);

    // Reopened, the records are still there; ids with quotes are only ever bound, never spliced.
    store.reset();
    store = Open();
    EXPECT_EQ(store->PartnerIdOf("device-a"), *id);
    // The quote would end a string literal in spliced SQL. The ping has to succeed with the whole
    // text as the id, and the count of device-a below shows that the tables are still there.
    const std::string hostile = "x'); DROP TABLE partners; --";
    EXPECT_TRUE(store->RecordPing("pairflow", hostile));
    EXPECT_EQ(store->AdViews("pairflow", hostile), 1);
    EXPECT_EQ(store->AdViews("pairflow", "device-a"), 2);
}

TEST_P(PartnerStoreTest, AnalyticsKeepEachDeviceSeqOnceAndBoundEachDevice) {
    // At most five events are kept for a device in one game.
    auto store = Open(StoreLimits{5});
    ASSERT_TRUE(store);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // stored and dropped need not add up to the batch size, because repeats count in neither: {6,
    // 6} has two acknowledged, one stored and none dropped.
    struct Case {
        const char* what;
        const char* slug;
        const char* device;
        std::vector<std::int64_t> seqs;
        std::size_t stored, dropped;
        std::int64_t deviceRows;  // the device's rows in that game afterwards
    };
    // In order: each case starts from what the cases above it left.
    const Case cases[] = {
        {"a first batch is stored", "pairflow", "dev-1", {1, 2, 3}, 3, 0, 3},
        {"the batch resent after a lost reply adds nothing", "pairflow", "dev-1", {1, 2, 3}, 0, 0, 3},
        {"an overlapping batch stores only its new events", "pairflow", "dev-1", {3, 4}, 1, 0, 4},
        {"a seq twice in one batch is stored once", "pairflow", "dev-1", {6, 6}, 1, 0, 5},
        {"past the bound events are acknowledged, not kept", "pairflow", "dev-1", {7, 8}, 0, 2, 5},
        {"a resend of kept events at the bound is no loss", "pairflow", "dev-1", {1, 6}, 0, 0, 5},
        {"another device has a bound of its own", "pairflow", "dev-2", {1, 2}, 2, 0, 2},
        {"the same device in another game too", "othergame", "dev-1", {1}, 1, 0, 1},
        {"an empty batch", "pairflow", "dev-3", {}, 0, 0, 0},
        {"the whole signed range of seqs", "pairflow", "dev-3", {kMax, kMin, 0}, 3, 0, 3},
        {"the extremes resent", "pairflow", "dev-3", {kMin, kMax}, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PartnerStore::BatchResult> r = store->AddEvents(c.slug, c.device, Events(c.seqs));
        ASSERT_TRUE(r);
        // The acknowledged list repeats the batch as sent, with its order, its repeats and the
        // events that were dropped.
        EXPECT_EQ(r->acked, c.seqs) << "every event is acknowledged, so the game's queue drains";
        EXPECT_EQ(r->stored, c.stored);
        EXPECT_EQ(r->dropped, c.dropped);
        EXPECT_EQ(store->EventCount(c.slug, c.device), c.deviceRows);
    }
    // Without a device the count covers the whole game: dev-1 has 5, dev-2 has 2 and dev-3 has 3.
    EXPECT_EQ(store->EventCount("pairflow"), 5 + 2 + 3);
    EXPECT_EQ(store->EventCount("othergame"), 1);
}

TEST_P(PartnerStoreTest, ALongBatchIsStoredInPartsAndStopsAtTheBound) {
    auto store = Open(StoreLimits{600});
    ASSERT_TRUE(store);
    std::vector<std::int64_t> seqs;
    // With the repeat added below, the batch has 701 entries for 700 different seqs. The bound
    // keeps 600, 100 are dropped, and the repeated 3 counts as neither.
    for (std::int64_t s = 0; s < 700; ++s) seqs.push_back(s);
    seqs.insert(seqs.begin() + 10, 3);  // a repeat inside the first part
    // The second sending finds 0 to 599 already kept and stores nothing, but 600 to 699 are
    // dropped again, because no trace of them was left the first time.
    for (int send = 0; send < 2; ++send) {
        SCOPED_TRACE(send == 0 ? "sent" : "sent again");
        const std::optional<PartnerStore::BatchResult> r = store->AddEvents("pairflow", "backlog", Events(seqs));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->acked, seqs);
        EXPECT_EQ(r->stored, send == 0 ? 600u : 0u);
        EXPECT_EQ(r->dropped, 100u) << "seqs 600 to 699, never kept";
        EXPECT_EQ(store->EventCount("pairflow", "backlog"), 600);
    }
}

TEST_P(PartnerStoreTest, TextNeitherStoreCanKeepAlikeIsRefusedWholeByBoth) {
    auto store = Open();
    ASSERT_TRUE(store);
    // The length 3 is given because the constructor would otherwise stop at the NUL and leave "a".
    // In the other text, 0xC3 opens a two-byte UTF-8 character and 0x28 cannot continue it.
    const std::string nul("a\0b", 3), broken = "\xc3\x28";
    std::vector<PartnerStore::Event> batch = Events({1, 2});
    // The first event stays valid, so the count of 0 further down shows that it was not stored on
    // its own.
    batch[1].name = nul;
    EXPECT_FALSE(store->AddEvents("pairflow", "dev", batch)) << "one bad event refuses the whole batch";
    EXPECT_FALSE(store->AddEvents("pairflow", broken, Events({1})));
    EXPECT_FALSE(store->RecordPing("pairflow", nul));
    EXPECT_FALSE(store->RecordPing(broken, "dev"));
    EXPECT_EQ(store->EventCount("pairflow"), 0);
    // Catches a store that cuts the text at the NUL and records the device as "a".
    EXPECT_EQ(store->PartnerIdOf("a"), "");
    // Afterwards the store goes on as before.
    EXPECT_TRUE(store->RecordPing("pairflow", "dev"));
    // Seqs 1 and 2 are sent again under the same device name; both are stored now, so the refused
    // batch left no mark of them.
    ASSERT_TRUE(store->AddEvents("pairflow", "dev", Events({1, 2})));
    EXPECT_EQ(store->EventCount("pairflow", "dev"), 2);
}

// Two stores over one database stand for two service instances (or two machines): what one of them
// hands out the other agrees with, and nothing is lost or counted twice when they race.
TEST_P(PartnerStoreTest, TwoStoresOverOneDatabaseAgreeOnIdsAndAddUpUnderLoad) {
    // Started together on an empty database, both make (or find) the tables.
    std::unique_ptr<PartnerStore> stores[2];
    {
        // Each thread fills its own slot of the array, and the slots are read only after the join.
        std::thread other([&] { stores[1] = Open(StoreLimits{40}); });
        stores[0] = Open(StoreLimits{40});
        other.join();
    }
    ASSERT_TRUE(stores[0] && stores[1]);
    constexpr int kThreads = 8, kPings = 25, kDevices = 3;
    // One map and one counter per thread, so neither needs a lock. Only failures and ready are
    // shared, and those are atomic.
    std::vector<std::map<std::string, std::set<std::string>>> seen(kThreads);
    std::vector<std::size_t> stored(kThreads, 0);
    std::atomic<int> failures{0}, ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            while (ready < kThreads) std::this_thread::yield();
            for (int i = 0; i < kPings; ++i) {
                const std::string device = "device-" + std::to_string((t + i) % kDevices);
                // The store changes with each round, and as 2 and 3 have no common factor, every
                // device reaches both stores from every thread.
                PartnerStore& store = *stores[(t + i) % 2];
                if (std::optional<std::string> id = store.RecordPing("pairflow", device)) seen[t][device].insert(*id);
                else ++failures;
                // Batches of 5 overlapping seqs from one device: 0..29 in all, 40 at most kept.
                const std::int64_t first = (t * 3 + i) % 25;
                if (std::optional<PartnerStore::BatchResult> r =
                        store.AddEvents("pairflow", "racer", Events({first, first + 1, first + 2, first + 3, first + 4})))
                    stored[t] += r->stored;
                else ++failures;
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failures, 0);

    std::int64_t views = 0;
    for (int d = 0; d < kDevices; ++d) {
        const std::string device = "device-" + std::to_string(d);
        // The id is read from one store and the views from the other, so a value held in only one
        // of them would show. For device-1 the id comes from stores[1] and the views from
        // stores[0].
        const std::string id = stores[d % 2]->PartnerIdOf(device);
        ASSERT_FALSE(id.empty());
        for (const auto& s : seen) {
            if (s.count(device)) {
                // A device that was ever answered with a second id has two entries in some
                // thread's set and fails here.
                EXPECT_EQ(s.at(device), std::set<std::string>{id}) << device;
            }
        }
        views += stores[(d + 1) % 2]->AdViews("pairflow", device);
    }
    EXPECT_EQ(views, kThreads * kPings) << "every ping counted once";
    // The row count alone would not show an event that two batches both reported as new; the sum
    // of what the threads were told does.
    std::size_t storedInAll = 0;
    for (std::size_t s : stored) storedInAll += s;
    EXPECT_EQ(stores[0]->EventCount("pairflow", "racer"), 29) << "seqs 0 to 28, each once";
    EXPECT_EQ(storedInAll, 29u) << "each row reported as new by exactly one of the racing batches";
}

TEST_P(PartnerStoreTest, TheBoundHoldsWhenBatchesOfOneDeviceRace) {
    // Both stores need the same limit, since the threads are split between them and write for one
    // device.
    std::unique_ptr<PartnerStore> stores[2] = {Open(StoreLimits{10}), Open(StoreLimits{10})};
    ASSERT_TRUE(stores[0] && stores[1]);
    constexpr int kThreads = 8, kRounds = 4;
    std::atomic<int> ready{0};
    // Shared totals, unlike the per-thread counters above, so they are atomic.
    std::atomic<std::size_t> stored{0}, dropped{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready < kThreads) std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) {
                // Disjoint seqs: 160 new events for a bound of 10.
                const std::int64_t s = (t * kRounds + round) * 5;
                if (auto r = stores[t % 2]->AddEvents("pairflow", "greedy", Events({s, s + 1, s + 2, s + 3, s + 4}))) {
                    stored += r->stored;
                    dropped += r->dropped;
                }
            }
        });
    for (std::thread& th : threads) th.join();
    // Two batches that each saw free places before the other had written would push the count over
    // 10.
    EXPECT_EQ(stores[1]->EventCount("pairflow", "greedy"), 10);
    EXPECT_EQ(stored, 10u);
    // A failed AddEvents adds to neither total, so 10 + 150 = 160 also shows that none of the 32
    // calls failed.
    EXPECT_EQ(dropped, 150u);
}

TEST(PostgresStore, ConnectionsTheServerDroppedAreReplacedWithoutAFailedRequest) {
    if (!PostgresUrl()) GTEST_SKIP() << "no PostgreSQL server given: set PF_TEST_POSTGRES_URL (tools/test.sh starts one)";
    TestDatabase db("postgresql");
    ASSERT_FALSE(db.url.empty()) << db.error;
    std::string error;
    auto store = OpenPartnerStore(db.url, &error);
    ASSERT_TRUE(store) << error;
    // Several connections in the pool, then all of them cut, as a server restart does.
    std::vector<std::thread> threads;
    // The four calls overlap, which gives the store a reason to open more than one connection.
    // Their results are not checked one by one; the view count of 4 does that.
    for (int t = 0; t < 4; ++t) threads.emplace_back([&] { store->RecordPing("pairflow", "device"); });
    for (std::thread& th : threads) th.join();
    ASSERT_EQ(store->AdViews("pairflow", "device"), 4);
    // Ends every session on this database except the one that runs the statement. The store is not
    // told and finds out only when it next uses a connection.
    ASSERT_TRUE(db.Admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + db.name +
                         "' AND pid <> pg_backend_pid()"))
        << db.error;
    EXPECT_TRUE(store->RecordPing("pairflow", "device"));
    // Exactly 5: the ping that met a dead connection has to be counted, and counted once.
    EXPECT_EQ(store->AdViews("pairflow", "device"), 5);
    EXPECT_TRUE(store->AddEvents("pairflow", "device", Events({1})));
}

TEST(PartnerStoreOpen, WhatCannotBeUsedIsRefusedWithItsReason) {
    const fs::path folder = fs::temp_directory_path() / RandomName("pf-store-");
    fs::create_directories(folder);
    // A FIFO can block whoever opens it until the other end is opened, so the store has to look at
    // the kind of file before it opens it.
    ASSERT_EQ(::mkfifo((folder / "pipe.sqlite3").c_str(), 0600), 0);
    // SQLite keeps its write-ahead log beside the database under the name with -wal added, so that
    // name has to be checked as well, although the database file itself is missing.
    ASSERT_EQ(::mkfifo((folder / "beside.sqlite3-wal").c_str(), 0600), 0);
    // The link itself looks harmless; what counts is the file it leads to, here a device that can
    // be read without end.
    fs::create_symlink("/dev/zero", folder / "zero.sqlite3");
    fs::create_symlink(folder / "nothing", folder / "dangling.sqlite3");
    struct Case {
        const char* what;
        std::string url;
        std::string says;
    };
    // Each case names a part of the reason rather than the full text. A host that is a path is
    // taken by libpq as the folder of a Unix socket, so the two PostgreSQL cases fail without any
    // network.
    const Case cases[] = {
        {"an unknown kind", "mysql://db.example/records", "neither sqlite:PATH nor postgresql://"},
        {"sqlite without a path", "sqlite:", "needs the path"},
        {"a folder in place of the file", "sqlite:" + folder.string(), "is a folder"},
        {"a pipe in place of the file", "sqlite:" + (folder / "pipe.sqlite3").string(), "not a regular file"},
        {"a pipe beside the file", "sqlite:" + (folder / "beside.sqlite3").string(),
         "beside.sqlite3-wal beside it is not a regular file"},
        {"a link to a device", "sqlite:" + (folder / "zero.sqlite3").string(), "not a regular file"},
        {"a link to nothing", "sqlite:" + (folder / "dangling.sqlite3").string(), "a link to nothing"},
        {"a file in a folder that is not there", "sqlite:" + (folder / "missing" / "p.sqlite3").string(),
         "cannot be opened"},
        {"no server behind the address", "postgresql:///records?host=" + (folder / "none").string(), "cannot connect"},
        {"a password stays out of the reason", "postgresql://svc:hunter2@/records?host=" + (folder / "none").string(),
         "postgresql://svc@/records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(OpenPartnerStore(c.url, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Checked for every case, though only the last URL holds this password.
        EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    }
    // The password can also stand among the parameters; only its value is replaced, and what comes
    // before and after it stays.
    EXPECT_EQ(RedactDatabaseUrl("postgresql:///records?user=svc&password=hunter2&port=5"),
              "postgresql:///records?user=svc&password=***&port=5");
    std::error_code ec;
    fs::remove_all(folder, ec);
}

TEST(PartnerStoreOpen, APostgresUserThatMayNotWriteIsRefusedAtOpen) {
    if (!PostgresUrl()) GTEST_SKIP() << "no PostgreSQL server given: set PF_TEST_POSTGRES_URL (tools/test.sh starts one)";
    TestDatabase db("postgresql");
    ASSERT_FALSE(db.url.empty()) << db.error;
    std::string error;
    // The store is closed again at once; it is opened only so that the tables exist when the grant
    // below is made.
    ASSERT_TRUE(OpenPartnerStore(db.url, &error)) << error;  // the tables, made by their owner
    // Roles belong to the whole server and not to one database, so the name has to be random to
    // stay clear of other runs.
    const std::string reader = RandomName("pf_reader_");
    ASSERT_TRUE(db.Admin("CREATE ROLE " + reader + " LOGIN")) << db.error;
    // Reading is granted, so the refusal can come only from the missing right to write, and it has
    // to come at open and not at the first ping.
    ASSERT_TRUE(db.Admin("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader)) << db.error;
    EXPECT_FALSE(OpenPartnerStore(db.UrlAs(reader), &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    // The database goes first, because PostgreSQL does not drop a role that still holds grants in
    // one. FORCE ends sessions that are still connected.
    db.Admin("DROP DATABASE IF EXISTS " + db.name + " WITH (FORCE)");
    db.name.clear();
    db.Admin("DROP ROLE IF EXISTS " + reader);
}

TEST(SqliteStoreOpen, AFileThatCannotBeWrittenIsRefusedAtOpen) {
    const fs::path folder = fs::temp_directory_path() / RandomName("pf-store-");
    fs::create_directories(folder);
    const fs::path file = folder / "partner.sqlite3";
    std::string error;
    // Creates the file with its tables while it can still be written; the second open then meets a
    // complete store.
    ASSERT_TRUE(OpenPartnerStore("sqlite:" + file.string(), &error)) << error;
    // Read-only to its owner; root writes such files anyway, so as root the file is made immutable.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const bool root = ::geteuid() == 0;
    const std::string immutable = "chattr +i '" + file.string() + "' 2>/dev/null";
    if (root && std::system(immutable.c_str()) != 0) {
        fs::remove_all(folder);
        GTEST_SKIP() << "this file system cannot make a file immutable, and root may write any other";
    }
    EXPECT_FALSE(OpenPartnerStore("sqlite:" + file.string(), &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    // Lifted before the removal, since not even root can delete an immutable file.
    if (root) std::system(("chattr -i '" + file.string() + "'").c_str());
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// A service's file from before events were kept per device opens with everything it held.
TEST(SqliteStoreUpgrade, AFileOfTheEarlierLayoutKeepsItsRecords) {
    const fs::path folder = fs::temp_directory_path() / RandomName("pf-store-");
    fs::create_directories(folder);
    const fs::path file = folder / "partner.sqlite3";
    {
        // Written with plain SQLite calls, because a store opened on this file would make the
        // present tables. The events here have no device column, and the same seq stands there
        // twice.
        sqlite3* old = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(old, R"sql(
            CREATE TABLE partners (advertising_id TEXT PRIMARY KEY, partner_id TEXT NOT NULL UNIQUE,
                                   created INTEGER NOT NULL);
            CREATE TABLE ad_views (advertising_id TEXT NOT NULL, slug TEXT NOT NULL, views INTEGER NOT NULL,
                                   last_seen INTEGER NOT NULL, PRIMARY KEY (advertising_id, slug));
            CREATE TABLE analytics_events (id INTEGER PRIMARY KEY, slug TEXT NOT NULL, seq INTEGER NOT NULL,
                                   name TEXT NOT NULL, time INTEGER NOT NULL, received INTEGER NOT NULL);
            INSERT INTO partners VALUES ('device-a', 'QP-OLDID234567', 1);
            INSERT INTO ad_views VALUES ('device-a', 'pairflow', 7, 1);
            INSERT INTO analytics_events (slug, seq, name, time, received) VALUES
              ('pairflow', 1, 'popup_20_show', 5, 5), ('pairflow', 1, 'popup_20_show', 5, 6);
        )sql", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(old);
    }
    // The first round converts the file and the second finds it converted; both have to give the
    // same id, and the upgrade must not run over its own result.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open == 0 ? "upgraded" : "opened again");
        std::string error;
        auto store = OpenPartnerStore("sqlite:" + file.string(), &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->PartnerIdOf("device-a"), "QP-OLDID234567");
        EXPECT_EQ(store->RecordPing("pairflow", "device-a"), "QP-OLDID234567");
        // The file starts with 7 views and each round adds one ping: 8 after the first, 9 after
        // the second.
        EXPECT_EQ(store->AdViews("pairflow", "device-a"), 8 + open);
        ASSERT_TRUE(store->AddEvents("pairflow", "device-a", Events({1})));
        // The first round stores seq 1 as new for this device, and the second finds it there. The
        // two earlier events name no device and are not counted.
        EXPECT_EQ(store->EventCount("pairflow"), 1);
    }
    sqlite3* check = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &check), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    // Counted past the store, whose own count leaves the set-aside table out.
    ASSERT_EQ(sqlite3_prepare_v2(check, (std::string("SELECT COUNT(*) FROM ") + SqliteStore::kOldEventsTable).c_str(),
                                 -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 2) << "the earlier events, set aside as they were";
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(q);
    sqlite3_close(check);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace pf::partner
