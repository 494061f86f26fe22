#pragma once
#include <functional>
#include <vector>

namespace pf {

// A multicast list of callbacks (a button's onClick). Listeners run in the order they were added; one
// added while the list is being invoked runs from the next Invoke on, and one removed meanwhile is
// skipped if it has not run yet.
class UIEvent {
public:
    int AddListener(std::function<void()> f) {
        listeners.push_back({++lastId, std::move(f)});
        return lastId;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners)
            if (l.id == id) l.f = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners) l.f = nullptr;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& l : listeners) n += l.f ? 1 : 0;
        return n;
    }
    void Invoke() {
        ++depth;
        const std::size_t n = listeners.size();
        for (std::size_t i = 0; i < n; ++i)
            if (listeners[i].f) {
                auto f = listeners[i].f;  // a copy: the callback may remove itself
                f();
            }
        if (--depth == 0) std::erase_if(listeners, [](const Entry& e) { return !e.f; });
    }

private:
    struct Entry {
        int id;
        std::function<void()> f;
    };
    std::vector<Entry> listeners;
    int lastId = 0;
    int depth = 0;
};

}  // namespace pf
