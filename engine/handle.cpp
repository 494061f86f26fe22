/*
 * Hands out ids made of a slot index and a generation. Unregistering raises the slot's generation
 * and queues its index for reuse, so id {3, 1} stops matching once slot 3 reaches generation 2.
 */
#include "engine/handle.h"

namespace pf {
namespace {
// Built on first call, so static initialisation order does not matter.
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> f;
    return f;
}
std::size_t liveCount = 0;
}  // namespace

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> s;
    return s;
}

ObjectId ObjectRegistry::Register(Object* object) {
    auto& s = Slots();
    auto& f = FreeList();
    ++liveCount;
    if (!f.empty()) {
        // The most recently freed slot goes first; Unregister already raised its generation.
        uint32_t index = f.back();
        f.pop_back();
        Slot& slot = s[index];
        slot.object = object;
        return {index, slot.generation};
    }
    s.push_back({object, 1});
    return {static_cast<uint32_t>(s.size() - 1), 1};
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& s = Slots();
    // Stale ids stop here, so a second Unregister cannot queue the slot twice.
    if (id.generation == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    Slot& slot = s[id.index];
    slot.object = nullptr;
    // Skip generation 0 on wrap-around: it is the "no object" marker.
    if (++slot.generation == 0) slot.generation = 1;
    FreeList().push_back(id.index);
    --liveCount;
}

std::size_t ObjectRegistry::LiveCount() { return liveCount; }

}  // namespace pf
