#pragma once
#include <memory>
#include <utility>

namespace pf {

// Where one outside service lives: the object the game calls through, wired by the app at start-up
// and by tests. Until something is set, Get answers with a `Default` made on first use: the real
// desktop implementation where the desktop has one, else a null object whose calls do nothing.
// Setting null, or Reset, drops what is in place, so the next Get makes a fresh default.
//
// Get never returns null, so callers need no "is a service there" branch. A reference from Get is
// good until the next Set, Emplace or Reset of the same slot.
//
// Keep a slot in a function-local static (as its owner's accessor does): it is then made on first use
// and destroyed before the logger and the other statics its object may still use when the program
// ends. A slot at namespace scope is constant-initialised, so it would outlive them.
template <typename Interface, typename Default = Interface>
class ServiceSlot {
public:
    ServiceSlot() = default;
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    Interface& Get() {
        if (!object) object = std::make_unique<Default>();
        return *object;
    }
    // What is in place, or null while nothing is set and the default is not made yet. Makes nothing:
    // for owners that treat a freshly made default differently from one they were handed.
    Interface* Existing() const { return object.get(); }

    void Set(std::unique_ptr<Interface> service) { object = std::move(service); }
    // Builds the object in place (a value such as an endpoint, or a service built from arguments).
    template <typename T = Default, typename... Args>
    T& Emplace(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *made;
        object = std::move(made);
        return ref;
    }
    void Reset() { object.reset(); }

private:
    std::unique_ptr<Interface> object;
};

}  // namespace pf
