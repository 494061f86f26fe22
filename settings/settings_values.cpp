/*
 * Parses the settings text without exceptions and copies known members into the fields one at a
 * time. A bad member costs only itself: it is logged, its field stays, and the load still counts
 * as successful. Only a missing resource or text that is not a JSON object makes the load return
 * false.
 */
#include "settings/settings_values.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log.h"
#include "engine/resources.h"

namespace pf {
namespace {

using Json = nlohmann::ordered_json;

// An absent key is skipped silently, but a JSON null is present and gets reported. An empty string
// is a valid value and overwrites the default.
void ReadString(const Json& j, const char* key, std::string& field, std::string_view source) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) {
        field = it->get<std::string>();
    } else {
        Log::Error("SETTINGS: " + std::string(source) + ": " + key + " should be a string, found " +
                   it->type_name() + "; keeping \"" + field + "\"");
    }
}

void ReadInt(const Json& j, const char* key, int& field, std::string_view source) {
    auto it = j.find(key);
    if (it == j.end()) return;
    bool fits = false;
    // The unsigned case goes first because is_number_integer is also true for unsigned values.
    // Read as int64, 18446744073709551615 would typically turn into -1 and pass the range check.
    // With the order kept, 3000000000 exceeds INT_MAX, so it is reported and adsTimer stays 45;
    // 45.0 is a float and is refused too.
    if (it->is_number_unsigned()) fits = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    else if (it->is_number_integer()) fits = it->get<std::int64_t>() >= INT_MIN && it->get<std::int64_t>() <= INT_MAX;
    if (fits) {
        field = it->get<int>();
    } else {
        Log::Error("SETTINGS: " + std::string(source) + ": " + key + " should be a whole number, found " +
                   it->type_name() + "; keeping " + std::to_string(field));
    }
}

}  // namespace

bool SettingsValues::ApplyJson(std::string_view text, std::string_view source) {
    // The final false turns parse exceptions off, so malformed text comes back as a discarded
    // value. An array or a bare number parses well but fails the object test.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("SETTINGS: " + std::string(source) + " is not a JSON object; using the built-in defaults");
        return false;
    }
    ReadString(j, "urlPrivacy", urlPrivacy, source);
    ReadString(j, "sceneName", sceneName, source);
    ReadString(j, "adSdkKey", adSdkKey, source);
    ReadString(j, "adBANNER_ID", adBANNER_ID, source);
    ReadString(j, "adINTER_ID", adINTER_ID, source);
    ReadString(j, "adRW_ID", adRW_ID, source);
    ReadString(j, "adBANNER_LIMIT_ID", adBANNER_LIMIT_ID, source);
    ReadString(j, "adINTER_LIMIT_ID", adINTER_LIMIT_ID, source);
    ReadString(j, "adRW_LIMIT_ID", adRW_LIMIT_ID, source);
    ReadString(j, "gameName", gameName, source);
    ReadString(j, "urlStore", urlStore, source);
    ReadString(j, "consentRegion", consentRegion, source);
    ReadString(j, "partnerApiHost", partnerApiHost, source);
    ReadString(j, "partnerPublicKey", partnerPublicKey, source);
    ReadString(j, "partnerCaFile", partnerCaFile, source);
    ReadString(j, "partnerAppId", partnerAppId, source);
    ReadString(j, "urlPartnerStore", urlPartnerStore, source);
    ReadInt(j, "adsTimer", adsTimer, source);
    return true;
}

bool SettingsValues::LoadAuthored(const std::string& resourcePath) {
    std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("SETTINGS: resource " + resourcePath + " not found under " + Resources::Root().string() +
                   "; using the built-in defaults");
        return false;
    }
    return ApplyJson(*text, resourcePath);
}

}  // namespace pf
