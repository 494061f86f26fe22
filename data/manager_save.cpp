/*
 * Keeps named text values in memory and moves them to and from one preference string. Init turns
 * that string into playerVars through Parse; getters and setters then work on the list through
 * Lookup, and Save joins the whole list again with BuildSaveString. Init has to come before the
 * first Save, because Save replaces the stored string with whatever playerVars holds at that
 * moment. The Scriptable_PlayerData methods at the end work on their own value and share only
 * ParseInt with the store.
 */
#include "data/manager_save.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "data/preference_link.h"
#include "engine/log.h"

namespace pf {
namespace {

// Succeeds only if the whole text is one integer that fits an int: "12x", " 5" and "99999999999"
// all fail.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;  // "+5" reads as 5, as a lenient integer parser does
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

// Keeps empty pieces, so an empty text gives one empty piece and "a::" gives "a" and "". `sep`
// must not be empty, or the search would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
}

// The save string has no escaping: a separator inside a name or value would split the entry on the next
// load and could even forge other entries (a value "x||cookie::t"). So would one half of a separator at
// either end, joined to the separator next to it: the value "x|" before "||b::1" reloads as "x" and a
// name "|b", a name "a:" reloads as "a" with a value starting ":". Such writes are refused.
bool Storable(const std::string& name, const std::string& value) {
    auto bad = [](const std::string& t) {
        if (t.find("::") != std::string::npos || t.find("||") != std::string::npos) return true;
        auto edge = [](char c) { return c == ':' || c == '|'; };
        // An empty value may be stored, and front() and back() need at least one character, so
        // emptiness is tested first.
        return !t.empty() && (edge(t.front()) || edge(t.back()));
    };
    if (name.empty() || bad(name) || bad(value)) {
        Log::Error("ManagerSave: refused to store var \"" + name +
                   "\": a name must not be empty, neither may hold \"::\" or \"||\", nor start or end with "
                   "':' or '|'");
        return false;
    }
    return true;
}

}  // namespace

int PlayerVar::IntValue() const {
    int v = 0;
    return hasValue && ParseInt(varValue, v) ? v : -1;
}

void ManagerSave::Init() {
    if (isInit) return;
    if (PreferenceLink::HasKey(kPrefsKey)) {
        Log::Info("BrindleSav found, Loading");
        saveString = PreferenceLink::GetString(kPrefsKey);
        playerVars = Parse(saveString);
    }
    // Set even when the key is absent, so a first run starts with an empty list and does not look
    // again.
    isInit = true;
}

std::vector<PlayerVar> ManagerSave::Parse(const std::string& text) {
    Log::Info("Start init SaveString to PlayerVar");
    std::vector<PlayerVar> vars;
    for (const std::string& piece : Split(text, "||")) {
        if (piece.empty()) continue;
        std::vector<std::string> parts = Split(piece, "::");
        // "name::" still has two parts and loads with an empty value; a piece with no "::" or with
        // more than one is dropped.
        if (parts.size() != 2) continue;
        Log::Info("New player Var : " + parts[0] + ", value : " + parts[1]);
        vars.emplace_back(parts[0], parts[1]);
    }
    return vars;
}

std::string ManagerSave::BuildSaveString() {
    std::string out;
    for (std::size_t i = 0; i < playerVars.size(); ++i) {
        if (i) out += "||";
        out += playerVars[i].GetSaveString();
    }
    return out;
}

void ManagerSave::Save() { PreferenceLink::SetString(kPrefsKey, BuildSaveString()); }

// Clears only the memory side; the preference string stays, so the next Init reads it again.
void ManagerSave::Reset() {
    isInit = false;
    saveString.clear();
    playerVars.clear();
}

// The returned reference points into playerVars and holds only until another entry is added, so
// callers use it at once. If a loaded string repeats a name, the first entry is the one read and
// changed.
PlayerVar& ManagerSave::Lookup(const std::string& name, bool& created) {
    created = false;
    for (PlayerVar& v : playerVars)
        if (v.varName == name) return v;
    Log::Info("ManagerSave: var " + name + " doesn't exist, creating one");
    created = true;
    PlayerVar fresh;
    fresh.varName = name;
    playerVars.push_back(std::move(fresh));
    return playerVars.back();
}

bool ManagerSave::GetBool(const std::string& name, bool defaultValue) {
    bool created = false;
    PlayerVar& v = Lookup(name, created);
    if (!created) return v.BoolValue();
    v.SetBoolValue(defaultValue);
    return defaultValue;
}

int ManagerSave::GetInt(const std::string& name, int defaultValue) {
    bool created = false;
    PlayerVar& v = Lookup(name, created);
    // An existing entry wins over the default even if its text is no number: "abc" gives -1, not
    // defaultValue.
    if (!created) return v.IntValue();
    v.SetIntValue(defaultValue);
    return defaultValue;
}

std::string ManagerSave::GetString(const std::string& name, const std::string& defaultValue) {
    bool created = false;
    PlayerVar& v = Lookup(name, created);
    if (!created) return v.StringValue();
    v.SetStringValue(defaultValue);
    return defaultValue;
}

void ManagerSave::SetBool(const std::string& name, bool value, bool shouldSave) {
    // Only the name needs checking, since "t" and "f" cannot contain a separator.
    if (!Storable(name, "")) return;
    bool created = false;
    Lookup(name, created).SetBoolValue(value);
    if (shouldSave) Save();
}

void ManagerSave::SetInt(const std::string& name, int value, bool shouldSave) {
    if (!Storable(name, "")) return;
    bool created = false;
    Lookup(name, created).SetIntValue(value);
    if (shouldSave) Save();
}

void ManagerSave::SetString(const std::string& name, const std::string& value, bool shouldSave) {
    // A refused write returns before Lookup, so it neither creates an entry nor triggers a save.
    if (!Storable(name, value)) return;
    bool created = false;
    Lookup(name, created).SetStringValue(value);
    if (shouldSave) Save();
}

void ManagerSave::IncreaseInt(const std::string& name, int value, bool shouldSave) {
    if (!Storable(name, "")) return;
    bool created = false;
    PlayerVar& v = Lookup(name, created);
    // Counters stop at the ends of the integer range instead of wrapping round.
    const long long sum = static_cast<long long>(value) + v.IntValue();
    // The sum is formed in long long, so INT_MAX plus 1 is clamped to INT_MAX. A missing counter
    // raised by 5 becomes 4, as it starts from -1.
    v.SetIntValue(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
    if (shouldSave) Save();
}

int Scriptable_PlayerData::GetValueInt() const {
    int v = 0;
    if (ParseInt(value, v)) return v;
    Log::Error("Error while trying to parse value of " + dataID);
    // Returns a literal 0 because a failed ParseInt may already have written to v: "12x" leaves 12
    // there.
    return 0;
}

bool Scriptable_PlayerData::GetValueBool() const {
    if (value == "t") return true;
    if (value != "f") Log::Error("Can't determine value of " + dataID);
    return false;
}

// Removes each occurrence of the marker and keeps the text around it: with dataID "lvl", "lvl::7"
// sets value to "7". An entry without the marker leaves value unchanged.
void Scriptable_PlayerData::SetValueFromSaveString(const std::string& entry) {
    const std::string marker = GetDoubleDot();
    if (entry.find(marker) == std::string::npos) return;
    std::string rest;
    std::size_t start = 0;
    for (std::size_t at; (at = entry.find(marker, start)) != std::string::npos; start = at + marker.size())
        rest += entry.substr(start, at - start);
    // Adds what follows the last marker, which the loop does not copy.
    rest += entry.substr(start);
    value = rest;
}

}  // namespace pf
