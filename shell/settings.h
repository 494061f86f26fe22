#pragma once
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

// The app's deployment values. They are authored in the settings file (resource "Settings/settings",
// members named like the fields), never written into the code; a field the file does not set keeps the
// default below.
struct SettingsValues {
    std::string urlPrivacy;  // privacy-policy page opened by the cookie notice
    std::string sceneName;   // the content scene boot loads
    std::string adSdkKey;
    std::string adBANNER_ID;
    std::string adINTER_ID;
    std::string adRW_ID;
    std::string adBANNER_LIMIT_ID;  // restricted waterfall; empty falls back to the unrestricted id
    std::string adINTER_LIMIT_ID;
    std::string adRW_LIMIT_ID;
    std::string gameName;  // the game's slug in the partner service's address
    int adsTimer = 45;     // seconds of play between full-screen ads
    std::string urlStore;  // the game's store page, opened by the rating popup's five stars
    // The partner rewards service: "embedded" runs our own service inside the game on a loopback port
    // (keys and certificate authority in the data folder); otherwise the https:// address of its host.
    std::string partnerApiHost = "embedded";
    std::string partnerPublicKey;  // PKCS#1 PEM of the host's RSA key (not used when embedded)
    std::string partnerCaFile;     // authority the host is verified against; empty: the system's
    std::string partnerAppId;      // the partner app: desktop entry id here, package id on a phone
    std::string urlPartnerStore;   // the partner app's page, opened when the app is not installed

    // Applies the members of one JSON object. Unknown members are ignored; a member of the wrong type is
    // reported and leaves its field as it was. Returns false (fields unchanged) when the text is not a
    // JSON object. `source` names the text in messages.
    bool ApplyJson(std::string_view text, std::string_view source);
    // Applies the settings resource; false (and an error line) when it is missing or unreadable.
    bool LoadAuthored(const std::string& resourcePath = "Settings/settings");
};

// The settings component on the scene object "SETTINGS". It takes the authored values when it is
// created; a scene builder may still change fields afterwards, as the editor would have.
//
// The static properties read the component of the loaded "SETTINGS" object, found on first use and
// cached while it lives. When no such object exists (tests, tools, a scene authored without it) they
// read the authored file instead of failing, and say so once.
class Settings : public Component, public SettingsValues {
public:
    static constexpr const char* kObjectName = "SETTINGS";

    void Awake() override;

    static std::string URLPrivacy() { return Instance().urlPrivacy; }
    static std::string SceneName() { return Instance().sceneName; }
    static std::string AdSdkKey() { return Instance().adSdkKey; }
    static std::string AdBANNER_ID() { return Instance().adBANNER_ID; }
    static std::string AdINTER_ID() { return Instance().adINTER_ID; }
    static std::string AdRW_ID() { return Instance().adRW_ID; }
    static std::string AdBANNER_LIMIT_ID();
    static std::string AdINTER_LIMIT_ID();
    static std::string AdRW_LIMIT_ID();
    static std::string GameName() { return Instance().gameName; }
    static int AdsTimer() { return Instance().adsTimer; }
    static std::string URLStore() { return Instance().urlStore; }
    static std::string PartnerApiHost() { return Instance().partnerApiHost; }
    static std::string PartnerPublicKey() { return Instance().partnerPublicKey; }
    static std::string PartnerCaFile() { return Instance().partnerCaFile; }
    static std::string PartnerAppId() { return Instance().partnerAppId; }
    static std::string URLPartnerStore() { return Instance().urlPartnerStore; }

    // Forgets the cached component and the file fallback (tests; after changing the resource root).
    static void ResetCache();

private:
    static const SettingsValues& Instance();
    static inline Handle<Settings> cached;
};

}  // namespace pf
