#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace pf::partner {

// The service's records in one SQLite file: each advertising id's partner id, the ad views each
// game reported for it, and the analytics events the games sent. Every statement takes its values as
// bound parameters. Safe to call from the server's worker threads (one connection, one lock).
class PartnerStore {
public:
    struct Event {
        std::int64_t seq = 0;
        std::string name;
        std::int64_t time = 0;
    };

    PartnerStore() = default;
    ~PartnerStore();
    PartnerStore(const PartnerStore&) = delete;
    PartnerStore& operator=(const PartnerStore&) = delete;

    // Opens (and creates) the file; false with `error` set when it cannot.
    bool Open(const std::filesystem::path& file, std::string* error);

    // One ad view of `slug` reported for the advertising id: its partner id (made on the first report)
    // and the view counted. Empty on a database failure.
    std::optional<std::string> RecordPing(const std::string& slug, const std::string& advertisingId);
    // Ad views counted for the id in that game (0 when none); partner id of the id (empty when none).
    std::int64_t AdViews(const std::string& slug, const std::string& advertisingId);
    std::string PartnerIdOf(const std::string& advertisingId);

    // Stores the batch in one transaction: all of it or, on a failure, none (empty result).
    std::optional<std::vector<std::int64_t>> AddEvents(const std::string& slug, const std::vector<Event>& events);
    std::int64_t EventCount(const std::string& slug);

private:
    bool Exec(const char* sql);
    std::mutex mutex;
    sqlite3* db = nullptr;
};

// A fresh partner id: "QP-" and 12 random characters of an alphabet without look-alikes. It holds no
// ':' (the game reads the id as the field after the reply's ':'), quote or separator of its save store.
std::string NewPartnerId();

}  // namespace pf::partner
