#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf::partner {

// The service's records: each advertising id's partner id, the ad views each game reported for it, and
// the analytics events the games sent. Two kinds share these semantics (store_sqlite.h for one machine,
// store_postgres.h for several instances over one database), so a service runs on either unchanged:
// - every change is one transaction: all of it or, on a failure, none;
// - every statement takes its values as bound parameters;
// - the same advertising id gets the same partner id from any instance over the same database, even
//   when its first pings reach several instances at once, and every view is counted exactly once;
// - an analytics event is stored once per (game, device, seq): a batch resent after a lost reply is
//   acknowledged again without new rows;
// - a device keeps at most `StoreLimits::maxEventsPerDevice` events per game; later ones are
//   acknowledged (so its queue drains) but not stored, and counted as dropped.
// Safe to call from any number of threads at once.
class PartnerStore {
public:
    struct Event {
        std::int64_t seq = 0;
        std::string name;
        std::int64_t time = 0;
    };
    // What a batch came to. `acked` holds the seq of every event of the batch, in order: stored now,
    // stored by an earlier send, or over the device's bound.
    struct BatchResult {
        std::vector<std::int64_t> acked;
        std::size_t stored = 0;   // new rows
        std::size_t dropped = 0;  // over the device's bound
    };

    virtual ~PartnerStore() = default;
    PartnerStore(const PartnerStore&) = delete;
    PartnerStore& operator=(const PartnerStore&) = delete;

    // One ad view of `slug` reported for the advertising id: its partner id (made on the first report)
    // and the view counted. Empty on a database failure.
    virtual std::optional<std::string> RecordPing(const std::string& slug, const std::string& advertisingId) = 0;
    // Ad views counted for the id in that game (0 when none); partner id of the id (empty when none).
    virtual std::int64_t AdViews(const std::string& slug, const std::string& advertisingId) = 0;
    virtual std::string PartnerIdOf(const std::string& advertisingId) = 0;

    // Stores a batch the device sent for the game. Empty on a database failure (nothing stored then).
    virtual std::optional<BatchResult> AddEvents(const std::string& slug, const std::string& device,
                                                 const std::vector<Event>& events) = 0;
    // Events stored for the game, in all or from one device.
    virtual std::int64_t EventCount(const std::string& slug) = 0;
    virtual std::int64_t EventCount(const std::string& slug, const std::string& device) = 0;

    // Where the records live, for the log: the file, or the database address without its password.
    virtual std::string Describe() const = 0;

protected:
    PartnerStore() = default;
};

struct StoreLimits {
    // The game sends a handful of events a day (the invitation's show and click): 10 000 is years of
    // honest play, and bounds what one device, honest or not, can make the service keep.
    std::int64_t maxEventsPerDevice = 10000;
};

// The store named by `url`:
//   "sqlite:PATH"          a SQLite file (made when missing)
//   "postgresql://..."     a PostgreSQL database (libpq's URL form; "postgres://" too)
// It is opened, its tables made when missing, and a write tried, so a store that cannot be written is
// refused here rather than failing every request. Null with `error` set when any of that fails.
std::unique_ptr<PartnerStore> OpenPartnerStore(const std::string& url, std::string* error,
                                               const StoreLimits& limits = {});
// The default store of a service: the SQLite file "partner.sqlite3" in its data folder.
inline constexpr const char* kDefaultDatabaseFile = "partner.sqlite3";
std::string DefaultStoreUrl(const std::filesystem::path& dataDir);
// A database address fit for a log line: any password in it replaced or cut out.
std::string RedactDatabaseUrl(const std::string& url);

// A fresh partner id: "QP-" and 12 random characters of an alphabet without look-alikes. It holds no
// ':' (the game reads the id as the field after the reply's ':'), quote or separator of its save store.
std::string NewPartnerId();

}  // namespace pf::partner
