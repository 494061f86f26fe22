/*
 * Finds the device's two-letter region, from the configured value or else the locale variables,
 * and decides whether that region needs the consent banner. An empty string stands for an unknown
 * region throughout.
 */
#include "platform/consent/consent_region.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/log.h"

namespace pf {
namespace {

bool TwoLetters(std::string_view s) {
    // The casts matter because isalpha is undefined for negative char values.
    return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::isalpha(static_cast<unsigned char>(s[1]));
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The EU member states, the other EEA members (Iceland, Liechtenstein, Norway), the UK (its ISO code
// GB and the common UK) and Switzerland.
constexpr std::array<std::string_view, 33> kBannerRegions = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT",
    "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "UK", "CH",
};

}  // namespace

// "de_AT.UTF-8" is cut to "de_AT" and gives "AT"; "C" has no underscore and "es_419" no two-letter
// territory, so both give an empty string.
std::string ConsentRegion::OfLocale(std::string_view locale) {
    const std::size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    const std::string_view territory = locale.substr(underscore + 1);
    return TwoLetters(territory) ? Upper(territory) : std::string{};
}

std::string ConsentRegion::Device(const std::string& configured) {
    if (!configured.empty()) {
        if (TwoLetters(configured)) return Upper(configured);
        Log::Warning("CONSENT: the configured region \"" + configured +
                     "\" is not a two-letter code; the region counts as unknown");
        return {};
    }
    // The first variable that is set and not empty decides, even if it names no territory:
    // LC_ALL=C hides LANG=de_DE and the region stays unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return OfLocale(value);
    }
    return {};
}

bool ConsentRegion::BannerRequired(const std::string& region) {
    // An unknown region gets the banner. The search below is case-sensitive and expects upper
    // case, as Device returns it.
    if (region.empty()) return true;
    return std::find(kBannerRegions.begin(), kBannerRegions.end(), region) != kBannerRegions.end();
}

}  // namespace pf
