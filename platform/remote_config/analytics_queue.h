#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pf {

struct AnalyticsEvent {
    int64_t seq = 0;   // unique per install, increasing; the service acknowledges events by it
    std::string name;
    int64_t time = 0;  // unix seconds
};

// The analytics events waiting for the service, kept in one file so that nothing logged is lost when
// the game quits or the network is down. An event leaves the queue only when the service has
// acknowledged it. The file is bounded: when it is full the oldest event makes room for the new one.
class AnalyticsQueue {
public:
    static constexpr std::size_t kMaxEvents = 500;
    static constexpr std::size_t kBatchSize = 50;
    static constexpr std::size_t kMaxNameLength = 40;
    // The numbers handed out run from 1 below this; the queue never wraps them.
    static constexpr int64_t kLastSeq = INT64_MAX;

    // The file is read on first use.
    explicit AnalyticsQueue(std::filesystem::path file) : file(std::move(file)) {}

    // Event names are 1 to 40 letters, digits and underscores, starting with a letter; anything else
    // is refused with an error line and false.
    bool Add(const std::string& name, int64_t unixTime);
    // The oldest events, at most kBatchSize of them.
    std::vector<AnalyticsEvent> NextBatch();
    // Drops the events with these sequence numbers; numbers not waiting are ignored.
    void Acknowledge(const std::vector<int64_t>& seqs);
    std::size_t Size();
    const std::deque<AnalyticsEvent>& Events();

    // The service's batch body: {"events":[{"seq":1,"name":"x","time":1700000000}, ...]}.
    static std::string BatchBody(const std::vector<AnalyticsEvent>& batch);
    // The sequence numbers of a reply {"acked":[1,2]}; nullopt (and `error` says why) for anything else.
    static std::optional<std::vector<int64_t>> ParseAck(const std::string& text, std::string& error);
    static bool IsValidName(const std::string& name);

    const std::filesystem::path& File() const { return file; }

private:
    void Load();
    void Write();

    std::filesystem::path file;
    std::deque<AnalyticsEvent> events;
    int64_t nextSeq = 1;
    bool loaded = false;
};

}  // namespace pf
