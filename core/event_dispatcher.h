#pragma once
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/singleton.h"

namespace pf {

// One entry of an event's invocation list. Two callbacks are equal when they name the same target
// object and the same method, which is what RemoveEvent matches on; the callable itself is not compared.
class EventCallback {
public:
    using Invoke = std::function<void(const std::any&)>;

    // A member function of `target` taking the payload, either as `const std::any&` or as a plain value
    // type (int for "coin_update"); a payload of another type throws std::bad_any_cast from NotifyEvent.
    template <typename C, typename Arg>
    static EventCallback Bind(C* target, void (C::*method)(Arg)) {
        EventCallback cb;
        cb.target = target;
        cb.methodType = std::type_index(typeid(method));
        static_assert(sizeof(method) <= sizeof(cb.methodKey));
        std::memcpy(cb.methodKey.data(), &method, sizeof(method));
        cb.invoke = [target, method](const std::any& payload) {
            if constexpr (std::is_same_v<std::decay_t<Arg>, std::any>)
                (target->*method)(payload);
            else
                (target->*method)(std::any_cast<std::decay_t<Arg>>(payload));
        };
        return cb;
    }

    template <typename C, typename Arg>
    static EventCallback Bind(const C* target, void (C::*method)(Arg) const) {
        EventCallback cb;
        cb.target = target;
        cb.methodType = std::type_index(typeid(method));
        static_assert(sizeof(method) <= sizeof(cb.methodKey));
        std::memcpy(cb.methodKey.data(), &method, sizeof(method));
        cb.invoke = [target, method](const std::any& payload) {
            if constexpr (std::is_same_v<std::decay_t<Arg>, std::any>)
                (target->*method)(payload);
            else
                (target->*method)(std::any_cast<std::decay_t<Arg>>(payload));
        };
        return cb;
    }

    // Any callable, identified by an owner and a tag the caller chooses (e.g. a distinct id per handler).
    static EventCallback Make(const void* owner, int tag, Invoke fn) {
        EventCallback cb;
        cb.target = owner;
        cb.methodType = std::type_index(typeid(void));
        std::memcpy(cb.methodKey.data(), &tag, sizeof(tag));
        cb.invoke = std::move(fn);
        return cb;
    }

    bool SameAs(const EventCallback& other) const {
        return target == other.target && methodType == other.methodType && methodKey == other.methodKey;
    }
    void operator()(const std::any& payload) const { invoke(payload); }

private:
    EventCallback() = default;
    const void* target = nullptr;
    std::type_index methodType = std::type_index(typeid(void));
    std::array<unsigned char, 2 * sizeof(void*)> methodKey{};
    Invoke invoke;
};

// The string-keyed event bus of the game. Each id maps to one multicast callback, invoked in
// registration order. A dispatch runs over the list as it was when the dispatch began: callbacks
// added or removed by a callback take effect from the next dispatch.
class EventDispatcher : public Singleton<EventDispatcher> {
public:
    EventDispatcher() = default;

    void RegisterEvent(const std::string& eventId, EventCallback callback);
    // Removes the most recently added callback equal to `callback`; the id's entry stays, even empty.
    void RemoveEvent(const std::string& eventId, const EventCallback& callback);
    void NotifyEvent(const std::string& eventId, const std::any& payload);
    void ClearEvent();

    template <typename C, typename Arg>
    void RegisterEvent(const std::string& eventId, C* target, void (C::*method)(Arg)) {
        RegisterEvent(eventId, EventCallback::Bind(target, method));
    }
    template <typename C, typename Arg>
    void RemoveEvent(const std::string& eventId, C* target, void (C::*method)(Arg)) {
        RemoveEvent(eventId, EventCallback::Bind(target, method));
    }

    bool HasEntry(const std::string& eventId) const { return allCallbacks.count(eventId) != 0; }
    std::size_t CallbackCount(const std::string& eventId) const;

private:
    using List = std::vector<EventCallback>;
    // Shared and never changed in place, so a running dispatch keeps its own snapshot for free.
    std::map<std::string, std::shared_ptr<const List>, std::less<>> allCallbacks;
};

}  // namespace pf
