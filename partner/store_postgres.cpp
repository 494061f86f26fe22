/*
 * Runs the shared SQL logic of SqlStore over a bounded pool of libpq connections. Open prepares
 * the database on one connection and leaves it as the pool's first. After that each transaction or
 * read gets a lease from Acquire, which reuses an idle connection or makes one, and the end of the
 * lease hands it to GiveBack to be kept or closed. The mutex guards the idle list and the count of
 * open connections, which includes those lent out and those still connecting.
 */
#include "partner/store_postgres.h"

#include <libpq-fe.h>

#include <ctime>

namespace pf::partner {
namespace {

// Several statements in one string, which Run can send only because no values go with them. The
// keys matter to SqlStore: its ON CONFLICT clauses work through them, so a repeated (slug, device,
// seq) adds no row.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS partners (
  advertising_id TEXT PRIMARY KEY,
  partner_id     TEXT NOT NULL UNIQUE,
  created        BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS ad_views (
  advertising_id TEXT NOT NULL,
  slug           TEXT NOT NULL,
  views          BIGINT NOT NULL,
  last_seen      BIGINT NOT NULL,
  PRIMARY KEY (advertising_id, slug)
);
CREATE TABLE IF NOT EXISTS analytics_devices (
  slug           TEXT NOT NULL,
  device         TEXT NOT NULL,
  stored_events  BIGINT NOT NULL,
  dropped_events BIGINT NOT NULL,
  PRIMARY KEY (slug, device)
);
CREATE TABLE IF NOT EXISTS analytics_events (
  id       BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  slug     TEXT NOT NULL,
  device   TEXT NOT NULL,
  seq      BIGINT NOT NULL,
  name     TEXT NOT NULL,
  time     BIGINT NOT NULL,
  received BIGINT NOT NULL,
  UNIQUE (slug, device, seq)
);
CREATE TABLE IF NOT EXISTS store_meta (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)sql";

// Any number taken for the lock under which instances starting together make the tables one at a
// time (CREATE TABLE IF NOT EXISTS alone can still clash between two sessions).
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7460122938)";

void Quiet(void*, const char*) {}

// libpq's messages span lines; the service logs one line per event.
std::string Trimmed(const char* message) {
    std::string s;
    for (const char* p = message ? message : ""; *p; ++p) {
        const bool space = *p == '\n' || *p == '\t' || *p == ' ';
        if (space && (s.empty() || s.back() == ' ')) continue;
        s.push_back(space ? ' ' : *p);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

class PostgresStore::Connection final : public SqlConnection {
public:
    explicit Connection(PGconn* conn) : conn(conn) {}
    ~Connection() override { PQfinish(conn); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values) override {
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const SqlValue& v : values)
            texts.push_back(std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v))
                                                                    : std::get<std::string>(v));
        std::vector<const char*> pointers;
        for (const std::string& t : texts) pointers.push_back(t.c_str());
        // PQexec takes a script of several statements, PQexecParams just one. No parameter types
        // are given, so the server infers them: the text "42" is read as a BIGINT where the column
        // is one.
        PGresult* r = values.empty() ? PQexec(conn, sql.c_str())
                                     : PQexecParams(conn, sql.c_str(), static_cast<int>(pointers.size()), nullptr,
                                                    pointers.data(), nullptr, nullptr, 0);
        SqlResult result;
        const ExecStatusType status = PQresultStatus(r);
        result.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (result.ok) {
            for (int row = 0, rows = PQntuples(r); row < rows; ++row) {
                std::vector<std::string> cells;
                // A NULL comes out as empty text, so callers cannot tell the two apart.
                for (int col = 0, cols = PQnfields(r); col < cols; ++col)
                    cells.emplace_back(PQgetisnull(r, row, col) ? "" : PQgetvalue(r, row, col));
                result.rows.push_back(std::move(cells));
            }
            // The server's count as text: "1" for an inserted row, "0" when ON CONFLICT DO NOTHING
            // skipped it, and empty, read as 0, for a command such as BEGIN.
            result.changed = SqlInteger(PQcmdTuples(r));
        } else {
            lastError = Trimmed(PQresultErrorMessage(r));
            if (lastError.empty()) lastError = Trimmed(PQerrorMessage(conn));
        }
        PQclear(r);
        return result;
    }

    // A connection the server closed (restart, idle timeout) is not lent again.
    bool Broken() const override { return PQstatus(conn) != CONNECTION_OK; }
    bool InTransaction() const { return PQtransactionStatus(conn) != PQTRANS_IDLE; }
    const std::string& Error() const { return lastError; }

private:
    PGconn* conn;
    std::string lastError;
};

// FOR UPDATE makes AddEvents hold the device's row until its transaction ends, as a plain BEGIN
// locks no row.
PostgresStore::PostgresStore(std::string u, const StoreLimits& limits)
    : SqlStore(SqlDialect{"BEGIN", " FOR UPDATE"}, limits), url(std::move(u)) {}

PostgresStore::~PostgresStore() = default;

std::string PostgresStore::Describe() const { return RedactDatabaseUrl(url); }

std::unique_ptr<PostgresStore::Connection> PostgresStore::Connect(std::string* error) const {
    // Values before the URL are defaults the URL may override: a database that does not answer is
    // given up after a few seconds, and no statement holds a worker for long.
    const char* keys[] = {"connect_timeout", "application_name", "options", "dbname", nullptr};
    const char* values[] = {"5", "pairflow-partner", "-c statement_timeout=10000 -c client_min_messages=warning",
                            url.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        if (error) *error = Trimmed(PQerrorMessage(conn));
        PQfinish(conn);
        return nullptr;
    }
    PQsetNoticeProcessor(conn, Quiet, nullptr);
    return std::make_unique<Connection>(conn);
}

SqlLease PostgresStore::Acquire() {
    std::unique_ptr<Connection> c;
    {
        std::unique_lock lock(mutex);
        returned.wait(lock, [&] { return !idle.empty() || open < kMaxConnections; });
        if (!idle.empty()) {
            c = std::move(idle.back());
            idle.pop_back();
        } else {
            // The place is taken before connecting, which may last seconds and so runs outside the
            // mutex. With 15 open and none idle, two callers at once cannot both connect: the
            // first makes it 16 and the second waits.
            ++open;
        }
    }
    if (!c) {
        c = Connect(nullptr);
        if (!c) {
            std::lock_guard lock(mutex);
            // Gives the place back, or each failed attempt would shrink the pool for good; the
            // caller woken tries for itself.
            --open;
            returned.notify_one();
            return SqlLease(nullptr, [](SqlConnection*) {});
        }
    }
    // The lease refers to this store, so it must end before the store does.
    return SqlLease(c.release(), [this](SqlConnection* p) { GiveBack(static_cast<Connection*>(p)); });
}

void PostgresStore::GiveBack(Connection* raw) {
    std::unique_ptr<Connection> c(raw);
    std::lock_guard lock(mutex);
    // A connection left inside a transaction, say after a ROLLBACK that failed, would carry it and
    // its locks into the next lease; closing it makes the server undo it.
    if (c->Broken() || c->InTransaction()) {
        c.reset();
        --open;
    } else {
        idle.push_back(std::move(c));
    }
    returned.notify_one();
}

std::unique_ptr<PartnerStore> PostgresStore::Open(const std::string& url, const StoreLimits& limits,
                                                  std::string* error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore(url, limits));
    auto fail = [&](const std::string& why) -> std::unique_ptr<PartnerStore> {
        if (error) *error = store->Describe() + ": " + why;
        return nullptr;
    };
    std::string why;
    std::unique_ptr<Connection> c = store->Connect(&why);
    if (!c) return fail("cannot connect: " + why);
    auto abort = [&](const std::string& what) {
        // Copied before the ROLLBACK, whose own failure would replace the message.
        const std::string text = what + ": " + c->Error();
        c->Run("ROLLBACK", {});
        return fail(text);
    };
    if (!c->Run("BEGIN", {}).ok) return abort("cannot start a transaction");
    // Held until COMMIT or ROLLBACK, so a second instance counts the tables after the first has
    // made them.
    if (!c->Run(kSchemaLock, {}).ok) return abort("cannot take the lock for its tables");
    // Made only when missing: a deployment may give the service a user that can read and write the
    // tables but not make any.
    SqlResult present = c->Run(
        "SELECT COUNT(*) FROM unnest(ARRAY['partners', 'ad_views', 'analytics_devices', 'analytics_events', "
        "'store_meta']) AS t(name) WHERE to_regclass(t.name) IS NOT NULL",
        {});
    if (!present.ok || present.rows.empty()) return abort("cannot read its tables");
    // Must equal the number of names in the query above. With 4 present the whole script runs, and
    // IF NOT EXISTS passes over those.
    if (SqlInteger(present.rows[0][0]) != 5 && !c->Run(kSchema, {}).ok) return abort("cannot make its tables");
    // A real write, so a database this user may only read is refused now.
    if (!c->Run("INSERT INTO store_meta (key, value) VALUES ('opened', $1) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                {std::to_string(static_cast<long long>(std::time(nullptr)))})
             .ok)
        return abort("cannot be written");
    if (!c->Run("COMMIT", {}).ok) return abort("cannot be written");
    // No lock is needed, as no other thread has the store yet. The connection goes in after
    // COMMIT, outside any transaction, and counts as open.
    store->idle.push_back(std::move(c));
    store->open = 1;
    return store;
}

}  // namespace pf::partner
