#pragma once
#include <string>
#include <string_view>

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
    // The region the consent rules apply (two letters); empty: the device's locale decides.
    std::string consentRegion;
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

}  // namespace pf
