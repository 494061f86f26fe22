/*
 * Drives the remote configuration SDK through a chain of callbacks: dependency check, defaults,
 * fetch, activation. Start begins the chain, and each step starts the next from its callback. The
 * SDK and its endpoint live in function-local statics, apart from the manager object, so both can
 * be set before a manager exists. The `app` pointer marks a finished dependency check; fetching
 * and reading the flag are refused while it is null.
 */
#include "services/manager_remote_config.h"

#include <chrono>
#include <ctime>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/service_slot.h"
#include "engine/time.h"
#include "platform/remote_config/service_remote_config.h"
#include "services/manager_quenta.h"
#include "settings/settings.h"

namespace pf {
namespace {

ServiceSlot<IRemoteConfig, ServiceRemoteConfig>& SdkSlot() {
    static ServiceSlot<IRemoteConfig, ServiceRemoteConfig> sdk;
    return sdk;
}

// Kept apart from the SDK, so the endpoint can be set before there is one and still holds after
// SetSdk swaps it.
struct EndpointSetting {
    std::string baseUrl, caFile, device;
};
EndpointSetting& EndpointSlot() {
    static EndpointSetting e;
    return e;
}

std::string UtcText(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    // The text is 23 characters plus the terminator, so 32 bytes are enough for a four-digit year.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

struct RemoteLink final : QuentaRemoteLink {
    bool ShouldDisplayPopUp() override { return ManagerRemoteConfig::ShouldDisplayPopUp(); }
    void RegisterPopup20() override { ManagerRemoteConfig::RegisterPopup20(); }
    void RegisterPopup20Clicked() override { ManagerRemoteConfig::RegisterPopup20Clicked(); }
};

}  // namespace

// ---- wiring ----

std::unique_ptr<QuentaRemoteLink> ManagerRemoteConfig::MakeQuentaRemoteLink() { return std::make_unique<RemoteLink>(); }

void ManagerRemoteConfig::SetSdk(std::unique_ptr<IRemoteConfig> sdk) {
    SdkSlot().Set(std::move(sdk));
    // `app` is a raw pointer to the SDK just replaced. Null makes fetches and flag reads refuse
    // until the dependency check has run again.
    if (ManagerRemoteConfig* m = instance.Get()) m->app = nullptr;  // the new SDK has to start again
}

IRemoteConfig& ManagerRemoteConfig::Sdk() {
    // Only the default the slot makes is pointed at the endpoint here; one handed in via SetSdk gets
    // it from the next SetServiceEndpoint.
    if (IRemoteConfig* sdk = SdkSlot().Existing()) return *sdk;
    IRemoteConfig& made = SdkSlot().Get();
    ApplyEndpoint();
    return made;
}

void ManagerRemoteConfig::SetServiceEndpoint(std::string baseUrl, std::string caFile, std::string device) {
    EndpointSlot() = {std::move(baseUrl), std::move(caFile), std::move(device)};
    // With no SDK yet there is nothing to configure; Sdk() applies the stored endpoint when it
    // makes the default one.
    if (SdkSlot().Existing()) ApplyEndpoint();
}

void ManagerRemoteConfig::ApplyEndpoint() {
    // Only the desktop client takes an endpoint. The cast gives null for any other implementation,
    // and also when no SDK exists, and the call then does nothing.
    if (auto* service = dynamic_cast<ServiceRemoteConfig*>(SdkSlot().Existing()))
        service->SetEndpoint(
            {EndpointSlot().baseUrl, EndpointSlot().caFile, Settings::GameName(), EndpointSlot().device});
}

void ManagerRemoteConfig::ResetState() {
    instance.Reset();
    SdkSlot().Reset();
    EndpointSlot() = {};
}

// ---- life cycle ----

void ManagerRemoteConfig::Init() {
    // The earlier manager's object goes first, so two managers do not both update the SDK.
    if (ManagerRemoteConfig* old = instance.Get()) Destroy(old->gameObject());
    GameObject* go = GameObject::Create(kObjectName);
    DontDestroyOnLoad(go);
    instance = go->AddComponent<ManagerRemoteConfig>();
}

void ManagerRemoteConfig::Start() { InitializeGlobalSdk(); }

// Unscaled time keeps the SDK's clock independent of the game's time scale.
void ManagerRemoteConfig::Update() { Sdk().Update(Time::unscaledDeltaTime()); }

void ManagerRemoteConfig::InitializeGlobalSdk() {
    // The slug is read now: the settings are in place by the time the boot starts the services.
    ApplyEndpoint();
    // The callbacks in this chain capture a handle, not `this`, because an answer may arrive after
    // Init has replaced the manager; the handle then gives null and the answer is dropped.
    Handle<ManagerRemoteConfig> self(this);
    Sdk().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        ManagerRemoteConfig* m = self.Get();
        if (!m) return;
        if (status != DependencyStatus::Available) {
            Log::Error(std::string("Could not resolve all remote config dependencies: ") + ToString(status) +
                       "; the remote configuration is not safe to use");
            return;
        }
        // Set before the defaults are registered, because the fetch that follows them is refused
        // while `app` is null.
        m->app = &Sdk();
        m->SetRemoveConfigDefaults();
    });
}

void ManagerRemoteConfig::SetRemoveConfigDefaults() {
    Handle<ManagerRemoteConfig> self(this);
    // The fetch waits for this callback, so the flag has its default before service values can
    // arrive.
    Sdk().SetDefaultsAsync({{strShouldDisplay, valueShouldDisplay}}, [self] {
        if (ManagerRemoteConfig* m = self.Get()) m->FetchRemoteConfig();
    });
}

// ---- fetch and activation ----

void ManagerRemoteConfig::CallFetchRemote() {
    if (!instance.Get()) {
        Log::Info("RemoteConfigManager, instance not created, creating one");
        Init();
    }
    instance.Get()->FetchRemoteConfig();
}

void ManagerRemoteConfig::FetchRemoteConfig() {
    if (!app) {
        Log::Error("Remote config: the SDK must be initialised before fetching");
        return;
    }
    Log::Info("Fetching data...");
    Handle<ManagerRemoteConfig> self(this);
    // A cache lifetime of zero: every fetch asks the service.
    Sdk().FetchAsync(std::chrono::seconds(0), [self](TaskStatus status) {
        ManagerRemoteConfig* m = self.Get();
        if (!m) return;
        // Only a cancelled fetch stops here. Any other status goes on to the activation step,
        // where lastFetchStatus decides whether there is something to activate.
        if (status == TaskStatus::Canceled) {
            Log::Info(std::string("FetchAsync incomplete: Status '") + ToString(status) + "'");
            return;
        }
        m->ActivateRetrievedRemoteConfigValues();
    });
}

void ManagerRemoteConfig::ActivateRetrievedRemoteConfigValues() {
    ConfigInfo info = Sdk().Info();
    if (info.lastFetchStatus != LastFetchStatus::Success) return;  // the values active before stay
    Handle<ManagerRemoteConfig> self(this);
    // The fetch time is copied into the callback, since `info` is a local that may be gone by
    // then.
    Sdk().ActivateAsync([self, fetchTime = info.fetchTime](bool) {
        ManagerRemoteConfig* m = self.Get();
        if (!m) return;
        Log::Info("Remote data loaded and ready (last fetch time " + UtcText(fetchTime) + ").");
        m->OnFetchSuccess();
    });
}

void ManagerRemoteConfig::OnFetchSuccess() {
    Log::Info("Remote config, fetch success");
    // Logs the combined answer, so it reads False for a player without a partner id whatever the
    // service sent.
    Log::Info(std::string("PopUp value : ") + (ShouldDisplayPopUp() ? "True" : "False"));
}

bool ManagerRemoteConfig::ShouldDisplayPopUp() {
    // Asked first, so a player who is no partner gets a plain false without the error lines below.
    if (!ManagerQuenta::IsQuenta()) return false;
    ManagerRemoteConfig* m = instance.Get();
    if (!m) {
        Log::Error("ManagerRemoteConfig is not initialised");
        return false;
    }
    if (!m->app) {
        Log::Error("Remote config: the SDK must be initialised before reading values");
        return false;
    }
    return m->app->GetBoolean(m->strShouldDisplay);
}

// ---- analytics ----

void ManagerRemoteConfig::RegisterPopup20() { Sdk().LogEvent("popup_20_show"); }

// Goes through Sdk() and not `app`, so the event does not depend on a finished dependency check.
void ManagerRemoteConfig::RegisterPopup20Clicked() { Sdk().LogEvent("popup_20_clicked"); }

void ManagerRemoteConfig::SetAnalyticsCollectionEnabled(bool enabled) { Sdk().SetAnalyticsCollectionEnabled(enabled); }

}  // namespace pf
