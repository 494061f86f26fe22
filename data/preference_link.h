#pragma once
#include <string>

namespace pf {

// The few preference-store operations the player data needs: the key-value save string lives under one
// preference key, and saving the user data also flushes the preference store to disk.
class PreferenceLink {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    // Writes the preference store to storage.
    static void Flush();
};

}  // namespace pf
