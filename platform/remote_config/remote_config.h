#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "engine/json_record.h"

namespace pf {

enum class DependencyStatus { Available, UnavailableOther };
// How an asynchronous call ended. Canceled: it was dropped before it could finish (the SDK went away
// or was pointed elsewhere meanwhile).
enum class TaskStatus { RanToCompletion, Faulted, Canceled };
enum class LastFetchStatus { Pending, Success, Failure };

const char* ToString(DependencyStatus status);
const char* ToString(TaskStatus status);

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch
    std::string failureReason;                          // of the last failed one
};

// What the game needs from a remote configuration and analytics SDK. Every continuation runs on the
// main thread from inside Update, never inside the call that started the operation, as a real SDK
// answers later.
class IRemoteConfig {
public:
    using Values = std::map<std::string, OrderedJson>;  // a null value is an entry without a value

    virtual ~IRemoteConfig() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaultsAsync(Values defaults, std::function<void()> done) = 0;
    // Asks the service for its values unless the last fetched ones are younger than `cacheExpiration`.
    // Fetched values take effect only once activated.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // Makes the fetched values the active ones; `activated` is false when there was nothing new.
    virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
    // The active value, else the default, read as a boolean; false when neither has a value.
    virtual bool GetBoolean(const std::string& key) const = 0;

    // Analytics: an event by name, recorded only while collection is enabled.
    virtual void LogEvent(const std::string& name) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;

    // Called once per frame with the frame's unscaled time step.
    virtual void Update(double unscaledDelta) = 0;
};

// A remote value read as a boolean the way configuration services do: true, a nonzero number or one of
// the texts "true", "1", "yes", "on" (any case) is true; everything else is false.
bool ConfigValueAsBool(const OrderedJson& value);

}  // namespace pf
