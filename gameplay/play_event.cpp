#include "gameplay/play_event.h"

#include <algorithm>

namespace pf {

PlayEvent::Subscription::Subscription(Subscription&& other) noexcept
    : state(std::move(other.state)), id(other.id) {
    other.id = 0;
}

PlayEvent::Subscription& PlayEvent::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        state = std::move(other.state);
        id = other.id;
        other.id = 0;
    }
    return *this;
}

void PlayEvent::Subscription::Reset() {
    // The event may already be gone (static destruction at exit): then there is nothing to remove.
    if (auto s = state.lock()) s->Remove(id);
    state.reset();
    id = 0;
}

bool PlayEvent::Subscription::Active() const {
    auto s = state.lock();
    if (!s) return false;
    return std::any_of(s->listeners.begin(), s->listeners.end(),
                       [this](const Listener& l) { return l.id == id && l.call; });
}

void PlayEvent::State::Remove(int listenerId) {
    for (auto& l : listeners)
        if (l.id == listenerId) l.call.reset();
    dirty = true;
    if (raising == 0) Compact();
}

void PlayEvent::State::Compact() {
    std::erase_if(listeners, [](const Listener& l) { return !l.call; });
    dirty = false;
}

PlayEvent::Subscription PlayEvent::Subscribe(std::function<void()> listener) {
    if (!listener) return {};
    int id = state->nextId++;
    state->listeners.push_back({id, std::make_shared<std::function<void()>>(std::move(listener))});
    return Subscription(state, id);
}

void PlayEvent::Raise() {
    // Keep the state alive for the whole raise, and compact only when the outermost raise ends so that
    // indices stay valid for every raise on the stack.
    std::shared_ptr<State> s = state;
    struct Depth {
        State& s;
        explicit Depth(State& st) : s(st) { ++s.raising; }
        ~Depth() {
            if (--s.raising == 0 && s.dirty) s.Compact();
        }
    } depth(*s);
    const std::size_t count = s->listeners.size();  // later subscribers wait for the next raise
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<std::function<void()>> call = s->listeners[i].call;
        if (call) (*call)();
    }
}

int PlayEvent::ListenerCount() const {
    return static_cast<int>(std::count_if(state->listeners.begin(), state->listeners.end(),
                                          [](const Listener& l) { return static_cast<bool>(l.call); }));
}

}  // namespace pf
