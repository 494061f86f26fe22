#pragma once
#include <string>
#include <vector>

namespace pf {

// One entry of the key-value save store: a name and its value as text. Booleans are "t"/"f", integers
// their decimal text.
class PlayerVar {
public:
    std::string varName;
    std::string varValue;
    bool hasValue = false;  // a freshly created entry has no value yet

    PlayerVar() = default;
    PlayerVar(std::string name, std::string value) : varName(std::move(name)), varValue(std::move(value)), hasValue(true) {}

    bool BoolValue() const { return hasValue && varValue == "t"; }
    void SetBoolValue(bool v) { SetStringValue(v ? "t" : "f"); }
    // -1 when the text is not a decimal integer (an unset value included).
    int IntValue() const;
    void SetIntValue(int v) { SetStringValue(std::to_string(v)); }
    const std::string& StringValue() const { return varValue; }
    void SetStringValue(std::string v) {
        varValue = std::move(v);
        hasValue = true;
    }
    std::string GetSaveString() const { return varName + "::" + varValue; }
};

// The small persistent flags and counters of the app shell, all in one string under the preference key
// "BrindleSav": entries "name::value" joined with "||", read once at boot and written back whole.
// Nothing is escaped, so names and values must not contain "::" or "||", nor start or end with ':' or
// '|'; setters refuse them.
class ManagerSave {
public:
    ManagerSave() = delete;

    static constexpr const char* kPrefsKey = "BrindleSav";

    static inline bool isInit = false;
    static inline std::string saveString;
    static inline std::vector<PlayerVar> playerVars;

    // Loads the store once; later calls do nothing.
    static void Init();
    // Puts the store's string into the preference store (which is flushed to disk with the user data).
    static void Save();

    // Getters create a missing entry with the default (not saved until the next Save).
    static bool GetBool(const std::string& name, bool defaultValue);
    static int GetInt(const std::string& name, int defaultValue);
    static std::string GetString(const std::string& name, const std::string& defaultValue);
    static void SetBool(const std::string& name, bool value, bool shouldSave);
    static void SetInt(const std::string& name, int value, bool shouldSave);
    static void SetString(const std::string& name, const std::string& value, bool shouldSave);
    // Adds to the current value; a missing or non-numeric value counts as -1.
    static void IncreaseInt(const std::string& name, int value, bool shouldSave);

    static std::string QuentaID() { return GetString("QuentaID", "-1"); }
    static void SetQuentaID(const std::string& v) { SetString("QuentaID", v, true); }
    static int Quenta20Reset() { return GetInt("QuentaReset", 0); }
    static void SetQuenta20Reset(int v) { SetInt("QuentaReset", v, true); }
    static int Quenta20Timer() { return GetInt("QuentaTimer", 0); }
    static void SetQuenta20Timer(int v) { SetInt("QuentaTimer", v, true); }

    static std::vector<PlayerVar> Parse(const std::string& text);
    static std::string BuildSaveString();
    // Forgets everything loaded (tests; a fresh run).
    static void Reset();

private:
    // The first entry of that name; created empty (and `created` set) when there is none.
    static PlayerVar& Lookup(const std::string& name, bool& created);
};

// The editor-authored form of one entry.
class Scriptable_PlayerData {
public:
    std::string dataID;
    std::string value;
    std::string defaultValue;

    void SetValue(const std::string& v) { value = v; }
    void SetValue(const char* v) { value = v; }
    void SetValue(int v) { value = std::to_string(v); }
    void SetValue(bool v) { value = v ? "t" : "f"; }
    const std::string& GetValueString() const { return value; }
    // 0, with an error in the log, when the value is not a decimal integer.
    int GetValueInt() const;
    // False, with an error in the log, when the value is neither "t" nor "f".
    bool GetValueBool() const;
    std::string GetDoubleDot() const { return dataID + "::"; }
    std::string GetSaveString() const { return dataID + "::" + value; }
    void SetValueFromSaveString(const std::string& entry);
    void SetToDefaultValue() { value = defaultValue; }
};

}  // namespace pf
