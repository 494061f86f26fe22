// The app settings file: any text applies or is refused without failing, and a refused text leaves
// every value as it was.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "settings/settings_values.h"

namespace {

// Compares field by field, so a field added to SettingsValues must be added here too, or a refused
// text that changed it would go unnoticed.
bool Same(const pf::SettingsValues& a, const pf::SettingsValues& b) {
    return a.urlPrivacy == b.urlPrivacy && a.sceneName == b.sceneName && a.adSdkKey == b.adSdkKey &&
           a.adBANNER_ID == b.adBANNER_ID && a.adINTER_ID == b.adINTER_ID && a.adRW_ID == b.adRW_ID &&
           a.adBANNER_LIMIT_ID == b.adBANNER_LIMIT_ID && a.adINTER_LIMIT_ID == b.adINTER_LIMIT_ID &&
           a.adRW_LIMIT_ID == b.adRW_LIMIT_ID && a.gameName == b.gameName && a.adsTimer == b.adsTimer &&
           a.urlStore == b.urlStore && a.partnerApiHost == b.partnerApiHost &&
           a.partnerPublicKey == b.partnerPublicKey && a.partnerCaFile == b.partnerCaFile &&
           a.partnerAppId == b.partnerAppId && a.urlPartnerStore == b.urlPartnerStore;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pf::SettingsValues values;
    // A marker set before the copy is taken: a refused text that cleared or replaced gameName then
    // fails the comparison.
    values.gameName = "before";
    const pf::SettingsValues before = values;
    // Only a refusal is compared, since a text that applies may change the values; for that one
    // the run just has to finish without a crash.
    if (!values.ApplyJson(text, "fuzz input")) PF_FUZZ_CHECK(Same(values, before));
    return 0;
}
