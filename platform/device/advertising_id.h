#pragma once
#include <string>

namespace pf {

// The desktop's advertising id, kept the way a phone keeps one per device: a random UUID (version 4)
// made on first use and stored in the data folder ("advertising_id.json"), the same for every launch
// of this install. The player can reset it (a new random id) or opt out, and then it reads empty, as a
// phone gives no id when ad tracking is limited. The id itself is never written to the log.
class AdvertisingId {
public:
    static constexpr const char* kFileName = "advertising_id.json";

    // The id, made and stored when there is none yet; empty while opted out.
    static std::string Get();
    // A new id replaces the old one (and ends an opt-out); returns it.
    static std::string Reset();
    static void SetOptOut(bool optOut);
    static bool IsOptedOut();
    // Reads the file again on next use, as a new launch would (tests).
    static void ForgetCached();

    // 36 characters, lower-case hexadecimal, version 4 and RFC 4122 variant bits set.
    static std::string NewUuidV4();
};

}  // namespace pf
