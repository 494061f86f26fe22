#pragma once
#include <string>
#include <string_view>

namespace pf {

// Where the device is, as the consent rules see it: a two-letter region code in upper case ("FR",
// "US"), or empty when unknown.
class ConsentRegion {
public:
    // `configured` (a setting) when it is not empty; otherwise the territory of the locale the C
    // library would use for messages: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
    // empty. A configured value that is not two letters is reported and counts as unknown.
    static std::string Device(const std::string& configured = "");
    // The territory of a locale name "language[_TERRITORY][.codeset][@modifier]": "de_AT.UTF-8" gives
    // "AT"; "C", "POSIX", "C.UTF-8", "en" and numeric areas ("es_419") give empty.
    static std::string OfLocale(std::string_view locale);
    // The consent banner is needed in the EU, the rest of the EEA, the UK and Switzerland, and, on the
    // privacy-safe side, wherever the region is unknown.
    static bool BannerRequired(const std::string& region);
};

}  // namespace pf
