/*
 * Forwards each call to PlayerPrefs and keeps no state; SetString does not flush, so a write to
 * storage needs Flush as well.
 */
#include "data/preference_link.h"

#include "engine/prefs.h"

namespace pf {

bool PreferenceLink::HasKey(const std::string& key) { return PlayerPrefs::HasKey(key); }
std::string PreferenceLink::GetString(const std::string& key) { return PlayerPrefs::GetString(key); }
void PreferenceLink::SetString(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }
void PreferenceLink::Flush() { PlayerPrefs::Save(); }

}  // namespace pf
