/*
 * Turns status values into text for messages and reads a JSON value of whatever type as a boolean.
 */
#include "platform/remote_config/remote_config.h"

#include <algorithm>
#include <cctype>

namespace pf {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "?";
}

const char* ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::RanToCompletion:
            return "RanToCompletion";
        case TaskStatus::Faulted:
            return "Faulted";
        case TaskStatus::Canceled:
            return "Canceled";
    }
    return "?";
}

bool ConfigValueAsBool(const OrderedJson& value) {
    if (value.is_boolean()) return value.get<bool>();
    // 0.5 and -1 are true, 0 is false.
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        // The unsigned parameter matters: tolower is undefined for negative character values.
        // Spaces are not trimmed, so " yes" is false.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s == "true" || s == "1" || s == "yes" || s == "on";
    }
    // Null, arrays and objects end up here.
    return false;
}

}  // namespace pf
