/*
 * Plays the remote configuration SDK from memory. Calls are noted in a list and their answers are
 * put in a queue that Update runs, except that a fetch stays open until the test calls AnswerFetch
 * or FailFetch. Answered values wait in `fetched` until ActivateAsync makes them the active ones.
 */
#include "platform/remote_config/fake_remote_config.h"

#include "engine/clock.h"

namespace pf {

void FakeRemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    calls.push_back("CheckAndFixDependencies");
    pending.push_back([this, done = std::move(done)] { done(dependencies); });
}

void FakeRemoteConfig::SetDefaultsAsync(Values values, std::function<void()> done) {
    calls.push_back("SetDefaults");
    defaults = std::move(values);
    pending.push_back(std::move(done));
}

void FakeRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) {
    calls.push_back("Fetch");
    fetchCacheLifetimes.push_back(cacheExpiration);
    fetchDone = std::move(done);
}

void FakeRemoteConfig::AnswerFetch(Values serverValues) {
    pending.push_back([this, values = std::move(serverValues)] {
        fetched = values;
        hasFetched = true;
        info.lastFetchStatus = LastFetchStatus::Success;
        info.fetchTime = Clock::Now();
        // Taken out before the call, so a continuation that starts another fetch does not have its
        // new continuation cleared.
        auto done = std::move(fetchDone);
        fetchDone = nullptr;
        if (done) done(TaskStatus::RanToCompletion);
    });
}

void FakeRemoteConfig::FailFetch() {
    pending.push_back([this] {
        info.lastFetchStatus = LastFetchStatus::Failure;
        auto done = std::move(fetchDone);
        fetchDone = nullptr;
        if (done) done(TaskStatus::Faulted);
    });
}

void FakeRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    calls.push_back("Activate");
    pending.push_back([this, done = std::move(done)] {
        // Read when the step runs, not when it is queued, so a fetch answered earlier in the same
        // Update counts.
        bool activated = hasFetched;
        if (hasFetched) active = fetched;
        hasFetched = false;
        if (done) done(activated);
    });
}

bool FakeRemoteConfig::GetBoolean(const std::string& key) const {
    // A null active value falls through to the default.
    if (auto it = active.find(key); it != active.end() && !it->second.is_null()) return ConfigValueAsBool(it->second);
    if (auto it = defaults.find(key); it != defaults.end()) return ConfigValueAsBool(it->second);
    return false;
}

void FakeRemoteConfig::LogEvent(const std::string& name) {
    // Noted even with collection off; only loggedEvents depends on it.
    calls.push_back("LogEvent " + name);
    if (collection) loggedEvents.push_back(name);
}

void FakeRemoteConfig::Update(double) {
    // The list is moved out first: steps that make further calls fill `pending` for the next
    // Update and do not disturb this loop.
    auto steps = std::move(pending);
    pending.clear();
    for (auto& step : steps)
        if (step) step();
}

}  // namespace pf
