/*
 * Resolves where the settings are read from: the live "SETTINGS" component if there is one,
 * otherwise a copy loaded from the authored file. The accessors go through Instance, so they all
 * follow that order.
 */
#include "shell/settings.h"

#include <optional>

#include "engine/engine.h"
#include "engine/log.h"

namespace pf {
namespace {

// Empty until Instance first needs it; ResetCache empties it again, so the next fallback read
// loads the file anew.
std::optional<SettingsValues>& FileFallback() {
    static std::optional<SettingsValues> values;
    return values;
}
bool& FallbackAnnounced() {
    static bool announced = false;
    return announced;
}

}  // namespace

void Settings::Awake() { LoadAuthored(); }

// With no limit id set, the plain banner id is returned; the two methods below do the same for
// their ids.
std::string Settings::AdBANNER_LIMIT_ID() {
    const SettingsValues& s = Instance();
    return s.adBANNER_LIMIT_ID.empty() ? s.adBANNER_ID : s.adBANNER_LIMIT_ID;
}
std::string Settings::AdINTER_LIMIT_ID() {
    const SettingsValues& s = Instance();
    return s.adINTER_LIMIT_ID.empty() ? s.adINTER_ID : s.adINTER_LIMIT_ID;
}
std::string Settings::AdRW_LIMIT_ID() {
    const SettingsValues& s = Instance();
    return s.adRW_LIMIT_ID.empty() ? s.adRW_ID : s.adRW_LIMIT_ID;
}

const SettingsValues& Settings::Instance() {
    if (Settings* s = cached.Get(); s && !s->IsDestroying()) return *s;
    cached.Reset();
    if (Engine::Exists())
        if (GameObject* g = Engine::Current().FindObject(kObjectName))
            if (Settings* s = g->GetComponent<Settings>()) {
                cached = Handle<Settings>(s);
                return *s;
            }
    // Reached only after the object lookup fails, so a "SETTINGS" object that appears later still
    // takes over from this copy.
    auto& fallback = FileFallback();
    if (!fallback) {
        fallback.emplace();
        fallback->LoadAuthored();
    }
    if (!FallbackAnnounced()) {
        FallbackAnnounced() = true;
        Log::Warning("SETTINGS: no \"SETTINGS\" object is loaded; reading the authored settings file");
    }
    return *fallback;
}

void Settings::ResetCache() {
    cached.Reset();
    FileFallback().reset();
    FallbackAnnounced() = false;
}

}  // namespace pf
