/*
 * Keeps partner ids, ad-view counters and analytics events in one SQLite database. The public
 * methods hold the mutex for their whole run, because they share one connection and so one
 * transaction state. RecordPing and AddEvents work inside a transaction that ends in COMMIT or
 * ROLLBACK, while the read methods run a single SELECT. Open has to succeed first: until then db
 * is null, reads give 0 or an empty string, and writes give nullopt.
 */
#include "partner/partner_store.h"

#include <openssl/rand.h>
#include <sqlite3.h>

#include <ctime>

namespace pf::partner {
namespace {

// One prepared statement, finalized on every path out.
class Statement {
public:
    // A failed prepare leaves stmt null instead of throwing. Step reports that as SQLITE_ERROR, so
    // callers can judge by the step result alone.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound string may change or die
        // before the statement runs.
        sqlite3_bind_text(stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt, i, v);
        return *this;
    }
    int Step() { return stmt ? sqlite3_step(stmt) : SQLITE_ERROR; }
    // A reset alone keeps the old bindings, so they are cleared separately.
    void Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    // For statements that return no rows: a row counts as failure here, just as an error does.
    bool Run() { return Step() == SQLITE_DONE; }
    std::string Text(int col) {
        const unsigned char* t = sqlite3_column_text(stmt, col);
        // A NULL column comes back as a null pointer, which std::string must not be built from.
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    std::int64_t Int(int col) { return sqlite3_column_int64(stmt, col); }

private:
    sqlite3_stmt* stmt = nullptr;
};

// Open runs this on every start, hence IF NOT EXISTS. RecordPing relies on two constraints: UNIQUE
// on partner_id exposes a clash of new ids, and the (advertising_id, slug) key is the conflict
// target of its counter update.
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
CREATE TABLE IF NOT EXISTS analytics_events (
  id       INTEGER PRIMARY KEY,
  slug     TEXT NOT NULL,
  seq      INTEGER NOT NULL,
  name     TEXT NOT NULL,
  time     INTEGER NOT NULL,
  received INTEGER NOT NULL
);
)sql";

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

std::string NewPartnerId() {
    static const char kAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";  // 32 characters
    unsigned char bytes[12];
    RAND_bytes(bytes, sizeof bytes);
    std::string id = "QP-";
    // 256 is a multiple of 32, so the remainder favours no character. A byte of 200 gives index 8,
    // which is 'A'.
    for (unsigned char b : bytes) id.push_back(kAlphabet[b % 32]);
    return id;
}

PartnerStore::~PartnerStore() {
    if (db) sqlite3_close(db);
}

bool PartnerStore::Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool PartnerStore::Open(const std::filesystem::path& file, std::string* error) {
    std::lock_guard lock(mutex);
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It carries the error
        // text and still has to be closed; it is null only when memory ran out.
        if (error) *error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        if (db) sqlite3_close(db);
        db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec(kSchema)) {
        if (error) *error = file.string() + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        // Back to null, so that the other methods and the destructor treat the store as closed.
        db = nullptr;
        return false;
    }
    return true;
}

std::optional<std::string> PartnerStore::RecordPing(const std::string& slug, const std::string& advertisingId) {
    std::lock_guard lock(mutex);
    // IMMEDIATE takes the write lock before the lookup, so no other connection can add the same
    // advertising id between the SELECT and the INSERT.
    if (!db || !Exec("BEGIN IMMEDIATE;")) return std::nullopt;
    const std::int64_t now = Now();
    bool ok = true;
    std::string partnerId;
    {
        Statement find(db, "SELECT partner_id FROM partners WHERE advertising_id = ?1;");
        find.Bind(1, advertisingId);
        // A row means a known id. SQLITE_DONE means a new one: ok stays true and partnerId stays
        // empty, which starts the loop below. Other results are failures and skip to the rollback.
        int rc = find.Step();
        if (rc == SQLITE_ROW) partnerId = find.Text(0);
        else ok = rc == SQLITE_DONE;
    }
    // A clash with an id already handed out is as likely as a lottery win; try again rather than fail.
    for (int attempt = 0; ok && partnerId.empty() && attempt < 5; ++attempt) {
        std::string candidate = NewPartnerId();
        Statement add(db, "INSERT OR IGNORE INTO partners (advertising_id, partner_id, created) VALUES (?1, ?2, ?3);");
        add.Bind(1, advertisingId).Bind(2, candidate).Bind(3, now);
        ok = add.Run();
        // With OR IGNORE a clash still counts as success but changes no row, so the change count
        // tells whether the candidate was stored.
        if (ok && sqlite3_changes(db) == 1) partnerId = candidate;
    }
    if (ok && !partnerId.empty()) {
        // The first ping for a pair inserts views = 1 and later ones add to it, so a third ping
        // leaves 3. Being in the same transaction, a failure here also undoes a partner id made
        // just above.
        Statement count(db,
                        "INSERT INTO ad_views (advertising_id, slug, views, last_seen) VALUES (?1, ?2, 1, ?3) "
                        "ON CONFLICT (advertising_id, slug) DO UPDATE SET views = views + 1, last_seen = ?3;");
        count.Bind(1, advertisingId).Bind(2, slug).Bind(3, now);
        ok = count.Run();
    }
    if (!ok || partnerId.empty()) {
        Exec("ROLLBACK;");
        return std::nullopt;
    }
    if (!Exec("COMMIT;")) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection
        // would then fail.
        Exec("ROLLBACK;");
        return std::nullopt;
    }
    return partnerId;
}

std::int64_t PartnerStore::AdViews(const std::string& slug, const std::string& advertisingId) {
    std::lock_guard lock(mutex);
    if (!db) return 0;
    Statement q(db, "SELECT views FROM ad_views WHERE advertising_id = ?1 AND slug = ?2;");
    q.Bind(1, advertisingId).Bind(2, slug);
    return q.Step() == SQLITE_ROW ? q.Int(0) : 0;
}

std::string PartnerStore::PartnerIdOf(const std::string& advertisingId) {
    std::lock_guard lock(mutex);
    if (!db) return {};
    Statement q(db, "SELECT partner_id FROM partners WHERE advertising_id = ?1;");
    q.Bind(1, advertisingId);
    return q.Step() == SQLITE_ROW ? q.Text(0) : std::string();
}

std::optional<std::vector<std::int64_t>> PartnerStore::AddEvents(const std::string& slug,
                                                                 const std::vector<Event>& events) {
    std::lock_guard lock(mutex);
    if (!db || !Exec("BEGIN IMMEDIATE;")) return std::nullopt;
    std::vector<std::int64_t> acked;
    const std::int64_t now = Now();
    bool ok = true;
    {
        Statement add(db, "INSERT INTO analytics_events (slug, seq, name, time, received) VALUES (?1, ?2, ?3, ?4, ?5);");
        // Checked before the loop so that a failed prepare is noticed even for an empty batch.
        // Otherwise an empty batch commits and returns an empty list, which is not the same as
        // nullopt.
        ok = static_cast<bool>(add);
        for (const Event& e : events) {
            if (!ok) break;
            add.Reset();
            add.Bind(1, slug).Bind(2, e.seq).Bind(3, e.name).Bind(4, e.time).Bind(5, now);
            ok = add.Run();
            // Collected in input order, but returned only after the COMMIT, so no seq is
            // acknowledged for an event that was rolled back.
            if (ok) acked.push_back(e.seq);
        }
    }
    if (!ok || !Exec("COMMIT;")) {
        Exec("ROLLBACK;");
        return std::nullopt;
    }
    return acked;
}

std::int64_t PartnerStore::EventCount(const std::string& slug) {
    std::lock_guard lock(mutex);
    if (!db) return 0;
    Statement q(db, "SELECT COUNT(*) FROM analytics_events WHERE slug = ?1;");
    q.Bind(1, slug);
    return q.Step() == SQLITE_ROW ? q.Int(0) : 0;
}

}  // namespace pf::partner
