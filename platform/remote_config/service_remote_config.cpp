/*
 * Fetches configuration values from a web service and delivers logged events to it, both driven by
 * Update once per frame. A fetched set waits in `fetched` until ActivateAsync moves it to `active`
 * and saves it, and the constructor loads that saved set again at the next start. Events go into
 * the queue, which SendBatch posts one batch at a time; FinishBatch removes what the service
 * confirmed and sets the wait before the next try. Callbacks run from Update, either as postponed
 * steps or when a request is found done. At most one fetch and one batch are on their way at a
 * time.
 */
#include "platform/remote_config/service_remote_config.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/clock.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/web/web_request.h"

namespace pf {
namespace {

int64_t UnixSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The slug is a setting: escaped so that no character of it can change the path or add a query.
std::string EscapePathSegment(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char because isalnum must not get a negative value, and because the shift
    // below has to give an index from 0 to 15.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // A slash, 0x2F, becomes "%2F": the high four bits pick the 2 and the low four the F.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Why a request failed, with the service's own {"error": "..."} text when it sent one.
std::string FailureText(const WebRequest& r) {
    std::string why = r.error().empty() ? WebRequest::ResultName(r.result) : r.error();
    if (r.result == WebRequest::Result::ProtocolError) {
        OrderedJson j = OrderedJson::parse(r.text(), nullptr, false);
        if (j.is_object() && j.contains("error") && j["error"].is_string()) {
            std::string message = j["error"].get<std::string>();
            // Keeps a long reply from flooding the log: 500 bytes are cut to the first 200 plus
            // "...".
            if (message.size() > 200) message = message.substr(0, 200) + "...";
            why += ": " + message;
        }
    }
    return why;
}

// "Retry-After" in its seconds form; 0 for anything else (an HTTP date is not worth the parsing here:
// the usual back-off takes over).
double RetryAfterSeconds(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    double seconds = 0;
    std::size_t digits = 0;
    // Reading stops after nine digits, so an endless number stays bounded. "120" gives 120, while
    // a date starts with a letter, has no digits here and gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9; ++i, ++digits)
        seconds = seconds * 10 + (text[i] - '0');
    return digits > 0 ? seconds : 0;
}

std::string Seconds(double s) {
    // Adding 0.5 before the cut rounds to the nearest second: 2.6 prints as "3 s".
    return std::to_string(static_cast<long long>(s + 0.5)) + " s";
}

}  // namespace

// FilePath reads dataDir, so dataDir has to be initialised before queue; the order of the member
// declarations decides that, not the order in this list. Only the activated values are read here,
// while the queue reads its file on first use.
ServiceRemoteConfig::ServiceRemoteConfig(ServiceEndpoint endpoint, std::filesystem::path dir)
    : endpoint(std::move(endpoint)), dataDir(std::move(dir)), queue(FilePath(kEventsFile)) {
    LoadActivated();
}

ServiceRemoteConfig::~ServiceRemoteConfig() = default;

std::filesystem::path ServiceRemoteConfig::FilePath(const char* name) const {
    // An empty folder means the default data folder; a caller that wants its files elsewhere
    // passes its own.
    return dataDir.empty() ? DataDir::File(name) : dataDir / name;
}

void ServiceRemoteConfig::SetEndpoint(ServiceEndpoint e) {
    endpoint = std::move(e);
    // A reply from the old endpoint must not be taken for the new one's, so the request is
    // dropped. Its waiters are moved out and told Canceled later, which keeps the promise that
    // callbacks never run inside a call.
    if (fetch) {
        fetch.reset();
        auto waiters = std::move(fetchDone);
        fetchDone = nullptr;
        if (waiters) Later([waiters] { waiters(TaskStatus::Canceled); });
    }
    // Only the request is dropped. Its events were never acknowledged, so they are still queued
    // and go to the new endpoint under the same numbers.
    batch.reset();
    batchSeqs.clear();
    // Clears any back-off earned by the old endpoint, including the long wait SendBatch sets when
    // there is no usable address.
    sendWait = 0;
    retryDelay = kFirstRetrySeconds;
    warnedNoEndpoint = false;
}

std::string ServiceRemoteConfig::ServiceUrl(const char* path, std::string& why) const {
    if (endpoint.baseUrl.empty()) {
        why = "no service endpoint set";
        return {};
    }
    if (endpoint.baseUrl.rfind("https://", 0) != 0) {
        why = "the service address is not an https address";
        return {};
    }
    if (endpoint.slug.empty()) {
        why = "the game slug is empty";
        return {};
    }
    std::string base = endpoint.baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now, so the join has exactly one. The slug "my game" with path
    // "config" ends in "/games_api/my%20game/config".
    return base + "/games_api/" + EscapePathSegment(endpoint.slug) + "/" + path;
}

// ---- configuration ----

void ServiceRemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Everything this stand-in needs (libcurl, the data folder) is part of the program.
    Later([done = std::move(done)] {
        // Callers may pass no callback, and calling an empty std::function throws; the other
        // callbacks are tested for the same reason.
        if (done) done(DependencyStatus::Available);
    });
}

void ServiceRemoteConfig::SetDefaultsAsync(Values values, std::function<void()> done) {
    // Replaces the earlier defaults as a whole, with no merging, and GetBoolean sees them at once;
    // only the callback waits.
    defaults = std::move(values);
    Later([done = std::move(done)] {
        if (done) done();
    });
}

void ServiceRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) {
    // Values fetched 30 seconds ago satisfy a cacheExpiration of 60 without a request, whereas 0
    // always asks the service. After a failed fetch the status is no longer Success, so the age of
    // older values does not hold back a new try.
    if (info.lastFetchStatus == LastFetchStatus::Success && cacheExpiration.count() > 0 &&
        Clock::Now() - info.fetchTime < cacheExpiration) {
        Later([done = std::move(done)] {
            if (done) done(TaskStatus::RanToCompletion);
        });
        return;
    }
    if (fetch) {
        // One request serves every caller that asks while it is on its way.
        auto earlier = std::move(fetchDone);
        // The callbacks are chained so that earlier callers are answered first. The first caller
        // may have given none, hence the test of `earlier`.
        fetchDone = [earlier, done = std::move(done)](TaskStatus s) {
            if (earlier) earlier(s);
            if (done) done(s);
        };
        return;
    }
    std::string why;
    std::string url = ServiceUrl("config", why);
    if (url.empty()) {
        Log::Warning("Remote config: fetch failed (" + why + "); the values in force stay");
        // The status changes at once, though the callback comes later. `active` and `fetched` are
        // left as they were.
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.failureReason = why;
        Later([done = std::move(done)] {
            if (done) done(TaskStatus::Faulted);
        });
        return;
    }
    fetch = WebRequest::Get(url);
    fetch->SetTimeouts(10, kTimeoutSeconds);
    fetch->SetCaFile(endpoint.caFile);
    fetch->SetHeader("Accept", "application/json");
    fetchDone = std::move(done);
    fetch->Send();  // a request that cannot start is done at once and reported in Update
}

void ServiceRemoteConfig::FinishFetch() {
    // Both are moved out before any callback runs, so a callback that calls FetchAsync starts a
    // new request and does not join the finished one.
    std::unique_ptr<WebRequest> r = std::move(fetch);
    auto done = std::move(fetchDone);
    fetchDone = nullptr;
    std::string why;
    if (r->result == WebRequest::Result::Success) {
        OrderedJson j = OrderedJson::parse(r->text(), nullptr, false);
        if (j.is_object()) {
            // The reply replaces the whole set, so a key the service no longer sends disappears on
            // activation. An empty object counts as a success as well and would activate an empty
            // set.
            fetched.clear();
            for (auto it = j.begin(); it != j.end(); ++it) fetched[it.key()] = it.value();
            hasFetched = true;
            info.lastFetchStatus = LastFetchStatus::Success;
            info.fetchTime = Clock::Now();
            info.failureReason.clear();
            if (done) done(TaskStatus::RanToCompletion);
            return;
        }
        why = "the reply is not a JSON object";
    } else {
        why = FailureText(*r);
    }
    Log::Warning("Remote config: fetch failed (" + why + "); the values in force stay");
    // A set from an earlier successful fetch that is still waiting survives this failure and can
    // be activated; info.fetchTime keeps its time.
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.failureReason = why;
    if (done) done(TaskStatus::Faulted);
}

void ServiceRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    Later([this, done = std::move(done)] {
        // Read when the step runs, not when it was asked for. Of two activations after one fetch,
        // the first reports true and the second false.
        bool activated = hasFetched;
        if (hasFetched) {
            active = std::move(fetched);
            // A moved-from map has no guaranteed content, so it is emptied explicitly.
            fetched.clear();
            hasFetched = false;
            activeFetchTime = info.fetchTime;
            SaveActivated();
        }
        if (done) done(activated);
    });
}

bool ServiceRemoteConfig::GetBoolean(const std::string& key) const {
    // A null active value counts as missing: with null here and a default of true the answer is
    // true.
    if (auto it = active.find(key); it != active.end() && !it->second.is_null()) return ConfigValueAsBool(it->second);
    if (auto it = defaults.find(key); it != defaults.end()) return ConfigValueAsBool(it->second);
    return false;
}

void ServiceRemoteConfig::LoadActivated() {
    std::filesystem::path file = FilePath(kValuesFile);
    const DataDir::ReadResult read = DataDir::ReadFile(file);
    if (read.status == DataDir::ReadResult::Status::Refused) {
        Log::Error("Remote config: " + read.error + "; the defaults are in force");
        return;
    }
    // Without a saved file `active` stays empty and GetBoolean answers from the defaults.
    if (read.status != DataDir::ReadResult::Status::Ok) return;
    OrderedJson j = OrderedJson::parse(read.text, nullptr, false);
    if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) {
        std::filesystem::path aside = DataDir::SetAside(file);
        Log::Error("Remote config: " + file.filename().string() + " is damaged; the defaults are in force" +
                   (aside.empty() ? std::string() : " (the file is kept as " + aside.filename().string() + ")"));
        return;
    }
    // These go straight into `active` and leave hasFetched and info alone. ActivateAsync therefore
    // reports false until a fetch brings something, and the first fetch of a run is not skipped as
    // recent.
    for (auto it = j["values"].begin(); it != j["values"].end(); ++it) active[it.key()] = it.value();
    if (j.contains("fetchTime") && j["fetchTime"].is_number_integer())
        activeFetchTime = std::chrono::system_clock::time_point(std::chrono::seconds(j["fetchTime"].get<int64_t>()));
}

void ServiceRemoteConfig::SaveActivated() {
    OrderedJson j;
    j["fetchTime"] = UnixSeconds(activeFetchTime);
    // Written as an object even with no values, since LoadActivated treats anything else as
    // damage.
    j["values"] = OrderedJson::object();
    for (const auto& [key, value] : active) j["values"][key] = value;
    std::string error;
    // A failed write affects only the next start; the values stay in force for this run.
    if (!DataDir::WriteAtomically(FilePath(kValuesFile), j.dump(), &error))
        Log::Error("Remote config: cannot keep the activated values: " + error);
}

// ---- analytics ----

void ServiceRemoteConfig::SetAnalyticsCollectionEnabled(bool enabled) {
    if (enabled != collection) Log::Info(std::string("Analytics collection ") + (enabled ? "on" : "off"));
    // Events already queued are kept when collection goes off. Update then starts no new batch but
    // still handles the reply to one on its way.
    collection = enabled;
}

void ServiceRemoteConfig::LogEvent(const std::string& name) {
    if (!collection) return;
    if (!queue.Add(name, UnixSeconds(Clock::Now()))) return;
    // The short delay lets events logged close together share a batch. A wait already running is
    // not restarted, so steady logging cannot put off sending and a new event cannot cut a
    // back-off short.
    if (!batch && sendWait <= 0) sendWait = kBatchDelaySeconds;
}

void ServiceRemoteConfig::SendBatch() {
    std::string why;
    std::string url = ServiceUrl("analytics", why);
    if (url.empty()) {
        if (!warnedNoEndpoint)
            Log::Warning("Analytics: " + why + "; " + std::to_string(queue.Size()) +
                         " events wait in the data folder");
        // One warning is enough until SetEndpoint clears the flag; otherwise it would come back
        // after each wait.
        warnedNoEndpoint = true;
        sendWait = kMaxRetrySeconds;  // SetEndpoint sends at once
        return;
    }
    std::vector<AnalyticsEvent> events = queue.NextBatch();
    batchSeqs.clear();
    // FinishBatch compares the reply with these numbers, because the queue may change while the
    // request is on its way.
    for (const auto& e : events) batchSeqs.push_back(e.seq);
    batch = WebRequest::Post(url, AnalyticsQueue::BatchBody(events), "application/json");
    if (!endpoint.device.empty()) batch->SetHeader("Authorization", endpoint.device);
    batch->SetTimeouts(10, kTimeoutSeconds);
    batch->SetCaFile(endpoint.caFile);
    batch->Send();
}

void ServiceRemoteConfig::FinishBatch() {
    std::unique_ptr<WebRequest> r = std::move(batch);
    std::string why;
    if (r->result == WebRequest::Result::Success) {
        if (auto acked = AnalyticsQueue::ParseAck(r->text(), why)) {
            // Only what this batch carried: the service cannot acknowledge an event it never got.
            std::set<int64_t> sent(batchSeqs.begin(), batchSeqs.end());
            std::vector<int64_t> drop;
            for (int64_t s : *acked)
                if (sent.count(s)) drop.push_back(s);
            // Repeats must go before the sizes are compared. With 1, 2, 3 sent and [2, 2, 3, 9]
            // acknowledged, drop becomes [2, 3], event 1 stays queued and "1 of them" is reported.
            std::sort(drop.begin(), drop.end());
            drop.erase(std::unique(drop.begin(), drop.end()), drop.end());
            queue.Acknowledge(drop);
            // drop holds distinct numbers taken from sent, so equal sizes mean that the whole
            // batch was confirmed.
            if (drop.size() == sent.size()) {
                retryDelay = kFirstRetrySeconds;
                sendWait = 0;  // the next batch, if any, goes next frame
                return;
            }
            why = std::to_string(sent.size() - drop.size()) + " of them not acknowledged";
        }
    } else {
        why = FailureText(*r);
        if (r->responseCode == 429) {
            // The service says when it takes the next batch: sooner would only be refused again, and a
            // doubled delay would wait far longer than it asks.
            const double asked = RetryAfterSeconds(r->RetryAfter());
            // A reply asking for 30 seconds waits 30, within the limits of one second and
            // kMaxRetrySeconds. Without a usable number the current retryDelay is used, and it is
            // not doubled on this path.
            sendWait = std::clamp(asked > 0 ? asked : retryDelay, 1.0, kMaxRetrySeconds);
            Log::Warning("Analytics: the service asks to wait before the next batch (" + why + "); " +
                         std::to_string(batchSeqs.size()) + " events stay queued, next try in " + Seconds(sendWait));
            return;
        }
    }
    Log::Warning("Analytics: a batch of " + std::to_string(batchSeqs.size()) + " events was not delivered (" + why +
                 "); they stay queued, next try in " + Seconds(retryDelay));
    // The current delay is used first and doubled afterwards, so failures in a row wait one, two,
    // then four times the first delay, up to the cap. A partly acknowledged batch ends here too,
    // with its confirmed events already removed.
    sendWait = retryDelay;
    retryDelay = std::min(retryDelay * 2, kMaxRetrySeconds);
}

// ---- per frame ----

void ServiceRemoteConfig::Update(double dt) {
    // Taken out first: a continuation may start further operations, which answer next frame.
    auto steps = std::move(pending);
    // A moved-from vector has no guaranteed content; clearing it makes sure no step runs twice.
    pending.clear();
    for (auto& step : steps) step();
    // Runs after the postponed steps, so an activation asked for before this reply arrived does
    // not pick up its values.
    if (fetch && fetch->IsDone()) FinishFetch();
    if (batch && batch->IsDone()) FinishBatch();
    // Only one batch may be out at a time, because batchSeqs describes a single request.
    if (!collection || batch) return;
    if (sendWait > 0) {
        // The wait counts down only while collection is on and no batch is out.
        sendWait -= dt;
        if (sendWait > 0) return;
    }
    // With nothing queued sendWait stays at or below zero, which lets the next LogEvent start a
    // fresh delay.
    if (queue.Size() == 0) return;
    SendBatch();
}

}  // namespace pf
