/*
 * Answers the start of the consent tool from the device's region and a JSON decision file, and
 * turns the user's dialog answer into the next stored decision. Initialize loads `region` and
 * `current`, so it has to run before ShowFirstLayer, which copies both into a new dialog. The
 * dialog's `decide` hook leads back to Decide, which updates `current`, writes the file, destroys
 * the dialog and only then runs the waiting callback.
 */
#include "platform/consent/desktop_consent.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/clock.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/consent/consent_region.h"

namespace pf {
namespace {

using Json = nlohmann::ordered_json;

// The literal Z is true because gmtime_r gives UTC. With a four-digit year the text takes 20
// characters and a terminator, which fits the 32 bytes.
std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock::Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

bool IsKnownHow(const std::string& how) {
    return how == ConsentDialog::kAcceptAll || how == ConsentDialog::kDenyAll || how == ConsentDialog::kChosen;
}

}  // namespace

// Reads the services from `options`, since `o` has been moved from by then.
DesktopConsent::DesktopConsent(DesktopConsentOptions o) : options(std::move(o)) { current = options.services; }

DesktopConsent::~DesktopConsent() {
    // The dialog may outlive the tool (a test replacing it): it must not call back into it.
    if (ConsentDialog* d = dialog.Get()) d->decide = nullptr;
}

std::optional<DesktopConsent::Decision> DesktopConsent::ReadDecision() const {
    if (options.file.empty()) return std::nullopt;
    const DataDir::ReadResult read = DataDir::ReadFile(options.file);
    if (read.status == DataDir::ReadResult::Status::Missing) return std::nullopt;
    if (read.status != DataDir::ReadResult::Status::Ok) {
        SetAside("cannot be read (" + read.error + ")");
        return std::nullopt;
    }

    // With exceptions off, broken text parses to a discarded value. That is no object, so it ends
    // up in the same "is damaged" branch as a wrong shape.
    const Json j = Json::parse(read.text, nullptr, false);
    Decision d;
    bool ok = j.is_object();
    // The first missing or non-string key clears `ok`, and later calls then skip their lookup.
    auto str = [&](const char* key, std::string& out) {
        auto it = ok ? j.find(key) : j.end();
        if (ok && it != j.end() && it->is_string()) out = it->get<std::string>();
        else ok = false;
    };
    str("rulesetVersion", d.rulesetVersion);
    str("decidedAt", d.decidedAt);
    str("decision", d.how);
    if (ok && !IsKnownHow(d.how)) ok = false;
    auto services = ok ? j.find("services") : j.end();
    if (ok && (services == j.end() || !services->is_array())) ok = false;
    if (ok) {
        for (const Json& s : *services) {
            auto id = s.is_object() ? s.find("templateId") : s.end();
            auto status = s.is_object() ? s.find("status") : s.end();
            // The object test comes first so that `id` and `status` are dereferenced only when
            // they were really found. One bad entry rejects the whole decision.
            if (!s.is_object() || id == s.end() || !id->is_string() || status == s.end() || !status->is_boolean()) {
                ok = false;
                break;
            }
            // The file holds no display names. Initialize copies just the status onto the listed
            // services, so this empty name never reaches the dialog.
            d.consents.push_back({id->get<std::string>(), "", status->get<bool>()});
        }
    }
    if (!ok) {
        SetAside("is damaged");
        return std::nullopt;
    }
    return d;
}

void DesktopConsent::SetAside(const std::string& what) const {
    // Moved, never followed or emptied: a link goes aside as a link, a folder with what it holds.
    const std::filesystem::path aside = DataDir::SetAside(options.file);
    Log::Error("CONSENT: the decision file " + options.file.string() + " " + what +
               (aside.empty() ? std::string(" and could not be moved aside") : "; kept as " + aside.string()) +
               "; the user is asked again");
}

// Every start answers ready: a decision file it cannot use is set aside and the user asked again, so
// the error path is never taken (ads never start unasked on a file nobody can read).
void DesktopConsent::Initialize(ReadyCallback onReady, ErrorCallback /*onError*/) {
    if (options.services.empty()) throw std::runtime_error("the consent tool lists no services");

    region = ConsentRegion::Device(options.configuredRegion);
    ConsentStatus status;
    status.bannerRequiredAtLocation = ConsentRegion::BannerRequired(region);
    // Back to the assumed answers, so a repeated start does not build on those of an earlier one.
    current = options.services;

    std::optional<Decision> stored = ReadDecision();
    bool decided = false;
    if (stored && stored->rulesetVersion != options.rulesetVersion) {
        Log::Info("CONSENT: the decision on file was taken under ruleset " + stored->rulesetVersion +
                  "; the current one is " + options.rulesetVersion + ", so the user is asked again");
    } else if (stored) {
        // Every listed service needs an answer on file; a service added since asks again.
        decided = true;
        for (ServiceConsent& s : current) {
            bool found = false;
            for (const ServiceConsent& on : stored->consents)
                if (on.templateId == s.templateId) {
                    s.status = on.status;
                    found = true;
                    break;
                }
            if (!found) decided = false;
        }
        // A partial match is dropped whole. With A and B listed and only A on file, A's status was
        // already copied above; without this reset the dialog would open with half of an old
        // answer.
        if (!decided) current = options.services;
    }
    // Where no banner is needed the user is not asked even without a decision, and the consents
    // reported are then the assumed ones.
    status.shouldCollectConsent = status.bannerRequiredAtLocation && !decided;
    status.consents = current;
    if (onReady) onReady(status);
}

bool DesktopConsent::IsFirstLayerShown() const {
    // An answered dialog no longer counts as shown, even if its object still exists.
    ConsentDialog* d = dialog.Live();
    return d && !d->Answered();
}

void DesktopConsent::ShowFirstLayer(ResponseCallback callback) {
    // Stored before the check below, so a call made while the dialog is up still takes over the
    // answer.
    onDismiss = std::move(callback);
    if (IsFirstLayerShown()) return;

    GameObject* object = GameObject::CreateUI("ConsentDialog", nullptr);
    // Authored inactive and woken once the look is in place.
    object->SetActive(false);
    DontDestroyOnLoad(object);
    auto* d = object->AddComponent<ConsentDialog>();
    // The dialog toggles its own copy; `current` changes only once Decide runs.
    d->services = current;
    d->region = region;
    // Holds a bare `this`, which is why the destructor clears `decide`.
    d->decide = [this](const char* how, const std::vector<ServiceConsent>& answer) { Decide(how, answer); };
    dialog = Handle<ConsentDialog>(d);
    if (options.buildDialog) options.buildDialog(*d);
    else Log::Warning("CONSENT: no dialog look is set up; the dialog waits for an answer without one");
    object->SetActive(true);
}

void DesktopConsent::Decide(const char* how, const std::vector<ServiceConsent>& answer) {
    // Updated before the write, so the answer holds for this run even if storing it fails.
    current = answer;
    Decision d{options.rulesetVersion, UtcNow(), how, answer};
    if (!WriteDecision(d)) Log::Error("CONSENT: the decision applies to this run only; the user is asked again next time");
    if (ConsentDialog* shown = dialog.Get()) {
        // ConsentDialog::Finish runs a copy of this function, so clearing the member does not
        // destroy the lambda still executing.
        shown->decide = nullptr;
        Destroy(shown->gameObject());
    }
    dialog.Reset();
    // Moved out first: the callback may ask for the dialog again.
    ResponseCallback callback = std::move(onDismiss);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onDismiss = nullptr;
    if (callback) callback(answer);
}

bool DesktopConsent::WriteDecision(const Decision& d) const {
    if (options.file.empty()) return false;
    Json j;
    j["rulesetVersion"] = d.rulesetVersion;
    j["decidedAt"] = d.decidedAt;
    j["decision"] = d.how;
    Json services = Json::array();
    for (const ServiceConsent& s : d.consents) services.push_back({{"templateId", s.templateId}, {"status", s.status}});
    j["services"] = services;
    std::string error;
    std::error_code ec;
    // The error code keeps a failure here from throwing; the write below decides the result.
    std::filesystem::create_directories(options.file.parent_path(), ec);
    if (!DataDir::WriteAtomically(options.file, j.dump(2) + "\n", &error)) {
        Log::Error("CONSENT: cannot store the decision in " + options.file.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace pf
