#pragma once
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "services/ad_partner_link.h"
#include "services/quenta_remote_link.h"

namespace pf {

// The partner rewards programme: identifies the device to the partner service by its advertising id,
// encrypted under the service's RSA key, and reports ad views to it (at boot, after every displayed
// interstitial and every rewarded-ad reward). The service answers with the player's partner id, which
// the save store keeps; holding one makes a partner player. It also counts minutes of play in 12-hour
// windows: at 20 the ads switch to the restricted waterfall and partner players may be invited to
// open the partner app. Lives on the persistent object "ManagerQuenta"; its state is static.
class ManagerQuenta : public Component {
public:
    static constexpr const char* kObjectName = "ManagerQuenta";
    static constexpr const char* kSlugToken = "##game-slug##";
    static constexpr const char* kEmbeddedHost = "embedded";
    static constexpr int kWindowSeconds = 43200;
    // A partner id longer than this is refused: no service hands out such ids, and the save store
    // keeps every value in one preference string.
    static constexpr std::size_t kMaxPartnerIdLength = 256;

    // Authored: the balance toast (a template, one copy per showing) and the 20-minute invitation.
    Prefab popUpBalance;
    Handle<GameObject> popUp20Minutes;
    GameObject* toastParent = nullptr;  // where toast copies go (the manager's canvas)

    static inline Handle<ManagerQuenta> instance{};
    static inline bool isInit = false;
    static inline std::string url;        // endpoint template with kSlugToken
    static inline std::string publicKey;  // PEM text
    static inline std::string caFile;     // authority the service is verified against; empty: system's
    static inline std::string advId;
    static inline std::string encodedId;
    static inline std::string _requestResult;
    static inline float timerBeforePopupUpdateBalance = 0;
    static inline float currentTimer = 0;
    static inline int baseT = 20;
    static inline bool hasRecievedID = false;
    // Connect and total limits of one service call, in seconds.
    static inline double connectTimeoutSeconds = 10;
    static inline double requestTimeoutSeconds = 20;

    static bool IsQuenta();
    static bool HasRecievedID() { return hasRecievedID; }
    static void SetupAdvId();
    static void Init();
    static void CallApi();
    void CallBalancePopUp();
    void Call20MinutesPopUp();
    void ClickDownload();
    static std::string RsaEncryptWithPublic(const std::string& clearText, const std::string& key);
    static std::string GetAndroidAdvertiserId();
    static std::string HexToBase64(const std::string& hexString);
    static std::string GetAdID() { return advId; }
    static std::string GetRequestStatus() { return _requestResult; }
    static void CheckResetTimer();
    static void CheckRestrictWaterfall();

    // The live balance toast, null when none is up.
    GameObject* LiveBalanceToast() const { return liveBalance.Get(); }

    // The remote flag and analytics events (null puts back "nothing fetched, analytics off").
    static void SetRemoteLink(std::unique_ptr<QuentaRemoteLink> link);
    static QuentaRemoteLink& Remote();
    // The ad manager's view of this service, to hand to ManagerAds::SetPartner.
    static std::unique_ptr<AdPartnerLink> MakeAdPartnerLink();
    // Back to a fresh run: statics at their initial values (the embedded service keeps running).
    static void ResetState();

    void Update() override;
    void OnApplicationQuit() override;

private:
    static ManagerQuenta* Instance();
    static void InitQuenta();
    // Picks the service from the settings (starting the embedded one when asked); false when there is
    // no usable service.
    static bool ConfigureEndpoint();
    void PostAPICall();
    Routine RequestRoutine(std::string _autho, bool _displayPopup);
    Routine DelayedPost(float seconds);
    void SpawnPopUp20Minutes();
    void TryOpenQuenta();

    Handle<GameObject> liveBalance;
};

}  // namespace pf
