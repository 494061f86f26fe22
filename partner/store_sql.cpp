#include "partner/store_sql.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace pf::partner {
namespace {

// Rows of one INSERT: well under the bound values of either database (32 766 in SQLite, 65 535 in
// PostgreSQL) at three values a row.
constexpr std::size_t kRowsPerInsert = 250;

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// PostgreSQL refuses a NUL byte or broken UTF-8 in text where SQLite would keep it; both stores
// refuse such text up front so they answer alike.
bool StorableText(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

}  // namespace

std::int64_t SqlInteger(const std::string& text) {
    std::int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

SqlLease SqlStore::AcquireAndRun(const std::string& sql, const std::vector<SqlValue>& values, SqlResult& first) {
    // A server restart breaks every idle connection at once; each broken one found is discarded, so
    // this gets to a fresh connection once the pool's old ones are used up.
    for (int attempt = 0; attempt < 64; ++attempt) {
        SqlLease c = Acquire();
        if (!c) return c;
        first = c->Run(sql, values);
        if (first.ok || !c->Broken()) return c;
    }
    return SqlLease(nullptr, [](SqlConnection*) {});
}

bool SqlStore::Transaction(const std::function<bool(SqlConnection&)>& body) {
    SqlResult begun;
    SqlLease c = AcquireAndRun(dialect.begin, {}, begun);
    if (!c || !begun.ok) return false;
    if (body(*c) && c->Run("COMMIT", {}).ok) return true;
    c->Run("ROLLBACK", {});
    return false;
}

std::optional<std::string> SqlStore::RecordPing(const std::string& slug, const std::string& advertisingId) {
    if (!StorableText(slug) || !StorableText(advertisingId)) return std::nullopt;
    std::string partnerId;
    const bool ok = Transaction([&](SqlConnection& c) {
        const std::int64_t now = Now();
        auto find = [&] {
            SqlResult r = c.Run("SELECT partner_id FROM partners WHERE advertising_id = $1", {advertisingId});
            if (r.ok && !r.rows.empty()) partnerId = r.rows[0][0];
            return r.ok;
        };
        if (!find()) return false;
        // Made by whichever instance comes first: a second one's insert waits for the first and
        // then does nothing, and it reads the first one's id. A clash with an id already handed out
        // is as likely as a lottery win; try another rather than fail.
        for (int attempt = 0; partnerId.empty() && attempt < 5; ++attempt) {
            const std::string candidate = NewPartnerId();
            SqlResult add = c.Run(
                "INSERT INTO partners (advertising_id, partner_id, created) VALUES ($1, $2, $3) "
                "ON CONFLICT DO NOTHING",
                {advertisingId, candidate, now});
            if (!add.ok) return false;
            if (add.changed == 1) partnerId = candidate;
            else if (!find()) return false;
        }
        if (partnerId.empty()) return false;
        return c.Run("INSERT INTO ad_views (advertising_id, slug, views, last_seen) VALUES ($1, $2, 1, $3) "
                     "ON CONFLICT (advertising_id, slug) "
                     "DO UPDATE SET views = ad_views.views + 1, last_seen = excluded.last_seen",
                     {advertisingId, slug, now})
            .ok;
    });
    if (!ok) return std::nullopt;
    return partnerId;
}

std::int64_t SqlStore::CountOf(const std::string& sql, const std::vector<SqlValue>& values) {
    SqlResult r;
    if (!AcquireAndRun(sql, values, r)) return 0;
    return r.ok && !r.rows.empty() ? SqlInteger(r.rows[0][0]) : 0;
}

std::int64_t SqlStore::AdViews(const std::string& slug, const std::string& advertisingId) {
    if (!StorableText(slug) || !StorableText(advertisingId)) return 0;
    return CountOf("SELECT views FROM ad_views WHERE advertising_id = $1 AND slug = $2", {advertisingId, slug});
}

std::string SqlStore::PartnerIdOf(const std::string& advertisingId) {
    if (!StorableText(advertisingId)) return {};
    SqlResult r;
    if (!AcquireAndRun("SELECT partner_id FROM partners WHERE advertising_id = $1", {advertisingId}, r)) return {};
    return r.ok && !r.rows.empty() ? r.rows[0][0] : std::string();
}

std::optional<PartnerStore::BatchResult> SqlStore::AddEvents(const std::string& slug, const std::string& device,
                                                             const std::vector<Event>& events) {
    BatchResult result;
    if (!StorableText(slug) || !StorableText(device)) return std::nullopt;
    for (const Event& e : events)
        if (!StorableText(e.name)) return std::nullopt;
    if (events.empty()) return result;
    const bool ok = Transaction([&](SqlConnection& c) {
        result = {};
        const std::int64_t now = Now();
        // The device's row is the lock that makes its bound exact: batches of one device, sent to
        // any instance, are stored one after the other.
        if (!c.Run("INSERT INTO analytics_devices (slug, device, stored_events, dropped_events) "
                   "VALUES ($1, $2, 0, 0) ON CONFLICT DO NOTHING",
                   {slug, device})
                 .ok)
            return false;
        SqlResult held = c.Run(std::string("SELECT stored_events FROM analytics_devices WHERE slug = $1 AND "
                                           "device = $2") +
                                   dialect.lockRow,
                               {slug, device});
        if (!held.ok || held.rows.empty()) return false;
        std::int64_t count = SqlInteger(held.rows[0][0]);
        for (std::size_t at = 0; at < events.size(); at += kRowsPerInsert) {
            const std::size_t n = std::min(kRowsPerInsert, events.size() - at);
            if (count + static_cast<std::int64_t>(n) <= limits.maxEventsPerDevice) {
                // All of them fit under the bound: one statement, not a round trip per event.
                std::string sql = "INSERT INTO analytics_events (slug, device, seq, name, time, received) VALUES ";
                std::vector<SqlValue> values{slug, device, now};
                for (std::size_t k = 0; k < n; ++k) {
                    const Event& e = events[at + k];
                    const std::size_t p = values.size() + 1;
                    sql += (k ? ", ($1, $2, $" : "($1, $2, $") + std::to_string(p) + ", $" + std::to_string(p + 1) +
                           ", $" + std::to_string(p + 2) + ", $3)";
                    values.insert(values.end(), {e.seq, e.name, e.time});
                }
                SqlResult add = c.Run(sql + " ON CONFLICT DO NOTHING", values);
                if (!add.ok) return false;
                count += add.changed;
                result.stored += static_cast<std::size_t>(add.changed);
                continue;
            }
            for (std::size_t k = at; k < at + n; ++k) {
                const Event& e = events[k];
                if (count < limits.maxEventsPerDevice) {
                    SqlResult add = c.Run(
                        "INSERT INTO analytics_events (slug, device, seq, name, time, received) "
                        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING",
                        {slug, device, e.seq, e.name, e.time, now});
                    if (!add.ok) return false;
                    if (add.changed == 1) {
                        ++count;
                        ++result.stored;
                    }
                } else {
                    // A resend of what is kept is no loss; only events never stored count as dropped.
                    SqlResult kept = c.Run(
                        "SELECT 1 FROM analytics_events WHERE slug = $1 AND device = $2 AND seq = $3",
                        {slug, device, e.seq});
                    if (!kept.ok) return false;
                    if (kept.rows.empty()) ++result.dropped;
                }
            }
        }
        for (const Event& e : events) result.acked.push_back(e.seq);
        return c.Run("UPDATE analytics_devices SET stored_events = stored_events + $3, "
                     "dropped_events = dropped_events + $4 WHERE slug = $1 AND device = $2",
                     {slug, device, static_cast<std::int64_t>(result.stored),
                      static_cast<std::int64_t>(result.dropped)})
            .ok;
    });
    if (!ok) return std::nullopt;
    return result;
}

std::int64_t SqlStore::EventCount(const std::string& slug) {
    if (!StorableText(slug)) return 0;
    return CountOf("SELECT COUNT(*) FROM analytics_events WHERE slug = $1", {slug});
}

std::int64_t SqlStore::EventCount(const std::string& slug, const std::string& device) {
    if (!StorableText(slug) || !StorableText(device)) return 0;
    return CountOf("SELECT COUNT(*) FROM analytics_events WHERE slug = $1 AND device = $2", {slug, device});
}

}  // namespace pf::partner
