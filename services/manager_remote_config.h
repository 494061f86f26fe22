#pragma once
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/json_record.h"
#include "engine/object.h"
#include "platform/remote_config/remote_config.h"
#include "services/quenta_remote_link.h"

namespace pf {

// Remote configuration and analytics: starts the SDK at boot, registers the default of the one remote
// flag the game reads ("displayPopup", the partner invitation), fetches and activates the service's
// values, and logs the invitation's analytics events. Lives on its own scene object, which survives
// scene loads.
class ManagerRemoteConfig : public Component {
public:
    static constexpr const char* kObjectName = "ManagerRemoteConfig";

    static inline Handle<ManagerRemoteConfig> instance{};
    // The SDK's app once its dependencies are available; every remote read requires it.
    IRemoteConfig* app = nullptr;
    std::string strShouldDisplay = "displayPopup";
    OrderedJson valueShouldDisplay;  // null: registered without a value, so the flag reads false

    // Boot: replaces any earlier manager with a fresh one; the SDK starts before its first frame.
    static void Init();
    static void CallFetchRemote();
    void FetchRemoteConfig();
    // True only for a partner player once the service's flag is active and true.
    static bool ShouldDisplayPopUp();
    static void RegisterPopup20();
    static void RegisterPopup20Clicked();
    // The analytics collection switch the consent decision sets. Off until then.
    static void SetAnalyticsCollectionEnabled(bool enabled);

    // Where the desktop service answers ("https://host:port"); an empty `caFile` trusts the system's
    // authorities. The game's slug is Settings::GameName(). Without an endpoint every fetch fails
    // cleanly and the values in force stay.
    static void SetServiceEndpoint(std::string baseUrl, std::string caFile, std::string device = {});
    // What the partner manager reads and logs through (its ManagerQuenta::SetRemoteLink).
    static std::unique_ptr<QuentaRemoteLink> MakeQuentaRemoteLink();
    // Wiring: the SDK in use (null: the desktop service client, made on first use).
    static void SetSdk(std::unique_ptr<IRemoteConfig> sdk);
    static IRemoteConfig& Sdk();
    // Back to a fresh run: no manager, no SDK, no endpoint.
    static void ResetState();

    void Start() override;
    void Update() override;

private:
    void InitializeGlobalSdk();
    void SetRemoveConfigDefaults();
    void ActivateRetrievedRemoteConfigValues();
    void OnFetchSuccess();
    static void ApplyEndpoint();
};

}  // namespace pf
