#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "partner/store_sql.h"

struct sqlite3;

namespace pf::partner {

// The store in one SQLite file: the embedded service's default, needing no database server. One
// connection behind one lock; several services over the same file wait for each other's writes.
class SqliteStore final : public SqlStore {
public:
    static std::unique_ptr<PartnerStore> Open(const std::filesystem::path& file, const StoreLimits& limits,
                                              std::string* error);
    ~SqliteStore() override;
    std::string Describe() const override { return "sqlite:" + file.string(); }

    // Where the events of a file made before they were kept per device are moved, not lost.
    static constexpr const char* kOldEventsTable = "analytics_events_without_device";

protected:
    SqlLease Acquire() override;

private:
    class Connection;
    SqliteStore(std::filesystem::path file, const StoreLimits& limits);
    std::filesystem::path file;
    std::mutex mutex;
    std::unique_ptr<Connection> connection;
};

}  // namespace pf::partner
