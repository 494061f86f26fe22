#pragma once
#include <optional>
#include <string>
#include <utility>

namespace pf {

// A value, or the reason there is none (a sentence naming the file, the level and the problem).
template <typename T>
class LoadResult {
public:
    static LoadResult Success(T value) {
        LoadResult r;
        r.value = std::move(value);
        return r;
    }
    static LoadResult Failure(std::string error) {
        LoadResult r;
        r.error = std::move(error);
        return r;
    }

    bool HasValue() const { return value.has_value(); }
    explicit operator bool() const { return HasValue(); }
    T& Value() { return *value; }
    const T& Value() const { return *value; }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
    const std::string& Error() const { return error; }

private:
    std::optional<T> value;
    std::string error;
};

}  // namespace pf
