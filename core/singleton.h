#pragma once

namespace pf {

// One lazily created instance per type, living for the whole run.
template <typename T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};

}  // namespace pf
