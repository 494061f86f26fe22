#include "engine/prefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/data_dir.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace pf {
namespace {

using Json = nlohmann::json;
using Value = std::variant<int, double, std::string>;

// Reads the top-level members straight into entries. A document tree of nlohmann's ordered kind would
// look every key up in a list on insertion, which makes a file of many keys take quadratic time.
class PrefsReader {
  public:
    explicit PrefsReader(PrefsText& out) : out(out) {}

    bool null() { return Bad(); }
    bool boolean(bool) { return Bad(); }
    bool number_integer(Json::number_integer_t v) {
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return Bad();
        return Put(static_cast<int>(v));
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        if (v > static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max())) return Bad();
        return Put(static_cast<int>(v));
    }
    bool number_float(Json::number_float_t v, const Json::string_t&) {
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return Bad();
        return Put(v);
    }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t&) { return Bad(); }
    bool start_object(std::size_t) {
        if (depth == 0) out.isObject = true;
        else if (depth == 1) Bad();
        ++depth;
        return true;
    }
    bool start_array(std::size_t) {
        if (depth == 1) Bad();
        ++depth;
        return true;
    }
    bool end_object() { return --depth, true; }
    bool end_array() { return --depth, true; }
    bool key(Json::string_t& k) {
        if (depth == 1) key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  private:
    bool Put(Value v) {
        if (depth != 1) return true;  // a top-level scalar is caught by isObject; nested ones don't count
        auto [it, fresh] = index.try_emplace(key_, out.entries.size());
        if (fresh) out.entries.push_back({key_, std::move(v)});
        else out.entries[it->second].value = std::move(v);
        return true;
    }
    bool Bad() {
        if (depth == 1) out.badKeys.push_back(key_);
        return true;
    }

    PrefsText& out;
    int depth = 0;
    std::string key_;
    std::unordered_map<std::string, std::size_t> index;
};

struct Store {
    bool loaded = false;
    fs::path file;
    // Kept in insertion order so the file reads the way the values were first written; the index
    // finds a key without walking the list.
    std::vector<PrefsEntry> entries;
    std::unordered_map<std::string, std::size_t> index;
    bool dirty = false;
    // Set when the file on disk could neither be read nor moved aside: writing over it would lose it.
    bool writeBlocked = false;

    void Reindex() {
        index.clear();
        index.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].key, i);
    }
};

Store& S() {
    static Store s;
    return s;
}

void LoadFrom(const fs::path& file) {
    Store& s = S();
    s = Store{};
    s.loaded = true;
    s.file = file;
    DataDir::ReadResult read = DataDir::ReadFile(file);
    if (read.status == DataDir::ReadResult::Status::Missing) return;
    if (read.status == DataDir::ReadResult::Status::Refused) {
        s.writeBlocked = true;
        Log::Error("Cannot read the preference file: " + read.error +
                   "; preferences start empty and it is left as it is");
        return;
    }
    DataDir::RemoveStaleTemps(file);
    PrefsText parsed = PrefsText::Parse(read.text);
    if (!parsed.isObject) {
        fs::path aside = DataDir::SetAside(file);
        if (aside.empty()) {
            s.writeBlocked = true;
            Log::Error(
                "Preference file " + file.string() + " is damaged (" + parsed.error +
                ") and could not be moved aside; preferences start empty and will not be written over it");
        } else {
            Log::Error("Preference file " + file.string() + " is damaged (" + parsed.error + "); kept it as " +
                       aside.string() + " and started with empty preferences");
        }
        return;
    }
    s.entries = std::move(parsed.entries);
    s.Reindex();
    if (!parsed.badKeys.empty()) {
        std::string badKeys;
        for (const std::string& k : parsed.badKeys) {
            if (badKeys.size() > 200) {
                badKeys += ", ...";
                break;
            }
            badKeys += (badKeys.empty() ? "" : ", ") + k;
        }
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

const Value* Find(const std::string& key) {
    Store& s = Loaded();
    auto it = s.index.find(key);
    return it == s.index.end() ? nullptr : &s.entries[it->second].value;
}

void Put(const std::string& key, Value value) {
    Store& s = Loaded();
    auto [it, fresh] = s.index.try_emplace(key, s.entries.size());
    if (fresh) {
        s.entries.push_back({key, std::move(value)});
    } else {
        Value& old = s.entries[it->second].value;
        if (old == value) return;
        old = std::move(value);
    }
    s.dirty = true;
}

}  // namespace

PrefsText PrefsText::Parse(std::string_view text) {
    PrefsText out;
    PrefsReader reader(out);
    const bool json = Json::sax_parse(text.begin(), text.end(), &reader);
    if (!json) {
        out = PrefsText{};
        out.error = "not valid JSON";
    } else if (!out.isObject) {
        out.entries.clear();
        out.badKeys.clear();
        out.error = "not a JSON object";
    }
    return out;
}

std::string PrefsText::Format(const std::vector<PrefsEntry>& entries) {
    if (entries.empty()) return "{}\n";
    std::string text = "{\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PrefsEntry& e = entries[i];
        // A text set by the game may hold invalid UTF-8; it is stored with replacement characters
        // rather than failing the whole save.
        text += "  " + Json(e.key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
        text += std::visit([](const auto& v) { return Json(v).dump(-1, ' ', false, Json::error_handler_t::replace); },
                           e.value);
        text += i + 1 < entries.size() ? ",\n" : "\n";
    }
    return text + "}\n";
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const Value* v = Find(key);
    return v && std::holds_alternative<double>(*v) ? static_cast<float>(std::get<double>(*v)) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Put(key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Preference '" + key + "' not set: " + std::to_string(value) + " cannot be stored");
        return;
    }
    // Stored as the shortest decimal that reads back as the same float, so the file says 0.1, not
    // 0.100000001490116.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    Put(key, std::strtod(text, nullptr));
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    auto it = s.index.find(key);
    if (it == s.index.end()) return;
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    s.Reindex();
    s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    if (s.entries.empty()) return;
    s.entries.clear();
    s.index.clear();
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
    if (!DataDir::WriteAtomically(s.file, PrefsText::Format(s.entries), &error)) {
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
