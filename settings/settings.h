#pragma once
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "settings/settings_values.h"

namespace pf {

// The settings component on the scene object "SETTINGS". It takes the authored values when it is
// created; a scene builder may still change fields afterwards, as the editor would have.
//
// The static properties read the component of the loaded "SETTINGS" object, found on first use and
// cached while it lives. The boot scene makes that object, and so does a scene started without the
// boot; should a read come before any exists, it gets the built-in defaults and an error line (once).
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
    static std::string ConsentRegion() { return Instance().consentRegion; }
    static std::string PartnerApiHost() { return Instance().partnerApiHost; }
    static std::string PartnerPublicKey() { return Instance().partnerPublicKey; }
    static std::string PartnerCaFile() { return Instance().partnerCaFile; }
    static std::string PartnerAppId() { return Instance().partnerAppId; }
    static std::string URLPartnerStore() { return Instance().urlPartnerStore; }

    // Forgets the cached component (tests).
    static void ResetCache();

private:
    static const SettingsValues& Instance();
    static inline Handle<Settings> cached;
};

}  // namespace pf
