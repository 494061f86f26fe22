#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "partner/store_sql.h"

namespace pf::partner {

// The store in a PostgreSQL database, for several service instances (copies of one data folder, so
// one key) that together are one service. A small pool of connections serves the worker threads;
// a connection the server dropped is replaced on the next request rather than failing every one.
class PostgresStore final : public SqlStore {
public:
    // At most this many connections at once; further callers wait for one to come back.
    static constexpr int kMaxConnections = 16;

    static std::unique_ptr<PartnerStore> Open(const std::string& url, const StoreLimits& limits, std::string* error);
    ~PostgresStore() override;
    std::string Describe() const override;

protected:
    SqlLease Acquire() override;

private:
    class Connection;
    PostgresStore(std::string url, const StoreLimits& limits);
    std::unique_ptr<Connection> Connect(std::string* error) const;
    void GiveBack(Connection* c);

    std::string url;
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<Connection>> idle;
    int open = 0;
};

}  // namespace pf::partner
