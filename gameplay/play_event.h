#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace pf {

// A multicast event without arguments. Listeners run in subscription order. The list may change while
// it is being raised: a listener added during a raise first runs at the next raise, and one removed
// during a raise is not called any more, even later in the same raise.
class PlayEvent {
    struct State;

public:
    // Unsubscribes when destroyed or reset; moving it moves the subscription.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset();
        bool Active() const;

    private:
        friend class PlayEvent;
        Subscription(std::weak_ptr<State> s, int listenerId) : state(std::move(s)), id(listenerId) {}
        std::weak_ptr<State> state;
        int id = 0;
    };

    [[nodiscard]] Subscription Subscribe(std::function<void()> listener);
    static void Unsubscribe(Subscription& subscription) { subscription.Reset(); }
    // Raising an event nobody listens to is no error.
    void Raise();
    int ListenerCount() const;

private:
    struct Listener {
        int id;
        // Shared so that a listener stays alive while it runs even if the list grows under it.
        std::shared_ptr<std::function<void()>> call;
    };
    struct State {
        std::vector<Listener> listeners;
        int nextId = 1;
        int raising = 0;  // nesting depth of Raise
        bool dirty = false;
        void Remove(int id);
        void Compact();
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace pf
