#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace pf {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(int id) = 0;
    virtual bool Has(int id) const = 0;
};
}  // namespace detail

// Unsubscribes when destroyed or reset; moving it moves the subscription. Safe to outlive its event.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> s, int listenerId) : state(std::move(s)), id(listenerId) {}
    Subscription(Subscription&& o) noexcept : state(std::move(o.state)), id(o.id) { o.id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            state = std::move(o.state);
            id = o.id;
            o.id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (auto s = state.lock()) s->Remove(id);
        state.reset();
        id = 0;
    }
    bool Active() const {
        auto s = state.lock();
        return s && s->Has(id);
    }

private:
    std::weak_ptr<detail::EventStateBase> state;
    int id = 0;
};

// Keeps several subscriptions of one owner; all end with it.
class Subscriptions {
public:
    void Add(Subscription s) { list.push_back(std::move(s)); }
    Subscriptions& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { list.clear(); }

private:
    std::vector<Subscription> list;
};

// A multicast event. Listeners run in subscription order. The list may change while it is raised: a
// listener added during a raise first runs at the next raise; one removed during a raise is not called
// any more, even later in the same raise. A listener that throws stops the raise and the exception
// reaches the raiser.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        if (!listener) return {};
        int id = state->nextId++;
        state->listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return Subscription(state, id);
    }

    void Raise(Args... args) const {
        std::shared_ptr<State> s = state;  // the event may be destroyed by a listener
        struct Depth {
            State& st;
            explicit Depth(State& x) : st(x) { ++st.raising; }
            ~Depth() {
                if (--st.raising == 0 && st.dirty) st.Compact();
            }
        } depth(*s);
        const std::size_t count = s->listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Listener> call = s->listeners[i].call;
            if (call) (*call)(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    int ListenerCount() const {
        return static_cast<int>(std::count_if(state->listeners.begin(), state->listeners.end(),
                                              [](const Entry& e) { return static_cast<bool>(e.call); }));
    }
    void Clear() {
        for (auto& e : state->listeners) e.call.reset();
        state->dirty = true;
        if (state->raising == 0) state->Compact();
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> call;  // shared: a running listener stays alive if the list changes
    };
    struct State : detail::EventStateBase {
        std::vector<Entry> listeners;
        int nextId = 1;
        int raising = 0;
        bool dirty = false;
        void Remove(int id) override {
            for (auto& e : listeners)
                if (e.id == id) e.call.reset();
            dirty = true;
            if (raising == 0) Compact();
        }
        bool Has(int id) const override {
            return std::any_of(listeners.begin(), listeners.end(),
                               [id](const Entry& e) { return e.id == id && e.call; });
        }
        void Compact() {
            std::erase_if(listeners, [](const Entry& e) { return !e.call; });
            dirty = false;
        }
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

// The subscribing side of an event, for an owner that keeps raising to itself: whoever holds the sink
// can listen but not raise or clear. It refers to the event, so take it for the call, do not keep it;
// the subscriptions it hands out are as safe as the event's own.
template <typename... Args>
class EventSink {
public:
    explicit EventSink(Event<Args...>& e) : event(&e) {}

    [[nodiscard]] Subscription Subscribe(typename Event<Args...>::Listener listener) const {
        return event->Subscribe(std::move(listener));
    }
    int ListenerCount() const { return event->ListenerCount(); }

private:
    Event<Args...>* event;
};

}  // namespace pf
