#include "engine/prefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace pf {
namespace {

using Json = nlohmann::ordered_json;
using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    fs::path file;
    // Kept in insertion order so the file reads the way the values were first written.
    Json values = Json::object();
    bool dirty = false;
    // Set when the file on disk could neither be read nor moved aside: writing over it would lose it.
    bool writeBlocked = false;
};

Store& S() {
    static Store s;
    return s;
}

bool ToValue(const Json& j, Value& out) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    return false;
}

void LoadFrom(const fs::path& file) {
    Store& s = S();
    s = Store{};
    s.loaded = true;
    s.file = file;
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    auto text = ReadFileText(file);
    if (!text) {
        s.writeBlocked = true;
        Log::Error("Cannot read the preference file " + file.string() +
                   "; preferences start empty and will not be written over it");
        return;
    }
    Json parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        fs::path aside = DataDir::SetAside(file);
        std::string why = parsed.is_discarded() ? "not valid JSON" : "not a JSON object";
        if (aside.empty()) {
            s.writeBlocked = true;
            Log::Error(
                "Preference file " + file.string() + " is damaged (" + why +
                ") and could not be moved aside; preferences start empty and will not be written over it");
        } else {
            Log::Error("Preference file " + file.string() + " is damaged (" + why + "); kept it as " +
                       aside.string() + " and started with empty preferences");
        }
        return;
    }
    std::string badKeys;
    for (auto& [key, j] : parsed.items()) {
        Value v;
        if (!ToValue(j, v)) {
            badKeys += (badKeys.empty() ? "" : ", ") + key;
            continue;
        }
        s.values[key] = j;
    }
    if (!badKeys.empty()) {
        // The next save drops these entries, so keep the file as it was for whoever wants them back.
        fs::path aside = DataDir::SetAside(file, /*copy=*/true);
        Log::Error("Preference file " + file.string() + " has values of no known type under: " + badKeys +
                   "; they are ignored" +
                   (aside.empty() ? std::string() : "; the file was copied to " + aside.string()));
        if (aside.empty()) s.writeBlocked = true;
    }
}

Store& Loaded() {
    Store& s = S();
    fs::path file = DataDir::File(PlayerPrefs::kFileName);
    if (!s.loaded || s.file != file) {
        if (s.loaded && s.dirty)
            Log::Warning("The data folder changed; unsaved preferences of " + s.file.string() +
                         " are dropped");
        LoadFrom(file);
    }
    return s;
}

const Json* Find(const std::string& key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &*it;
}

void Put(const std::string& key, Json value) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it != s.values.end() && *it == value && it->type() == value.type()) return;
    s.values[key] = std::move(value);
    s.dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const Json* j = Find(key);
    return j && j->is_number_integer() ? j->get<int>() : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const Json* j = Find(key);
    return j && j->is_number_float() ? static_cast<float>(j->get<double>()) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const Json* j = Find(key);
    return j && j->is_string() ? j->get<std::string>() : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Put(key, Json(value));
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Preference '" + key + "' not set: " + std::to_string(value) + " cannot be stored");
        return;
    }
    // Stored as the shortest decimal that reads back as the same float, so the file says 0.1, not
    // 0.100000001490116.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    *end = '\0';
    Put(key, Json(std::strtod(text, nullptr)));
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(key, Json(value));
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    if (s.values.empty()) return;
    s.values = Json::object();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    // Nothing was read or changed: leave the file alone.
    if (!s.loaded || !s.dirty) return true;
    // Values are written back to the file they were read from, even if the data folder changed since.
    if (s.writeBlocked) {
        Log::Error("Preferences not saved: " + s.file.string() + " holds data that could not be read");
        return false;
    }
    std::string error;
    std::string text = s.values.dump(2) + "\n";
    if (!DataDir::WriteAtomically(s.file, text, &error)) {
        Log::Error("Preferences not saved: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

fs::path PlayerPrefs::FilePath() {
    return DataDir::File(kFileName);
}

void PlayerPrefs::Unload() {
    S() = Store{};
}

}  // namespace pf
