#pragma once
#include <string>
#include <vector>

#include "platform/remote_config/remote_config.h"

namespace pf {

// Test double of the remote configuration and analytics SDK. Like the real one it answers every call
// from Update, never inside the call; the test decides how the dependency check and each fetch end.
class FakeRemoteConfig final : public IRemoteConfig {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaultsAsync(Values values, std::function<void()> done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) override;
    ConfigInfo Info() const override { return info; }
    void ActivateAsync(std::function<void(bool)> done) override;
    bool GetBoolean(const std::string& key) const override;
    void LogEvent(const std::string& name) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collection = enabled; }
    void Update(double unscaledDelta) override;

    // ---- the test's side ----
    DependencyStatus dependencies = DependencyStatus::Available;
    // Ends the fetch in flight at the next Update: with these server values, or failed.
    void AnswerFetch(Values serverValues);
    void FailFetch();

    Values defaults, active;
    ConfigInfo info;
    bool collection = false;
    std::vector<std::string> loggedEvents;       // recorded while collection was on
    std::vector<std::string> calls;              // every SDK call, in order
    std::vector<std::chrono::seconds> fetchCacheLifetimes;
    bool FetchInFlight() const { return static_cast<bool>(fetchDone); }

private:
    std::function<void(TaskStatus)> fetchDone;
    Values fetched;
    bool hasFetched = false;
    std::vector<std::function<void()>> pending;
};

}  // namespace pf
