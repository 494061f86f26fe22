#include "engine/routine.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"

namespace pf {
namespace {
RoutineScheduler* theScheduler = nullptr;

// Frame steps summed in double drift by far less than this; a wait of exactly n frames must not slip
// to n + 1 because 60 steps of 1/60 add up to 0.99999999.
constexpr double kTimeEpsilon = 1e-6;

std::string Describe(std::exception_ptr ex) {
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool IsUpdateWait(WaitKind k) {
    return k == WaitKind::NextFrame || k == WaitKind::Seconds || k == WaitKind::RealSeconds ||
           k == WaitKind::Until;
}
}  // namespace

struct RoutineScheduler::Entry {
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine root;
    Routine::Handle leaf;  // the innermost routine, the one the wait belongs to
    WaitKind kind = WaitKind::None;
    double since = 0;
    double seconds = 0;
    uint64_t frame = 0;
    uint64_t serial = 0;
    const std::function<bool()>* predicate = nullptr;  // lives in the suspended routine's frame
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// ---- awaiters ----

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* s = theScheduler;
    if (!s || s->CurrentStopped()) return true;
    child.h.promise().continuation = parent;
    // Run the child inline. When it ends without waiting, the parent simply goes on (no suspension, no
    // nested resume), so a long run of such children costs no stack.
    child.h.resume();
    return !child.h.done() || s->CurrentStopped();
}

void Routine::ChildAwaiter::await_resume() {
    if (child.h && child.h.promise().exception) std::rethrow_exception(child.h.promise().exception);
}

bool Wait::await_ready() const {
    if (kind != WaitKind::Until) return false;
    if (theScheduler && theScheduler->CurrentStopped()) return false;
    return !predicate || predicate();
}

void Wait::await_suspend(Routine::Handle h) {
    if (theScheduler) theScheduler->Suspend(h, *this);
}

Wait NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
Wait Seconds(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
Wait RealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
Wait Until(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
Wait FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
Wait EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }

// ---- scheduler ----

RoutineScheduler::RoutineScheduler() { theScheduler = this; }

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries) {
        e->running = false;
        Finish(*e);
    }
    if (theScheduler == this) theScheduler = nullptr;
}

bool RoutineScheduler::CurrentStopped() const { return current && current->stopped; }

void RoutineScheduler::Suspend(Routine::Handle leaf, const Wait& wait) {
    if (!current) {
        Log::Error("A routine waited outside the routine scheduler");
        return;
    }
    Entry& e = *current;
    if (e.stopped) return;
    e.leaf = leaf;
    e.kind = wait.kind;
    e.seconds = wait.seconds;
    e.frame = Time::frameCount();
    e.since = wait.kind == WaitKind::RealSeconds ? Time::unscaledTime() : Time::time();
    e.serial = wait.kind == WaitKind::FixedStep ? fixedSerial : endOfFrameSerial;
    e.predicate = &wait.predicate;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (routine.Done()) return {};
    if (!owner || !owner->gameObject()->ActiveInHierarchy()) {
        Log::Warning("Routine not started: '" + (owner ? owner->gameObject()->name : std::string("?")) +
                     "' is inactive");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = nextId++;
    e.owner = owner;
    e.root = std::move(routine);
    ++owner->routineCount;
    entries.push_back(std::move(entry));
    Drive(e, e.root.h);
    return e.finished ? RoutineHandle{} : RoutineHandle{e.id};
}

void RoutineScheduler::Drive(Entry& e, Routine::Handle h) {
    Entry* saved = current;
    current = &e;
    e.running = true;
    e.kind = WaitKind::None;
    e.predicate = nullptr;
    for (;;) {
        h.resume();
        if (e.stopped) break;
        if (!h.done()) {
            if (e.kind == WaitKind::None) {
                Log::Error("A routine on '" + e.owner->gameObject()->name +
                           "' awaited something the scheduler cannot resume; it was stopped");
                e.stopped = true;
            }
            break;
        }
        auto& promise = h.promise();
        // A child ended after waiting: continue its parent here, in this loop, not by a nested resume.
        // The parent's co_await rethrows the child's exception, if any.
        if (promise.continuation) {
            h = promise.continuation;
            continue;
        }
        if (promise.exception)
            Log::Error("Routine on '" + e.owner->gameObject()->name +
                       "' ended with an exception: " + Describe(promise.exception));
        e.stopped = true;
        break;
    }
    e.running = false;
    current = saved;
    if (e.stopped) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.running || e.finished) return;
    e.stopped = true;
    e.finished = true;
    e.kind = WaitKind::None;
    e.predicate = nullptr;
    if (e.owner) --e.owner->routineCount;
    dirty = true;
    // Freeing the frames runs the destructors of the routine's locals; they may stop other routines,
    // which only marks or frees those entries, never moves this list.
    Routine dead = std::move(e.root);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (e.id != handle.id) continue;
        if (e.finished) return;
        e.stopped = true;
        Finish(e);  // deferred to the end of Drive while the routine itself is executing
        return;
    }
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner || owner->routineCount == 0) return;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (e.owner != owner || e.finished) continue;
        e.stopped = true;
        Finish(e);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& e : entries)
        if (e->id == handle.id) return !e->stopped;
    return false;
}

bool RoutineScheduler::IsOwnedBy(RoutineHandle handle, const Component* owner) const {
    for (auto& e : entries)
        if (e->id == handle.id) return e->owner == owner;
    return false;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](auto& e) { return !e->stopped; }));
}

bool RoutineScheduler::Ready(const Entry& e) const {
    // Update-phase waits never end in the frame they began in.
    if (Time::frameCount() <= e.frame) return false;
    switch (e.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return Time::time() - e.since >= e.seconds - kTimeEpsilon;
        case WaitKind::RealSeconds: return Time::unscaledTime() - e.since >= e.seconds - kTimeEpsilon;
        case WaitKind::Until: return !e.predicate || !*e.predicate || (*e.predicate)();
        default: return false;
    }
}

void RoutineScheduler::ResumeUpdate() {
    ++passDepth;
    // Routines started during this pass are appended; their waits began this frame, so they are not due.
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries[i];
        if (e.stopped || e.running || !IsUpdateWait(e.kind)) continue;
        bool ready = false;
        try {
            ready = Ready(e);
        } catch (const std::exception& ex) {
            Log::Error("Routine on '" + e.owner->gameObject()->name +
                       "' ended with an exception in its wait condition: " + ex.what());
            e.stopped = true;
            Finish(e);
            continue;
        }
        if (ready) Drive(e, e.leaf);
    }
    --passDepth;
    Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    ++passDepth;
    // Waits that began before this point (including in this pass's FixedUpdate) are due; a routine that
    // waits again while resumed here records the next serial and waits for the next pass.
    const uint64_t pass = fixedSerial++;
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries[i];
        if (e.stopped || e.running || e.kind != WaitKind::FixedStep || e.serial > pass) continue;
        Drive(e, e.leaf);
    }
    --passDepth;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++passDepth;
    const uint64_t pass = endOfFrameSerial++;
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries[i];
        if (e.stopped || e.running || e.kind != WaitKind::EndOfFrame || e.serial > pass) continue;
        Drive(e, e.leaf);
    }
    --passDepth;
    Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty || passDepth > 0 || current) return;
    dirty = false;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](auto& e) { return e->finished; }),
                  entries.end());
}

// ---- component side ----

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (!handle || !Engine::Exists()) return;
    // Only routines of this component: another component's handle is left alone.
    RoutineScheduler& s = Engine::Current().Routines();
    if (s.IsOwnedBy(handle, this)) s.Stop(handle);
}

void Component::StopAllRoutines() {
    if (Engine::Exists()) Engine::Current().Routines().StopAll(this);
}

}  // namespace pf
