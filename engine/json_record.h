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

template <typename Record>
bool ReadJsonRecord(const OrderedJson& j, Record& out, std::string& error);
template <typename Record>
OrderedJson WriteJsonRecord(const Record& record);

namespace json_record_detail {

template <typename T>
concept HasFields = requires {
    T::Fields();
};

inline const char* TypeName(const OrderedJson& j) {
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a fraction";
    return j.type_name();
}

inline bool ReadValue(const OrderedJson& j, int& out, std::string& error) {
    if (!j.is_number_integer()) {
        error = std::string("expected an integer, found ") + TypeName(j);
        return false;
    }
    // Unsigned and signed 64-bit values both come through here; anything outside int is rejected
    // rather than wrapped.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            error = "integer " + std::to_string(v) + " is out of range";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        error = "integer " + std::to_string(v) + " is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

inline bool ReadValue(const OrderedJson& j, bool& out, std::string& error) {
    if (!j.is_boolean()) {
        error = std::string("expected true or false, found ") + TypeName(j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

inline bool ReadValue(const OrderedJson& j, double& out, std::string& error) {
    // Whole numbers are fine where a fraction is expected ("time": 100 for 100.0).
    if (!j.is_number()) {
        error = std::string("expected a number, found ") + TypeName(j);
        return false;
    }
    out = j.get<double>();
    return true;
}

inline bool ReadValue(const OrderedJson& j, float& out, std::string& error) {
    double d = 0;
    if (!ReadValue(j, d, error)) return false;
    if (std::fabs(d) > std::numeric_limits<float>::max()) {
        error = "number " + std::to_string(d) + " is out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

inline bool ReadValue(const OrderedJson& j, std::string& out, std::string& error) {
    if (!j.is_string()) {
        error = std::string("expected a text, found ") + TypeName(j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

template <HasFields Record>
bool ReadValue(const OrderedJson& j, Record& out, std::string& error) {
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

template <typename T>
bool ReadValue(const OrderedJson& j, std::vector<T>& out, std::string& error) {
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
template <typename Record>
bool ReadJsonRecord(const OrderedJson& j, Record& out, std::string& error) {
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
