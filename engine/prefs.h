#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pf {

// The persistent preference store: integer, float and string values by key, kept in one file
// ("prefs.json") in the data folder. The file is read on first use; changes stay in memory until
// Save (the game saves when it is paused or quits), which replaces the file atomically.
// Main thread only.
class PlayerPrefs {
  public:
    static constexpr const char* kFileName = "prefs.json";

    // A key holding another type reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    // Infinity and NaN cannot be stored in the file; such a value is refused with an error.
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the values to the file when anything changed since the last write. False on failure
    // (logged); the values stay in memory and the next Save tries again.
    static bool Save();

    static std::filesystem::path FilePath();
    // Forgets the values in memory, saved or not; the next use reads the file again.
    static void Unload();
};

// The preference file's format: one JSON object of integers, floats and texts, in the order the keys
// were first written. Reading and writing take time in proportion to the file's size, however many
// keys it holds.
struct PrefsEntry {
    std::string key;
    std::variant<int, double, std::string> value;
    bool operator==(const PrefsEntry&) const = default;
};

struct PrefsText {
    bool isObject = false;  // false: not JSON, or JSON but not an object; `error` says which
    std::string error;
    std::vector<PrefsEntry> entries;    // file order; a repeated key keeps its first place, last value
    std::vector<std::string> badKeys;   // keys whose value is of no known type (or out of range)

    static PrefsText Parse(std::string_view text);
    static std::string Format(const std::vector<PrefsEntry>& entries);
};

}  // namespace pf
