#include "partner/store_sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace pf::partner {
namespace {

// Version 2 keeps each event with its device, once per (game, device, seq).
constexpr int kSchemaVersion = 2;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS partners (
  advertising_id TEXT PRIMARY KEY,
  partner_id     TEXT NOT NULL UNIQUE,
  created        INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS ad_views (
  advertising_id TEXT NOT NULL,
  slug           TEXT NOT NULL,
  views          INTEGER NOT NULL,
  last_seen      INTEGER NOT NULL,
  PRIMARY KEY (advertising_id, slug)
);
CREATE TABLE IF NOT EXISTS analytics_devices (
  slug           TEXT NOT NULL,
  device         TEXT NOT NULL,
  stored_events  INTEGER NOT NULL,
  dropped_events INTEGER NOT NULL,
  PRIMARY KEY (slug, device)
);
CREATE TABLE IF NOT EXISTS analytics_events (
  id       INTEGER PRIMARY KEY,
  slug     TEXT NOT NULL,
  device   TEXT NOT NULL,
  seq      INTEGER NOT NULL,
  name     TEXT NOT NULL,
  time     INTEGER NOT NULL,
  received INTEGER NOT NULL,
  UNIQUE (slug, device, seq)
);
CREATE TABLE IF NOT EXISTS store_meta (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)sql";

// A file the service may only read would open (SQLite falls back to read-only without a word) and
// then fail every write; a folder that cannot take the journal beside the file fails the same way.
// Both are refused before opening, with the system's reason. Empty when writable, or when the folder
// is not there (SQLite's own open says so then).
std::string WriteRefusal(const std::filesystem::path& file) {
    auto refusal = [](const std::string& what, int err) {
        return what + (what.empty() ? "" : " ") + "cannot be written: " + std::strerror(err);
    };
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    else if (errno != ENOENT) return refusal("", errno);
    // A name of its own per open, so stores opened at once in one process never meet each other's.
    static std::atomic<unsigned> probes{0};
    const std::filesystem::path probe =
        file.string() + ".write-check-" + std::to_string(::getpid()) + "-" + std::to_string(++probes);
    fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
        return refusal("its folder " + folder.string(), errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// The statements are written with PostgreSQL's $1, $2...; SQLite reads the same numbers as ?1, ?2...
std::string Placeholders(const std::string& sql) {
    std::string out = sql;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
    return out;
}

}  // namespace

class SqliteStore::Connection final : public SqlConnection {
public:
    explicit Connection(sqlite3* db) : db(db) {}
    ~Connection() override { sqlite3_close(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values) override {
        SqlResult result;
        sqlite3_stmt* stmt = nullptr;
        const std::string text = Placeholders(sql);
        if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
            return result;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            if (const auto* n = std::get_if<std::int64_t>(&values[i])) sqlite3_bind_int64(stmt, at, *n);
            else {
                const std::string& s = std::get<std::string>(values[i]);
                sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int col = 0, n = sqlite3_column_count(stmt); col < n; ++col) {
                const unsigned char* t = sqlite3_column_text(stmt, col);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            result.rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        result.ok = rc == SQLITE_DONE;
        result.changed = result.ok ? sqlite3_changes(db) : 0;
        return result;
    }

    bool Script(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::string Error() const { return sqlite3_errmsg(db); }
    sqlite3* Handle() const { return db; }

private:
    sqlite3* db;
};

SqliteStore::SqliteStore(std::filesystem::path f, const StoreLimits& limits)
    : SqlStore(SqlDialect{"BEGIN IMMEDIATE", ""}, limits), file(std::move(f)) {}

SqliteStore::~SqliteStore() = default;

SqlLease SqliteStore::Acquire() {
    auto lock = std::make_shared<std::unique_lock<std::mutex>>(mutex);
    return SqlLease(connection.get(), [lock](SqlConnection*) mutable { lock.reset(); });
}

std::unique_ptr<PartnerStore> SqliteStore::Open(const std::filesystem::path& file, const StoreLimits& limits,
                                                std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<PartnerStore> {
        if (error) *error = file.string() + ": " + why;
        return nullptr;
    };
    // SQLite would wait for ever on a pipe at the file or beside it, and read a device without end.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path p = file;
        p += suffix;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) continue;
        const std::filesystem::file_status target = std::filesystem::status(p, ec);
        const std::string name = *suffix ? p.filename().string() + " beside it" : std::string("it");
        if (!std::filesystem::exists(target)) return fail(name + " is a link to nothing");
        if (std::filesystem::is_directory(target)) return fail(name + " is a folder, not a database file");
        if (!std::filesystem::is_regular_file(target)) return fail(name + " is not a regular file");
    }
    if (std::string refused = WriteRefusal(file); !refused.empty()) return fail(refused);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return fail("cannot be opened: " + why);
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, limits));
    store->connection = std::make_unique<Connection>(db);
    Connection& c = *store->connection;
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    // SQLite opens a file it may not write read-only without a word; every ping would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) return fail("cannot be written");
    // The switch to WAL needs the file to itself for a moment. Another store opening the same file at
    // that moment can hold it, and SQLite then answers "locked" at once instead of waiting (a wait
    // could deadlock both): the switch is tried again for about as long as the busy timeout.
    bool wal = false;
    for (int attempt = 0; attempt < 500 && !wal; ++attempt) {
        wal = c.Script("PRAGMA journal_mode=WAL;");
        if (!wal && (sqlite3_extended_errcode(db) & 0xff) != SQLITE_BUSY) break;
        if (!wal) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!wal) return fail(c.Error());
    // In WAL, NORMAL syncs at checkpoints, not at every commit: a commit is still kept when the
    // service's process dies (it is in the WAL file, which the system writes out), and only the last
    // commits before a power cut or a system crash may be lost, the file staying whole. Syncing every
    // ping (FULL) would make the disk's flush, not the service, set the ping rate.
    if (!c.Script("PRAGMA synchronous=NORMAL;")) return fail(c.Error());
    if (!c.Script("BEGIN IMMEDIATE;")) return fail("cannot be written: " + c.Error());
    auto abort = [&](const std::string& why) {
        const std::string text = why + ": " + c.Error();
        c.Script("ROLLBACK;");
        return fail(text);
    };
    SqlResult version = c.Run("PRAGMA user_version", {});
    if (!version.ok || version.rows.empty()) return abort("not a database");
    if (SqlInteger(version.rows[0][0]) < kSchemaVersion) {
        // Events of a file made before they were kept per device have no device to charge them to
        // and may hold repeats; they are kept aside under another name.
        SqlResult old = c.Run("SELECT 1 FROM pragma_table_info('analytics_events') WHERE name = 'device'", {});
        SqlResult exists = c.Run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'analytics_events'", {});
        if (!old.ok || !exists.ok) return abort("cannot read its tables");
        if (!exists.rows.empty() && old.rows.empty() &&
            !c.Script((std::string("ALTER TABLE analytics_events RENAME TO ") + kOldEventsTable + ";").c_str()))
            return abort("cannot set aside its earlier events");
    }
    if (!c.Script(kSchema)) return abort("cannot make its tables");
    if (!c.Script(("PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";").c_str()))
        return abort("cannot mark its version");
    // A real write, so a file that cannot take one is refused now.
    if (!c.Run("INSERT INTO store_meta (key, value) VALUES ('opened', $1) "
               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
               {std::to_string(static_cast<long long>(std::time(nullptr)))})
             .ok)
        return abort("cannot be written");
    if (!c.Script("COMMIT;")) return abort("cannot be written");
    return store;
}

}  // namespace pf::partner
