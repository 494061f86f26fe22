#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace pf {

using OrderedJson = nlohmann::ordered_json;

// One member of a plain record as it appears in JSON. A record lists its fields once (key order for
// writing, which keys are read); the defaults for missing keys are the record's own member initialisers.
template <typename Record, typename Value>
struct JsonField {
    const char* key;
    Value Record::*member;
};

namespace json_record_detail {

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

inline bool ReadValue(const OrderedJson& j, std::vector<int>& out, std::string& error) {
    if (!j.is_array()) {
        error = std::string("expected an array of integers, found ") + TypeName(j);
        return false;
    }
    std::vector<int> values;
    values.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        int v = 0;
        if (!ReadValue(j[i], v, error)) {
            error = "value " + std::to_string(i) + ": " + error;
            return false;
        }
        values.push_back(v);
    }
    out = std::move(values);
    return true;
}

}  // namespace json_record_detail

// Fills `out` from a JSON object. Missing keys keep their current value (the record's default when
// `out` is fresh); unknown keys are ignored. Never throws: a wrong type gives false and an error naming
// the key.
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
    std::apply([&](const auto&... field) { ((j[field.key] = record.*(field.member)), ...); },
               Record::Fields());
    return j;
}

}  // namespace pf
