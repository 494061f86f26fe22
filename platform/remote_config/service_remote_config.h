#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/remote_config/analytics_queue.h"
#include "platform/remote_config/remote_config.h"

namespace pf {

class WebRequest;

// Where the game's configuration and analytics service answers.
struct ServiceEndpoint {
    std::string baseUrl;  // https://host[:port][/prefix]
    std::string caFile;   // the authorities to trust; empty: the system's
    std::string slug;     // the game's name in the service's paths
    // The "Authorization" value that names this device (the partner service's encrypted advertising
    // id); analytics batches carry it, and the service refuses them without it.
    std::string device;
};

// The desktop remote configuration and analytics, over our own service (HTTPS, certificates verified):
//   GET  <base>/games_api/<slug>/config     -> {"displayPopup": true, ...}
//   POST <base>/games_api/<slug>/analytics  {"events":[{"seq":1,"name":"x","time":1700000000}]}
//                                           -> {"acked":[1]}
// The last activated values are kept in the data folder and are in force from the next start on, so a
// failed fetch, today or after a restart, leaves them active. Analytics events wait in a bounded file
// in the data folder (AnalyticsQueue) and go out in batches while collection is on; a service that
// answers 429 is left alone for the seconds its "Retry-After" asks (within the retry bounds). Requests
// are polled in Update; nothing here blocks a frame.
class ServiceRemoteConfig final : public IRemoteConfig {
public:
    static constexpr const char* kValuesFile = "remote_config.json";
    static constexpr const char* kEventsFile = "analytics_events.json";
    static constexpr double kBatchDelaySeconds = 2;     // events logged together go out together
    static constexpr double kFirstRetrySeconds = 30;    // after a failed batch, doubling each time
    static constexpr double kMaxRetrySeconds = 15 * 60;
    static constexpr double kTimeoutSeconds = 15;

    // The files live in `dataDir`; empty means the game's data folder.
    explicit ServiceRemoteConfig(ServiceEndpoint endpoint = {}, std::filesystem::path dataDir = {});
    ~ServiceRemoteConfig() override;

    // A fetch in flight is dropped (its continuation sees Canceled); a batch in flight is dropped and
    // sent again to the new endpoint.
    void SetEndpoint(ServiceEndpoint endpoint);
    const ServiceEndpoint& Endpoint() const { return endpoint; }

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaultsAsync(Values defaults, std::function<void()> done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) override;
    ConfigInfo Info() const override { return info; }
    void ActivateAsync(std::function<void(bool activated)> done) override;
    bool GetBoolean(const std::string& key) const override;
    void LogEvent(const std::string& name) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void Update(double unscaledDelta) override;

    bool AnalyticsCollectionEnabled() const { return collection; }
    AnalyticsQueue& Events() { return queue; }
    const Values& ActiveValues() const { return active; }
    bool BatchInFlight() const { return batch != nullptr; }

private:
    std::filesystem::path FilePath(const char* name) const;
    // The service address of `path` ("config", "analytics"); empty, with `why` set, when unusable.
    std::string ServiceUrl(const char* path, std::string& why) const;
    void LoadActivated();
    void SaveActivated();
    void FinishFetch();
    void FinishBatch();
    void SendBatch();
    void Later(std::function<void()> step) { pending.push_back(std::move(step)); }

    ServiceEndpoint endpoint;
    std::filesystem::path dataDir;
    Values defaults, active, fetched;
    bool hasFetched = false;
    ConfigInfo info;
    std::chrono::system_clock::time_point activeFetchTime{};

    std::unique_ptr<WebRequest> fetch;
    std::function<void(TaskStatus)> fetchDone;

    AnalyticsQueue queue;
    bool collection = false;
    std::unique_ptr<WebRequest> batch;
    std::vector<int64_t> batchSeqs;
    double sendWait = 0;   // seconds before the next batch may go
    double retryDelay = kFirstRetrySeconds;
    bool warnedNoEndpoint = false;

    std::vector<std::function<void()>> pending;  // continuations for the next Update
};

}  // namespace pf
