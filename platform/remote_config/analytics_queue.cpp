/*
 * Keeps a list of named, numbered events in memory and mirrors it to one JSON file. The public
 * calls that need the list go through Load first, which reads the file once; Add and Acknowledge
 * then change the list and rewrite the whole file through Write. A sender takes a copy with
 * NextBatch, turns it into a request body with BatchBody, reads the reply with ParseAck and hands
 * the numbers back to Acknowledge. Until that last step the events stay queued, so a lost request
 * costs nothing but a repeat.
 */
#include "platform/remote_config/analytics_queue.h"

#include <algorithm>
#include <set>

#include "engine/data_dir.h"
#include "engine/json_record.h"
#include "engine/log.h"

namespace pf {

bool AnalyticsQueue::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // Plain range tests keep this to ASCII letters whatever the locale; an accented letter is
    // refused.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

void AnalyticsQueue::Load() {
    if (loaded) return;
    // Set before reading, so a refused or damaged file is reported once and not again on each
    // later call.
    loaded = true;
    const DataDir::ReadResult read = DataDir::ReadFile(file);
    if (read.status == DataDir::ReadResult::Status::Refused) {
        Log::Error("Analytics: " + read.error + "; no waiting events are read");
        return;
    }
    if (read.status != DataDir::ReadResult::Status::Ok) return;  // nothing waiting yet
    // With exceptions off, broken text gives a discarded value that fails the is_object test below
    // and counts as damage.
    OrderedJson j = OrderedJson::parse(read.text, nullptr, false);
    // Read field by field: a damaged entry is skipped, the rest still goes out.
    bool damaged = !j.is_object() || !j.contains("events") || !j["events"].is_array();
    if (!damaged) {
        if (j.contains("nextSeq") && j["nextSeq"].is_number_integer()) {
            const auto& n = j["nextSeq"];
            // An unsigned value above the int64 range would turn negative in get<int64_t>, so it
            // is capped at kLastSeq, where Add stops handing out numbers. Zero or a negative
            // number becomes 1.
            if (n.is_number_unsigned() && n.get<uint64_t>() > static_cast<uint64_t>(kLastSeq)) nextSeq = kLastSeq;
            else nextSeq = std::max<int64_t>(1, n.get<int64_t>());
        }
        for (const auto& e : j["events"]) {
            // Each type is tested before its value is read, because get on the wrong type throws.
            // Names must pass the same rule as in Add.
            if (!e.is_object() || !e.contains("seq") || !e["seq"].is_number_integer() || !e.contains("name") ||
                !e["name"].is_string() || !e.contains("time") || !e["time"].is_number_integer() ||
                !IsValidName(e["name"].get<std::string>())) {
                damaged = true;
                continue;
            }
            events.push_back({e["seq"].get<int64_t>(), e["name"].get<std::string>(), e["time"].get<int64_t>()});
            // Saturating: a planted number at the top of the range must not wrap into old ones.
            const int64_t seq = events.back().seq;
            // The next number must lie above each one still waiting, even if the stored nextSeq is
            // missing or too low: a stored 5 with a waiting event 9 gives 10.
            nextSeq = std::max(nextSeq, seq < kLastSeq ? seq + 1 : kLastSeq);
        }
        while (events.size() > kMaxEvents) events.pop_front();
    }
    if (damaged) {
        // The next Write leaves only the readable events in this file, so a copy is set aside
        // before that can happen.
        std::filesystem::path aside = DataDir::SetAside(file, /*copy=*/true);
        Log::Error("Analytics: " + file.filename().string() + " is damaged; kept " +
                   std::to_string(events.size()) + " readable events" +
                   (aside.empty() ? std::string() : ", the original is kept as " + aside.filename().string()));
    }
}

void AnalyticsQueue::Write() {
    OrderedJson j;
    // Stored apart from the events so that numbering goes on when the queue is empty: after events
    // 1 to 3 are acknowledged, the file still says 4.
    j["nextSeq"] = nextSeq;
    // Created explicitly so that an empty queue is written as [], since Load takes a file without
    // an "events" array for damaged.
    j["events"] = OrderedJson::array();
    for (const auto& e : events) j["events"].push_back({{"seq", e.seq}, {"name", e.name}, {"time", e.time}});
    std::string error;
    if (!DataDir::WriteAtomically(file, j.dump(), &error))
        Log::Error("Analytics: cannot write " + file.filename().string() + ": " + error);
}

bool AnalyticsQueue::Add(const std::string& name, int64_t unixTime) {
    // Checked before Load, so a bad name neither reads nor changes the file.
    if (!IsValidName(name)) {
        Log::Error("Analytics: event name refused (1 to 40 letters, digits and underscores, starting with a "
                   "letter)");
        return false;
    }
    Load();
    if (nextSeq >= kLastSeq) {
        // Only a damaged or planted file gets here (no install logs 2^63 events): numbering again from
        // 1 would make the service take new events for ones it has already stored.
        Log::Error("Analytics: the event numbers of " + file.filename().string() +
                   " are used up; the event is not logged");
        return false;
    }
    if (events.size() >= kMaxEvents) {
        Log::Warning("Analytics: " + std::to_string(kMaxEvents) +
                     " events wait for the service; the oldest one is dropped");
        // With 1 to 500 waiting, number 501 pushes out 1, and the queue then holds 2 to 501.
        events.pop_front();
    }
    events.push_back({nextSeq++, name, unixTime});
    Write();
    return true;
}

std::vector<AnalyticsEvent> AnalyticsQueue::NextBatch() {
    Load();
    // Nothing is removed here, so a second call before Acknowledge returns the same events. With
    // 120 waiting and each batch acknowledged in full, the batches hold 50, 50 and 20.
    std::size_t n = std::min(events.size(), kBatchSize);
    return {events.begin(), events.begin() + static_cast<std::ptrdiff_t>(n)};
}

void AnalyticsQueue::Acknowledge(const std::vector<int64_t>& seqs) {
    Load();
    std::set<int64_t> acked(seqs.begin(), seqs.end());
    std::size_t before = events.size();
    std::erase_if(events, [&](const AnalyticsEvent& e) { return acked.count(e.seq) > 0; });
    // The file is rewritten only when something was removed; a reply with unknown or repeated
    // numbers alone costs no disk write.
    if (events.size() != before) Write();
}

std::size_t AnalyticsQueue::Size() {
    Load();
    return events.size();
}

// The reference shows the live queue, so a later Add or Acknowledge changes what the caller sees
// and can invalidate its iterators.
const std::deque<AnalyticsEvent>& AnalyticsQueue::Events() {
    Load();
    return events;
}

std::string AnalyticsQueue::BatchBody(const std::vector<AnalyticsEvent>& batch) {
    OrderedJson j;
    j["events"] = OrderedJson::array();
    for (const auto& e : batch) j["events"].push_back({{"seq", e.seq}, {"name", e.name}, {"time", e.time}});
    return j.dump();
}

std::optional<std::vector<int64_t>> AnalyticsQueue::ParseAck(const std::string& text, std::string& error) {
    OrderedJson j = OrderedJson::parse(text, nullptr, false);
    // An empty "acked" list is a valid reply and returns an empty vector, not nullopt.
    if (!j.is_object() || !j.contains("acked") || !j["acked"].is_array()) {
        error = "the reply is not an object with an \"acked\" list";
        return std::nullopt;
    }
    std::vector<int64_t> seqs;
    for (const auto& s : j["acked"]) {
        // One bad entry rejects the whole reply: [1,"2"] returns nullopt and number 1 is not
        // reported either.
        if (!s.is_number_integer()) {
            error = "the \"acked\" list holds something other than sequence numbers";
            return std::nullopt;
        }
        seqs.push_back(s.get<int64_t>());
    }
    return seqs;
}

}  // namespace pf
