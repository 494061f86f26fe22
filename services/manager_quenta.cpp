/*
 * Identifies the device to the partner service and keeps the partner id that comes back.
 * SetupAdvId picks the endpoint and key, encrypts the advertising id into encodedId and posts it;
 * CallApi later posts the same encodedId and raises the balance toast on success. Both go through
 * RequestRoutine, which saves the id that IsQuenta reads. Init lets Update start counting play
 * minutes in the save store; at baseT it restricts the ad waterfall and may show the invitation.
 * SetupAdvId has to run before CallApi, since it fills url and encodedId.
 */
#include "services/manager_quenta.h"

#include <chrono>

#include "data/manager_save.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/service_slot.h"
#include "engine/time.h"
#include "engine/web/web_request.h"
#include "platform/device/advertising_id.h"
#include "platform/device/app_launcher.h"
#include "platform/rsa/rsa_encryption.h"
#include "platform/url_opener.h"
#include "services/embedded_partner_service.h"
#include "services/manager_ads.h"
#include "services/manager_quenta_popups.h"
#include "services/partner_endpoint.h"
#include "settings/settings.h"

namespace pf {
namespace {

constexpr float kMinuteSeconds = 60;
constexpr std::size_t kMaxLoggedReply = 512;

// The base link answers as a remote configuration that never asks for the popup.
ServiceSlot<QuentaRemoteLink>& RemoteSlot() {
    static ServiceSlot<QuentaRemoteLink> link;
    return link;
}

// The search resumes after the inserted text, so a replacement that itself contains `what` is not
// replaced again and the loop ends.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A reply goes to the log as one line of bounded length: a line break in it could forge log lines,
// and a reply of megabytes would flood the log.
std::string LoggableReply(const std::string& body) {
    std::string out;
    // The cut is made before escaping: a 600-byte reply gives its first 512 bytes, then "... (600
    // bytes)". An escaped line break takes two characters, so the result can be somewhat longer
    // than the limit.
    for (char c : body.substr(0, kMaxLoggedReply)) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (static_cast<unsigned char>(c) < 0x20) out += '?';
        else out += c;
    }
    if (body.size() > kMaxLoggedReply) out += "... (" + std::to_string(body.size()) + " bytes)";
    return out;
}

// Why a partner id cannot be kept by the save store, whose string joins "name::value" entries with
// "||" and escapes nothing; empty when it can.
std::string UnstorableBecause(const std::string& id) {
    if (id.size() > ManagerQuenta::kMaxPartnerIdLength)
        return std::to_string(id.size()) + " characters, at most " + std::to_string(ManagerQuenta::kMaxPartnerIdLength);
    if (id.find("::") != std::string::npos || id.find("||") != std::string::npos) return "it holds \"::\" or \"||\"";
    if (!id.empty() && (id.front() == ':' || id.front() == '|' || id.back() == ':' || id.back() == '|'))
        return "it starts or ends with ':' or '|'";
    return {};
}

int NowUnixSeconds() {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::Now().time_since_epoch()).count());
}

// Holds no state: each call forwards to the live value, so the ad code sees a partner id as soon
// as it is saved.
class QuentaAdLink final : public AdPartnerLink {
public:
    bool IsQuenta() const override { return ManagerQuenta::IsQuenta(); }
    std::string QuentaID() const override { return ManagerSave::QuentaID(); }
    std::string DeviceUniqueIdentifier() const override { return AdvertisingId::Get(); }
    void CallApi() override { ManagerQuenta::CallApi(); }
};

}  // namespace

// ---- wiring ----

void ManagerQuenta::SetRemoteLink(std::unique_ptr<QuentaRemoteLink> link) { RemoteSlot().Set(std::move(link)); }
QuentaRemoteLink& ManagerQuenta::Remote() { return RemoteSlot().Get(); }

std::unique_ptr<AdPartnerLink> ManagerQuenta::MakeAdPartnerLink() { return std::make_unique<QuentaAdLink>(); }

// These values repeat the header's initialisers, so a changed default has to change in both
// places. The remote link and the saved id, minutes and window start are left alone.
void ManagerQuenta::ResetState() {
    instance.Reset();
    isInit = false;
    url.clear();
    publicKey.clear();
    caFile.clear();
    advId.clear();
    encodedId.clear();
    _requestResult.clear();
    timerBeforePopupUpdateBalance = 0;
    currentTimer = 0;
    baseT = 20;
    hasRecievedID = false;
    connectTimeoutSeconds = 10;
    requestTimeoutSeconds = 20;
}

// A handle that is no longer live is dropped and the object is looked up again by name. The result
// is null without an engine, or when the object or its component is missing, so callers check it.
ManagerQuenta* ManagerQuenta::Instance() {
    if (ManagerQuenta* m = instance.Live()) return m;
    instance.Reset();
    if (!Engine::Exists()) return nullptr;
    if (GameObject* g = Engine::Current().FindObject(kObjectName))
        if (auto* m = g->GetComponent<ManagerQuenta>()) instance = Handle<ManagerQuenta>(m);
    return instance.Get();
}

// "-1" is the stored value that stands for no partner id.
bool ManagerQuenta::IsQuenta() { return ManagerSave::QuentaID() != "-1"; }

// ---- the service ----

bool ManagerQuenta::ConfigureEndpoint() {
    // Each failure leaves url empty. SetupAdvId carries on regardless, and RequestRoutine then
    // logs that no service is configured.
    const std::string host = Settings::PartnerApiHost();
    PartnerEndpoint endpoint;
    if (host == kEmbeddedHost) {
        std::string error;
        if (!EmbeddedPartnerService::Start(&error)) {
            Log::Error("PARTNER: the embedded partner service did not start: " + error);
            url.clear();
            return false;
        }
        endpoint = EmbeddedPartnerService::Endpoint();
        publicKey = EmbeddedPartnerService::PublicKeyPem();
    } else if (UrlOpener::IsWebUrl(host) && host.rfind("https://", 0) == 0) {
        endpoint.baseUrl = host;
        while (!endpoint.baseUrl.empty() && endpoint.baseUrl.back() == '/') endpoint.baseUrl.pop_back();
        endpoint.caFile = Settings::PartnerCaFile();
        publicKey = Settings::PartnerPublicKey();
    } else {
        Log::Error("PARTNER: partnerApiHost \"" + host + "\" is neither \"embedded\" nor an https:// address");
        url.clear();
        return false;
    }
    // The slug token stays in the template; RequestRoutine fills in the game name for each
    // request.
    url = endpoint.baseUrl + "/games_api/" + kSlugToken + "/ping";
    // Copied before the endpoint is moved away on the next line.
    caFile = endpoint.caFile;
    PartnerEndpoint::Set(std::move(endpoint));
    return true;
}

// Any standard exception ends as an empty id, which makes SetupAdvId skip the encryption and post
// an empty Authorization value.
std::string ManagerQuenta::GetAndroidAdvertiserId() {
    // The desktop keeps its own per-install id; an opt-out gives none, as a phone with tracking limited.
    try {
        return AdvertisingId::Get();
    } catch (const std::exception&) {
        return {};
    }
}

std::string ManagerQuenta::RsaEncryptWithPublic(const std::string& clearText, const std::string& key) {
    return RsaEncryption::EncryptWithPublicPem(clearText, key);
}

// Colons are only separators: "4D:61" becomes "4D61", then the bytes 0x4D and 0x61, and "TWE=" in
// Base64. A pair with a character that is not a hex digit throws std::invalid_argument.
std::string ManagerQuenta::HexToBase64(const std::string& hexString) {
    std::string hex = ReplaceAll(hexString, ":", "");
    std::string bytes;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("HexToBase64: \"" + hex.substr(i, 2) + "\" is not hexadecimal");
        bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
    return RsaEncryption::Base64(bytes);
}

void ManagerQuenta::SetupAdvId() {
    ManagerQuenta* self = Instance();
    if (!self) {
        Log::Error("PARTNER: no \"ManagerQuenta\" object is loaded; the partner service is not called");
        return;
    }
    // Has to come first: it sets the public key used for the encryption below and the shared
    // endpoint that the device id is added to.
    ConfigureEndpoint();
    advId = GetAndroidAdvertiserId();
    // Cleared up front, so that a missing id or a failed encryption cannot send the value of an
    // earlier run.
    encodedId.clear();
    if (!advId.empty()) {
        try {
            encodedId = RsaEncryptWithPublic(advId, publicKey);
        } catch (const RsaError& e) {
            // Boot goes on: the call is still made, with no usable id, and the service refuses it.
            Log::Error(std::string("PARTNER: the advertising id cannot be encrypted: ") + e.what());
        }
    }
    // The game's analytics names the device to the same service the same way.
    PartnerEndpoint endpoint = PartnerEndpoint::Current();
    // Only the device field changes; the base address and CA file that ConfigureEndpoint stored
    // are written back as they were.
    endpoint.device = encodedId;
    PartnerEndpoint::Set(std::move(endpoint));
    self->StartRoutine(self->RequestRoutine(encodedId, false));
    if (IsQuenta()) Log::Info("EXISTING ID: " + ManagerSave::QuentaID());
}

void ManagerQuenta::Init() { InitQuenta(); }

void ManagerQuenta::InitQuenta() {
    if (Settings::GameName().empty()) Log::Warning("PARTNER: the game name (slug) of the partner service is empty");
    // The window check comes first: a count of 20 left from an expired window is set to 0 before
    // CheckRestrictWaterfall compares it, so the new window starts unrestricted.
    CheckResetTimer();
    CheckRestrictWaterfall();
    hasRecievedID = false;
    isInit = true;
}

void ManagerQuenta::CallApi() {
    ManagerQuenta* self = Instance();
    if (!self) {
        Log::Error("PARTNER: no \"ManagerQuenta\" object is loaded; the ad view is not reported");
        return;
    }
    self->StartRoutine(self->DelayedPost(timerBeforePopupUpdateBalance));
}

// Even with a delay of zero the post waits for the next frame.
Routine ManagerQuenta::DelayedPost(float seconds) {
    if (seconds > 0) co_await Seconds(seconds);
    else co_await NextFrame();
    PostAPICall();
}

void ManagerQuenta::PostAPICall() { StartRoutine(RequestRoutine(encodedId, true)); }

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference to encodedId would see later changes to that static.
Routine ManagerQuenta::RequestRoutine(std::string _autho, bool _displayPopup) {
    const std::string target = ReplaceAll(url, kSlugToken, Settings::GameName());
    auto request = WebRequest::Post(target, "", "application/x-www-form-urlencoded");
    request->SetHeader("Authorization", _autho);
    // The connect limit is held to the total limit: 10 and 20 pass unchanged, while a total of 5
    // lowers the connect limit to 5 as well.
    request->SetTimeouts(std::min(connectTimeoutSeconds, requestTimeoutSeconds), requestTimeoutSeconds);
    request->SetCaFile(caFile);
    if (target.empty()) Log::Error("PARTNER: no partner service is configured");
    request->Send();
    // The wait captures a plain pointer; the request itself lives in the coroutine's frame until
    // the routine ends.
    WebRequest* r = request.get();
    co_await Until([r] { return r->IsDone(); });

    // A failed call returns before the toast and the parsing, so a partner id saved earlier stays
    // in force.
    if (r->result != WebRequest::Result::Success) {
        Log::Error("PARTNER: request failed: " + r->error());
        _requestResult = "Request Error";
        Log::Info("PARTNER: " + _requestResult);
        co_return;
    }
    Log::Info("Response: " + LoggableReply(r->text()));
    Log::Info(std::string("Result: ") + WebRequest::ResultName(r->result));
    _requestResult = "Request Ok";
    Log::Info("PARTNER: " + _requestResult);
    // The toast depends on the call's success alone, not on whether the reply holds an id that can
    // be stored.
    if (_displayPopup) CallBalancePopUp();

    // No JSON parser is involved: the value is the text between the first colon and the next one,
    // or the end. {"id":42} loses its brace, and what follows the colon is 42.
    std::string body = ReplaceAll(r->text(), "}", "");
    const std::size_t first = body.find(':');
    if (first == std::string::npos) {
        Log::Error("PARTNER: the reply holds no partner id (no ':' in it); nothing stored");
        co_return;
    }
    const std::size_t second = body.find(':', first + 1);
    std::string field = body.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // Checked before saving, because a separator inside the id would split the store's string into
    // false entries and disturb other saved values.
    if (std::string why = UnstorableBecause(field); !why.empty()) {
        Log::Error("PARTNER: partner id refused, the save store cannot keep it (" + why + ")");
        co_return;
    }
    Log::Info("NEW ID SAVED: " + field);
    ManagerSave::SetQuentaID(field);
    // Set after the id is saved, so a refused or unreadable reply leaves it unchanged.
    hasRecievedID = true;
}

// ---- play minutes and the window ----

void ManagerQuenta::CheckResetTimer() {
    const int now = NowUnixSeconds();
    // Wide arithmetic: a damaged stored start must not overflow the difference.
    const long long start = ManagerSave::Quenta20Reset();
    // A start in the future means the clock was set back: waiting for it would hold the counter for as
    // long as the clock is behind, so a new window begins now.
    if (now - start > kWindowSeconds || start > now) {
        // Start and count change together. With a start of 1000 the window still holds at 44200
        // (exactly 43200 s) and a new one begins at 44201.
        ManagerSave::SetQuenta20Reset(now);
        ManagerSave::SetQuenta20Timer(0);
    }
}

void ManagerQuenta::CheckRestrictWaterfall() {
    if (ManagerSave::Quenta20Timer() >= baseT) ManagerAds::SetRestrictedWaterfall();
    else ManagerAds::UnRestrictWaterFall();
}

void ManagerQuenta::Update() {
    // Runs ahead of the isInit check, so the embedded service's log is drained before Init too.
    EmbeddedPartnerService::DrainLog();
    if (!isInit) return;
    currentTimer += Time::deltaTime();
    if (currentTimer < kMinuteSeconds) return;
    // One frame adds at most one minute, however long it lasted.
    currentTimer = 0;
    // The count stops at baseT + 1, and that extra step is what makes the equality tests below
    // hold for a single tick: with baseT 20, the tick from 19 to 20 restricts the ads and may
    // invite, the next one goes to 21, and from there each minute only asks whether the window has
    // expired.
    if (ManagerSave::Quenta20Timer() < baseT + 1) ManagerSave::SetQuenta20Timer(ManagerSave::Quenta20Timer() + 1);
    if (ManagerSave::Quenta20Timer() >= baseT + 1) CheckResetTimer();
    if (ManagerSave::Quenta20Timer() == baseT) CheckRestrictWaterfall();
    if (ManagerSave::Quenta20Timer() == baseT) Call20MinutesPopUp();
}

void ManagerQuenta::OnApplicationQuit() { EmbeddedPartnerService::Stop(); }

// ---- toast, invitation, partner app ----

void ManagerQuenta::CallBalancePopUp() {
    // A toast still on screen is reused, so several reports in a row show one toast. A new copy is
    // made only when none is up.
    GameObject* toast = liveBalance.Live();
    if (!toast || !toast->ActiveInHierarchy()) {
        if (!popUpBalance) return;
        toast = Instantiate(popUpBalance, toastParent ? toastParent : gameObject());
        toast->SetActive(true);
        liveBalance = toast->GetHandle();
    }
    // Replays the animation only; the time until the toast removes itself keeps running from its
    // first appearance.
    if (auto* view = toast->GetComponent<UIElement_PopUpBalance>()) view->Play();
}

void ManagerQuenta::Call20MinutesPopUp() {
    if (Remote().ShouldDisplayPopUp()) SpawnPopUp20Minutes();
}

void ManagerQuenta::SpawnPopUp20Minutes() {
    Remote().RegisterPopup20();
    GameObject* popup = popUp20Minutes.Get();
    if (!popup || popup->ActiveInHierarchy()) return;
    popup->SetActive(true);
    if (auto* view = popup->GetComponent<UIElement_PopUp20Minutes>()) view->Play();
}

void ManagerQuenta::ClickDownload() {
    Remote().RegisterPopup20Clicked();
    TryOpenQuenta();
}

// The store page opens when no app id is set or when the launch reports failure.
void ManagerQuenta::TryOpenQuenta() {
    const std::string app = Settings::PartnerAppId();
    if (!app.empty() && AppLauncher::Launch(app)) return;
    UrlOpener::Open(Settings::URLPartnerStore());
}

}  // namespace pf
