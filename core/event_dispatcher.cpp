/*
 * Keeps callback lists under string ids and calls them with a payload. Registering and removing
 * copy the list, change the copy and swap the pointer, while a dispatch holds on to the list it
 * started with. Nothing here locks, so calls from several threads need outside synchronisation.
 */
#include "core/event_dispatcher.h"

namespace pf {

void EventDispatcher::RegisterEvent(const std::string& eventId, EventCallback callback) {
    auto& entry = allCallbacks[eventId];
    // A new id starts as a null entry. Duplicates are kept, so a callback registered twice runs
    // twice and needs two removals.
    auto next = entry ? std::make_shared<List>(*entry) : std::make_shared<List>();
    next->push_back(std::move(callback));
    entry = std::move(next);
}

void EventDispatcher::RemoveEvent(const std::string& eventId, const EventCallback& callback) {
    auto it = allCallbacks.find(eventId);
    if (it == allCallbacks.end() || !it->second) return;
    const List& list = *it->second;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i].SameAs(callback)) continue;
        auto next = std::make_shared<List>(list);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        it->second = std::move(next);
        return;
    }
}

void EventDispatcher::NotifyEvent(const std::string& eventId, const std::any& payload) {
    auto it = allCallbacks.find(eventId);
    if (it == allCallbacks.end() || !it->second || it->second->empty()) return;
    // This reference keeps the list alive even if a callback calls ClearEvent.
    std::shared_ptr<const List> snapshot = it->second;
    // A throwing callback ends the dispatch and reaches the raiser.
    for (const EventCallback& cb : *snapshot) cb(payload);
}

void EventDispatcher::ClearEvent() { allCallbacks.clear(); }

std::size_t EventDispatcher::CallbackCount(const std::string& eventId) const {
    auto it = allCallbacks.find(eventId);
    return it == allCallbacks.end() || !it->second ? 0 : it->second->size();
}

}  // namespace pf
