#include "data/preference_link.h"

#include <map>

namespace pf {
namespace {
// Held in memory until the engine's preference store is linked in.
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> values;
    return values;
}
}  // namespace

bool PreferenceLink::HasKey(const std::string& key) { return Values().contains(key); }
std::string PreferenceLink::GetString(const std::string& key) {
    auto it = Values().find(key);
    return it == Values().end() ? std::string() : it->second;
}
void PreferenceLink::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }
void PreferenceLink::Flush() {}

}  // namespace pf
