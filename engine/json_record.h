#pragma once
// JSON conversion of plain records. A record lists its fields once, in a static Fields() tuple:
//
//   struct LevelConfig {
//       int time = 100;
//       std::vector<int> sides;
//       static constexpr auto Fields() {
//           return std::make_tuple(JsonField<LevelConfig, int>{"time", &LevelConfig::time},
//                                  JsonField<LevelConfig, std::vector<int>>{"sides", &LevelConfig::sides});
//       }
//   };
//
// That one list gives the key order for writing, which keys are read, and, through the record's member
// initialisers, the defaults for missing keys. Unknown keys are ignored. Reading never throws: a value
// of the wrong type (or an integer out of range) gives false and an error naming the key.
// Data the player may have damaged is read with RecoverJsonRecord instead, which keeps every field
// that reads and lists what it could not. Both read any nlohmann document type.
// Field types: int, bool, float, double, std::string, std::vector of any of them, and nested records.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace pf {

using OrderedJson = nlohmann::ordered_json;

// One member of a plain record as it appears in JSON.
template <typename Record, typename Value>
struct JsonField {
    const char* key;
    Value Record::*member;
};

template <typename Record, typename J>
bool ReadJsonRecord(const J& j, Record& out, std::string& error);
template <typename Record>
OrderedJson WriteJsonRecord(const Record& record);

namespace json_record_detail {

template <typename T>
concept HasFields = requires {
    T::Fields();
};

template <typename J>
const char* TypeName(const J& j) {
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a fraction";
    return j.type_name();
}

template <typename J>
bool ReadValue(const J& j, int& out, std::string& error) {
    if (!j.is_number_integer()) {
        error = std::string("expected an integer, found ") + TypeName(j);
        return false;
    }
    // Unsigned and signed 64-bit values both come through here; anything outside int is rejected
    // rather than wrapped.
    if (j.is_number_unsigned()) {
        auto v = j.template get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            error = "integer " + std::to_string(v) + " is out of range";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    auto v = j.template get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        error = "integer " + std::to_string(v) + " is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

template <typename J>
bool ReadValue(const J& j, bool& out, std::string& error) {
    if (!j.is_boolean()) {
        error = std::string("expected true or false, found ") + TypeName(j);
        return false;
    }
    out = j.template get<bool>();
    return true;
}

template <typename J>
bool ReadValue(const J& j, double& out, std::string& error) {
    // Whole numbers are fine where a fraction is expected ("time": 100 for 100.0).
    if (!j.is_number()) {
        error = std::string("expected a number, found ") + TypeName(j);
        return false;
    }
    out = j.template get<double>();
    return true;
}

template <typename J>
bool ReadValue(const J& j, float& out, std::string& error) {
    double d = 0;
    if (!ReadValue(j, d, error)) return false;
    if (std::fabs(d) > std::numeric_limits<float>::max()) {
        error = "number " + std::to_string(d) + " is out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

template <typename J>
bool ReadValue(const J& j, std::string& out, std::string& error) {
    if (!j.is_string()) {
        error = std::string("expected a text, found ") + TypeName(j);
        return false;
    }
    out = j.template get<std::string>();
    return true;
}

template <typename J, HasFields Record>
bool ReadValue(const J& j, Record& out, std::string& error) {
    return ReadJsonRecord(j, out, error);
}

template <typename T>
const char* ArrayName() {
    if constexpr (std::is_same_v<T, int>)
        return "an array of integers";
    else if constexpr (std::is_same_v<T, bool>)
        return "an array of true or false";
    else if constexpr (std::is_floating_point_v<T>)
        return "an array of numbers";
    else if constexpr (std::is_same_v<T, std::string>)
        return "an array of texts";
    else
        return "an array of objects";
}

template <typename J, typename T>
bool ReadValue(const J& j, std::vector<T>& out, std::string& error) {
    if (!j.is_array()) {
        error = std::string("expected ") + ArrayName<T>() + ", found " + TypeName(j);
        return false;
    }
    std::vector<T> values;
    values.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T v{};
        if (!ReadValue(j[i], v, error)) {
            error = "value " + std::to_string(i) + ": " + error;
            return false;
        }
        values.push_back(std::move(v));
    }
    out = std::move(values);
    return true;
}

// Reading damaged data, field by field.
template <typename J>
bool RecoverValue(const J& j, int& out, std::string& note) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    auto take = [&](long double v) {
        if (v < lo || v > hi) note = "out of range, kept at the nearest end";
        out = static_cast<int>(v < lo ? lo : v > hi ? hi : v);
        return true;
    };
    if (j.is_number_unsigned()) return take(static_cast<long double>(j.template get<std::uint64_t>()));
    if (j.is_number_integer()) return take(static_cast<long double>(j.template get<std::int64_t>()));
    // 12.0 is the same count as 12, whoever wrote it that way.
    if (j.is_number_float()) {
        const double d = j.template get<double>();
        if (std::isfinite(d) && d == std::floor(d)) return take(d);
    }
    note = std::string("expected an integer, found ") + TypeName(j);
    return false;
}

template <typename J, typename T>
bool RecoverValue(const J& j, T& out, std::string& note) {
    return ReadValue(j, out, note);
}

// Notes on what could not be read; a few dozen say enough.
inline void AddRepair(std::vector<std::string>& repairs, std::string note) {
    if (repairs.size() < 32) repairs.push_back(std::move(note));
}

template <typename T>
OrderedJson WriteValue(const T& value) {
    if constexpr (HasFields<T>) {
        return WriteJsonRecord(value);
    } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
        OrderedJson a = OrderedJson::array();
        for (const auto& v : value) a.push_back(WriteValue(v));
        return a;
    } else {
        return OrderedJson(value);
    }
}

}  // namespace json_record_detail

// Fills `out` from a JSON object. Missing keys keep their current value (the record's default when
// `out` is fresh); unknown keys are ignored. On an error `out` is left as it was.
template <typename Record, typename J>
bool ReadJsonRecord(const J& j, Record& out, std::string& error) {
    if (!j.is_object()) {
        error = std::string("expected an object, found ") + json_record_detail::TypeName(j);
        return false;
    }
    Record result = out;
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                if (!ok) return;
                auto it = j.find(f.key);
                if (it == j.end()) return;
                std::string why;
                if (!json_record_detail::ReadValue(*it, result.*(f.member), why)) {
                    error = std::string("key '") + f.key + "': " + why;
                    ok = false;
                }
            };
            (readOne(field), ...);
        },
        Record::Fields());
    if (ok) out = std::move(result);
    return ok;
}

// Fills `out` from a JSON object that may be damaged: every field that reads takes its value; a
// field of the wrong type (or null) keeps its current value, a whole-number fraction counts as an
// integer, an integer outside int is kept at the nearest end, an item of a list that does not read is
// dropped (an item that is a record reads field by field), and a nested record reads the same way. `repairs` gets a note, naming the key, for each
// field that did not read as it stood; `where` prefixes the keys ("boosterData.").
template <typename Record, typename J>
void RecoverJsonRecord(const J& j, Record& out, std::vector<std::string>& repairs, const std::string& where = "") {
    using namespace json_record_detail;
    if (!j.is_object()) {
        AddRepair(repairs, (where.empty() ? std::string("the whole record") : where.substr(0, where.size() - 1)) +
                               ": expected an object, found " + TypeName(j));
        return;
    }
    std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                auto it = j.find(f.key);
                if (it == j.end()) return;
                auto& member = out.*(f.member);
                using T = std::remove_reference_t<decltype(member)>;
                const std::string key = where + f.key;
                if constexpr (HasFields<T>) {
                    RecoverJsonRecord(*it, member, repairs, key + ".");
                } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
                    if (!it->is_array()) {
                        AddRepair(repairs, key + ": expected a list, found " + TypeName(*it) + "; the default kept");
                        return;
                    }
                    T values;
                    values.reserve(it->size());
                    for (std::size_t i = 0; i < it->size(); ++i) {
                        typename T::value_type v{};
                        std::string note;
                        if constexpr (HasFields<typename T::value_type>) {
                            // A list of records loses only the fields of an item that do not read.
                            if ((*it)[i].is_object()) {
                                RecoverJsonRecord((*it)[i], v, repairs, key + " item " + std::to_string(i) + ".");
                                values.push_back(std::move(v));
                                continue;
                            }
                            note = std::string("expected an object, found ") + TypeName((*it)[i]);
                        } else if (RecoverValue((*it)[i], v, note)) {
                            values.push_back(std::move(v));
                            continue;
                        }
                        AddRepair(repairs, key + " item " + std::to_string(i) + ": " + note + "; dropped");
                    }
                    member = std::move(values);
                } else {
                    T value = member;
                    std::string note;
                    if (RecoverValue(*it, value, note)) {
                        member = std::move(value);
                        if (!note.empty()) AddRepair(repairs, key + ": " + note);
                    } else {
                        AddRepair(repairs, key + ": " + note + "; the default kept");
                    }
                }
            };
            (readOne(field), ...);
        },
        Record::Fields());
}

// Every field of the record, in its declared order.
template <typename Record>
OrderedJson WriteJsonRecord(const Record& record) {
    OrderedJson j = OrderedJson::object();
    std::apply(
        [&](const auto&... field) {
            ((j[field.key] = json_record_detail::WriteValue(record.*(field.member))), ...);
        },
        Record::Fields());
    return j;
}

}  // namespace pf
