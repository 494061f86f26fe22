#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "partner/partner_store.h"

namespace pf::partner {

// The store's logic written once over the little both databases have in common, so SQLite and
// PostgreSQL cannot drift apart: statements use $1, $2... for their bound values, upserts use
// ON CONFLICT, and each database kind supplies a connection that runs one statement.
using SqlValue = std::variant<std::int64_t, std::string>;

struct SqlResult {
    bool ok = false;
    std::vector<std::vector<std::string>> rows;  // every column as text (integers in decimal)
    std::int64_t changed = 0;                    // rows written by an INSERT or UPDATE
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values) = 0;
    // True once the link to the database is gone (a server restart, a dropped session).
    virtual bool Broken() const { return false; }
};

// A connection lent for one transaction or read; given back when the lease ends.
using SqlLease = std::unique_ptr<SqlConnection, std::function<void(SqlConnection*)>>;

struct SqlDialect {
    // Starts a transaction that writes; SQLite takes its write lock at once, so two writers never
    // both read first and then find the other's lock.
    const char* begin = "BEGIN";
    // Added to a SELECT of one row to hold that row until the transaction ends ("" where the whole
    // database is locked anyway).
    const char* lockRow = "";
};

class SqlStore : public PartnerStore {
public:
    std::optional<std::string> RecordPing(const std::string& slug, const std::string& advertisingId) override;
    std::int64_t AdViews(const std::string& slug, const std::string& advertisingId) override;
    std::string PartnerIdOf(const std::string& advertisingId) override;
    std::optional<BatchResult> AddEvents(const std::string& slug, const std::string& device,
                                         const std::vector<Event>& events) override;
    std::int64_t EventCount(const std::string& slug) override;
    std::int64_t EventCount(const std::string& slug, const std::string& device) override;

protected:
    SqlStore(SqlDialect dialect, StoreLimits limits) : dialect(dialect), limits(limits) {}
    // Null when no connection can be had (the database is down).
    virtual SqlLease Acquire() = 0;
    // A connection, and the answer of its first statement: when that finds the connection broken
    // (so nothing was done yet), again on another one.
    SqlLease AcquireAndRun(const std::string& sql, const std::vector<SqlValue>& values, SqlResult& first);
    // Runs `body` in one transaction; false (and everything undone) when any step fails.
    bool Transaction(const std::function<bool(SqlConnection&)>& body);

private:
    std::int64_t CountOf(const std::string& sql, const std::vector<SqlValue>& values);
    SqlDialect dialect;
    StoreLimits limits;
};

std::int64_t SqlInteger(const std::string& text);

}  // namespace pf::partner
