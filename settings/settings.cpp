/*
 * Static properties read through Instance(), which tries the cached component, then a search for
 * the scene object, then a shared set of defaults. The defaults are never cached, so each read
 * searches again until the object exists, and later reads pick up its values.
 */
#include "settings/settings.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace pf {
namespace {

bool& MissingReported() {
    static bool reported = false;
    return reported;
}

}  // namespace

void Settings::Awake() { LoadAuthored(); }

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
    if (Settings* s = cached.Live()) return *s;
    cached.Reset();
    if (Engine::Exists())
        if (GameObject* g = Engine::Current().FindObject(kObjectName))
            if (Settings* s = g->GetComponent<Settings>()) {
                cached = Handle<Settings>(s);
                return *s;
            }
    // Static because callers receive a reference, which must outlive this call.
    static const SettingsValues defaults;
    if (!MissingReported()) {
        MissingReported() = true;
        Log::Error("SETTINGS: no \"SETTINGS\" object is loaded; the built-in defaults apply");
    }
    return defaults;
}

// Clearing the flag as well lets the next read without a settings object log its error again.
void Settings::ResetCache() {
    cached.Reset();
    MissingReported() = false;
}

}  // namespace pf
