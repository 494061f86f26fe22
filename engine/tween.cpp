/*
 * Moves values over time and fires callbacks, driven by the game's scaled or unscaled clock.
 * Factories and sequences build a core, store it in the manager's slot table and return a handle
 * that holds only an id, so a handle to a freed tween finds nothing. Update turns clock time into
 * a position since creation and gives it to Goto, which runs the start, loop and completion steps;
 * a sequence passes its position on to its children, which Update itself skips. Killing or
 * finishing a tween only sets a flag: the memory goes in Compact, which waits until no update or
 * completion is running. Setters that shape the timing have to be called before the tween starts.
 */
#include "engine/tween.h"

#include <algorithm>
#include <climits>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"

namespace pf {
namespace {
TweenManager* theManager = nullptr;
// Slack in seconds for time comparisons, and the length up to which a duration counts as zero.
// With a duration of 1, a summed time of 0.9999999 already ends the loop instead of waiting one
// more frame.
constexpr double kEps = 1e-6;  // see routine.cpp: frame steps summed in double
}  // namespace

// ---- cores ----

struct tween_detail::Core {
    Handle<GameObject> target;
    // False for a tween made without a target: nothing then ends it early except a kill.
    bool bound = false;
    bool counted = false;  // holds one of the target's tweenRefs
    double delay = 0, duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    // Reading of the clock chosen by `unscaled`; positions are measured from here, so no per-frame
    // error adds up.
    double createdAt = 0;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // `done` means it reached its end, `killed` that it was stopped. `nested` means a sequence
    // drives and frees it. `ranOnce` is set by the first Update, even while the delay still runs.
    bool started = false, done = false, killed = false, nested = false, ranOnce = false;
    // Together they postpone a completion requested by the tween's own callback until Goto has
    // returned.
    bool inUpdate = false, completeRequested = false;
    int loopsDone = 0;
    TweenId id;

    virtual ~Core() = default;
    virtual bool IsSequence() const { return false; }
    virtual bool IsValue() const { return false; }
    virtual void Begin() {}
    // `local` lies within 0 to duration and `loop` counts from 0; the direction of a yoyo loop is
    // worked out by the override.
    virtual void Apply(double local, int loop) = 0;
    // Sets the value at time t of this tween's own timeline (delay included), without callbacks.
    virtual void ApplyAt(double t) = 0;
    virtual void ResetForNextLoop() {}
    virtual void ResetState() {
        started = done = false;
        loopsDone = 0;
    }

    bool TargetAlive() const {
        if (!bound) return true;
        return target.Live() != nullptr;
    }
    // Asked after each step that may run user code, which can kill the tween or end its target. It
    // also records a lost target as killed, so it is more than a query.
    bool Halted() {
        if (!TargetAlive()) killed = true;
        return killed || done || completeRequested;
    }
    // A zero-length tween gets one loop even when set to endless: it would otherwise never leave
    // the loop in Goto, and the division by duration there would have a zero divisor.
    int TotalLoops() const { return duration <= kEps ? 1 : (loops < 0 ? INT_MAX : std::max(1, loops)); }
    // Time the tween takes up inside a sequence. An endless tween counts as one loop, which is
    // what Nest reduces it to.
    double Length() const { return delay + duration * (loops < 0 ? 1 : std::max(1, loops)); }
    // Runs an optional callback and returns false when the caller must stop at once.
    bool Fire(const std::function<void()>& f) {
        if (f) f();
        return !Halted();
    }

    // Advances to time t since creation, delay included. With delay 0.5, duration 1 and 3 loops, t
    // = 2 gives u = 1.5: loop 0 is finished with its callbacks, then loop 1 is applied at 0.5. An
    // earlier t does not rewind finished loops; ApplyAt sets positions freely instead.
    void Goto(double t) {
        if (done || killed) return;
        if (!TargetAlive()) {
            killed = true;
            return;
        }
        if (!started) {
            if (t < delay - kEps) return;
            started = true;
            if (!Fire(onStart)) return;
            // Start values are read only now, after the delay and onStart, so changes made by
            // onStart are picked up.
            Begin();
            if (Halted()) return;
        }
        double u = std::max(0.0, t - delay);
        const int total = TotalLoops();
        if (total == INT_MAX) {
            // After a long stall, skip whole loops (keeping the yoyo direction) instead of replaying each.
            long long behind = static_cast<long long>(u / duration) - loopsDone - 2;
            // With duration 0.5, u = 1000 and no loop done, behind is 2000 - 0 - 2 = 1998: those
            // loops pass without callbacks and the last two are played normally.
            if (behind > 1000) loopsDone += static_cast<int>(behind & ~1LL);
        }
        // Each finished loop is applied at its exact end before its callbacks run, so they see the
        // end value however long the frame was.
        while (loopsDone < total && u >= (loopsDone + 1) * duration - kEps) {
            Apply(duration, loopsDone);
            if (Halted()) return;
            ++loopsDone;
            if (loopsDone >= total) {
                if (!Fire(onUpdate) || !Fire(onStepComplete)) return;
                // Set before onComplete, so a kill from that callback finds the tween ended and
                // does nothing.
                done = true;
                if (onComplete) onComplete();
                return;
            }
            if (!Fire(onStepComplete)) return;
            ResetForNextLoop();
            if (Halted()) return;
        }
        // The slack above can end a loop slightly early, which leaves a tiny negative remainder;
        // the clamp turns it into 0.
        double local = std::clamp(u - loopsDone * duration, 0.0, duration);
        Apply(local, loopsDone);
        if (Halted()) return;
        Fire(onUpdate);
    }

    // Position inside the loops for ApplyAt: which loop and where in it.
    void Locate(double t, double& local, int& loop) const {
        double u = std::max(0.0, t - delay);
        const int total = TotalLoops();
        loop = duration > kEps ? static_cast<int>(std::min<double>(u / duration, total - 1)) : total - 1;
        local = std::clamp(u - loop * duration, 0.0, duration);
    }
};

namespace {

// Interpolates one to four floats between two end points and hands them to a setter.
struct ValueCore final : tween_detail::Core {
    bool IsValue() const override { return true; }
    int dims = 1;
    Tween::Getter get;
    Tween::Setter set;
    float from[4] = {}, to[4] = {};
    bool hasFrom = false, captured = false, relative = false, reversed = false;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> curve;

    void Begin() override {
        // A sequence restarts its children on every loop, so this runs again. The guard keeps the
        // first end points; without it a relative target would grow and a reversed pair would swap
        // back.
        if (captured) return;
        captured = true;
        if (!hasFrom && get) get(from);
        // Offset first, then swap: with a current value of 3 and a relative target of 2, `to`
        // becomes 5, and a reversed tween runs from 5 to 3.
        if (relative)
            for (int i = 0; i < dims; ++i) to[i] += from[i];
        if (reversed) std::swap(from, to);
    }
    void Apply(double local, int loop) override {
        if (!TargetAlive()) {
            killed = true;
            return;
        }
        double p = duration > kEps ? local / duration : 1.0;
        // Odd yoyo loops run backwards through the same curve: a quarter into loop 1, p is 0.75.
        if (loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
        float e = curve ? curve(static_cast<float>(p)) : EaseValue(ease, static_cast<float>(p));
        float v[4];
        // At exactly 0 and 1 the end points are copied, so rounding cannot leave the value just
        // beside its target. Other results are not clamped, so a curve may overshoot.
        for (int i = 0; i < dims; ++i) v[i] = e == 1 ? to[i] : (e == 0 ? from[i] : from[i] + (to[i] - from[i]) * e);
        if (set) set(v);
    }
    void ApplyAt(double t) override {
        // Before Begin there are no start values to show, so a child that was never reached leaves
        // its property alone.
        if (!captured) return;
        if (t < delay) {
            Apply(0, 0);
            return;
        }
        double local;
        int loop;
        Locate(t, local, loop);
        Apply(local, loop);
    }
};

// Has no value to set; its zero duration makes Goto finish it, and so call onComplete, as soon as
// the delay is over.
struct CallbackCore final : tween_detail::Core {
    void Apply(double, int) override {}
    void ApplyAt(double) override {}
};

// Plays children at offsets on its own timeline. It points to them without owning them: they stay
// in the manager's slots until the sequence is freed.
struct SequenceCore final : tween_detail::Core {
    struct Item {
        double at;
        Core* child;
    };
    std::vector<Item> items;
    double lastAppend = 0;
    bool sorted = false;

    bool IsSequence() const override { return true; }
    void Begin() override {
        if (sorted) return;
        sorted = true;
        // Start order makes callbacks fire in timeline order when one long frame covers several
        // children; the stable sort keeps equal times in the order they were added.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
    }
    void Apply(double local, int loop) override {
        if (loopType == LoopType::Yoyo && (loop & 1)) {
            // The backward pass sets positions through ApplyAt, so children's callbacks stay
            // silent. In a 3 second sequence, 1 second into an odd loop is position 2, and a child
            // placed at 0.5 gets time 1.5.
            double pos = duration - local;
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                if (!it->child->killed && it->child->TargetAlive()) it->child->ApplyAt(pos - it->at);
            return;
        }
        for (auto& item : items) {
            Core* c = item.child;
            if (c->killed) continue;
            // A child that is not due gets a time before its start and Goto returns: placed at 1,
            // it sees -0.6 when the sequence is at 0.4.
            c->Goto(local - item.at);
            if (Halted()) return;
        }
    }
    void ApplyAt(double t) override {
        double local;
        int loop;
        Locate(t, local, loop);
        double pos = loopType == LoopType::Yoyo && (loop & 1) ? duration - local : local;
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!it->child->killed && it->child->TargetAlive()) it->child->ApplyAt(pos - it->at);
    }
    void ResetForNextLoop() override {
        // Restart: put every child back to its start, last first, so earlier children win on shared
        // properties. Yoyo: the backward pass already ended there.
        if (loopType == LoopType::Restart)
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                if (it->child->started && !it->child->killed && it->child->TargetAlive()) it->child->ApplyAt(0);
        // Clears started, done and the loop count so that the next pass can play the children
        // again; killed children stay killed.
        for (auto& item : items) item.child->ResetState();
    }
    void ResetState() override {
        Core::ResetState();
        for (auto& item : items) item.child->ResetState();
    }
};

double Clock(bool unscaled) { return unscaled ? Time::unscaledTime() : Time::time(); }

TweenManager& Manager() {
    if (!theManager) {
        // Keeps a call without an engine harmless: the tween is stored but never runs.
        Log::Error("Tween used without an engine");
        // The constructor registers the new manager, so the pointer is cleared again: Instance and
        // Find keep reporting that there is no manager, and handles made here resolve to nothing.
        static TweenManager* fallback = [] {
            auto* m = new TweenManager();
            theManager = nullptr;
            return m;
        }();
        return *fallback;
    }
    return *theManager;
}

}  // namespace

// ---- manager ----

TweenManager::TweenManager() { theManager = this; }
TweenManager::~TweenManager() {
    // A newer manager may have registered itself since; its registration is left in place.
    if (theManager == this) theManager = nullptr;
}
TweenManager* TweenManager::Instance() { return theManager; }

TweenManager::Core* TweenManager::Resolve(TweenId id) const {
    if (id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    // A reused slot has a higher generation: after slot 3 goes from 1 to 2, a handle holding {3,
    // 1} gets null, not the new tween.
    return s.generation == id.generation ? s.core.get() : nullptr;
}

TweenId TweenManager::Add(std::unique_ptr<Core> core) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Core* c = core.get();
    slots[index].core = std::move(core);
    c->id = {index, slots[index].generation};
    c->createdAt = Clock(c->unscaled);
    if (c->bound)
        if (GameObject* g = c->target.Get()) {
            // Counting tweens on the object lets KillTarget return at once for objects without
            // any.
            ++g->tweenRefs;
            c->counted = true;
        }
    order.push_back(index);
    return c->id;
}

// Gives back the count on the target. It may be called several times, on kill and again on free,
// because `counted` lets only the first one through.
void TweenManager::Retire(Core* c) {
    if (!c->counted) return;
    c->counted = false;
    if (GameObject* g = c->target.Get())
        if (g->tweenRefs > 0) --g->tweenRefs;
}

void TweenManager::Free(uint32_t index) {
    Slot& s = slots[index];
    if (!s.core) return;
    // The core leaves the table before it is destroyed, so its handle is already dead when its
    // callbacks' captures are released.
    std::unique_ptr<Core> core = std::move(s.core);
    Retire(core.get());
    // Generation 0 is skipped when the counter wraps round.
    if (++s.generation == 0) s.generation = 1;
    freeSlots.push_back(index);
    if (core->IsSequence())
        for (auto& item : static_cast<SequenceCore*>(core.get())->items) Free(item.child->id.index);
}

void TweenManager::Update() {
    updating = true;
    // Tweens made by callbacks during this pass wait for the next frame (and cannot loop this one).
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        Core* c = slots[order[i]].core.get();
        if (!c || c->nested || c->done || c->killed) continue;
        if (!c->TargetAlive()) {
            c->killed = true;
            continue;
        }
        c->ranOnce = true;
        c->inUpdate = true;
        // Created at 10 with a delay of 0.5, a tween seen at clock 10.8 gets 0.8 and is 0.3 into
        // its first loop.
        c->Goto(Clock(c->unscaled) - c->createdAt);
        c->inUpdate = false;
        if (c->completeRequested) {
            // Cleared first because Halted counts the request as a stop: Goto would otherwise quit
            // after its first step.
            c->completeRequested = false;
            Complete(c);
        }
    }
    updating = false;
    dirty = true;
    Compact();
}

void TweenManager::Compact() {
    // While a pass or a completion runs, Core pointers and positions in `order` are in use on the
    // stack, so freeing and shifting wait; `dirty` keeps the request.
    if (updating || !dirty) return;
    dirty = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < order.size(); ++r) {
        uint32_t index = order[r];
        Core* c = slots[index].core.get();
        if (!c) continue;
        if (c->nested) continue;  // owned by its sequence now
        if (c->done || c->killed) {
            Free(index);
            continue;
        }
        // Survivors move down in place, which keeps the update order.
        order[w++] = index;
    }
    order.resize(w);
}

void TweenManager::Complete(Core* c) {
    if (c->done || c->killed) return;
    // A finite count also keeps the huge time below out of the endless branch in Goto, where it
    // would not fit an integer. With 4 loops done, loops becomes 5 and one more end is played.
    if (c->loops < 0) c->loops = c->loopsDone + 1;  // finish the loop it is in
    // Callbacks run from here may kill other tweens: nothing is freed until this has returned.
    bool wasUpdating = updating;
    // Makes Compact return early. The old value is restored because this also runs inside Update,
    // which must stay guarded afterwards.
    updating = true;
    c->inUpdate = true;
    // A time past any end: the delay is skipped and the remaining loops finish one by one with
    // their callbacks.
    c->Goto(1e300);
    c->inUpdate = false;
    c->completeRequested = false;
    // A callback may have stopped it on the way; marking it killed keeps it from resuming next
    // frame.
    if (!c->done) c->killed = true;
    updating = wasUpdating;
}

// Only marks the tween; callers follow up with Compact. A nested tween is stopped where it is even
// when `complete` is set, since its sequence controls its time.
void TweenManager::Kill(Core* c, bool complete) {
    if (!c || c->done || c->killed) return;
    if (complete && !c->nested) {
        // Completing from inside its own update: finish once that update has unwound.
        if (c->inUpdate)
            c->completeRequested = true;
        else
            Complete(c);
    } else {
        c->killed = true;
    }
    Retire(c);
    dirty = true;
}

void TweenManager::KillAll() {
    // Nested tweens are marked too, and no completion callbacks run. Free later gives back the
    // counts on the targets.
    for (auto& s : slots)
        if (s.core) s.core->killed = true;
    dirty = true;
    Compact();
}

void TweenManager::KillAndCompact(Core* c, bool complete) {
    Kill(c, complete);
    Compact();
}

int TweenManager::KillTarget(GameObject* target, bool complete) {
    if (!target || target->tweenRefs == 0) return 0;
    // The id is copied up front, so the loop does not touch the pointer while callbacks run.
    const ObjectId id = target->Id();
    int count = 0;
    // By index, re-reading the size: completion callbacks may start tweens.
    for (std::size_t i = 0; i < order.size(); ++i) {
        Core* c = slots[order[i]].core.get();
        // Children are left out: a sequence bound to another object keeps going, and its child
        // stops by itself if this target dies.
        if (!c || c->nested || c->done || c->killed || !c->bound || !(c->target.Id() == id)) continue;
        Kill(c, complete);
        ++count;
    }
    Compact();
    return count;
}

int TweenManager::CountTarget(GameObject* target) const {
    if (!target) return 0;
    int count = 0;
    for (uint32_t index : order)
        if (Core* c = slots[index].core.get();
            c && !c->nested && !c->done && !c->killed && c->bound && c->target.Id() == target->Id())
            ++count;
    return count;
}

void TweenManager::OnTargetDeactivated(GameObject* target) { KillTarget(target, false); }

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (uint32_t index : order)
        if (Core* c = slots[index].core.get(); c && !c->nested && !c->done && !c->killed) ++count;
    return count;
}

// Hands the child over to the sequence. A refused child stays an ordinary tween and plays on its
// own.
bool TweenManager::Nest(Core* seq, Core* child) {
    if (!seq || !child) return false;
    if (child == seq || child->nested || child->ranOnce || child->done || child->killed || seq->started) {
        Log::Warning("Tween not added to the sequence: it already runs, ended, or belongs to another sequence");
        return false;
    }
    if (child->loops < 0) {
        Log::Warning("An endless tween inside a sequence plays one loop");
        child->loops = 1;
    }
    child->nested = true;
    // The child no longer counts on its target, in line with KillTarget and CountTarget, which
    // pass over nested tweens.
    Retire(child);
    dirty = true;
    return true;
}

// ---- handle ----

TweenManager::Core* TweenManager::Find(TweenId id) { return theManager ? theManager->Resolve(id) : nullptr; }

TweenManager::Core* TweenManager::FindValue(TweenId id) {
    // Only value tweens hand out value handles; the check keeps a mistaken cast of another kind of
    // core from ever happening.
    Core* c = Find(id);
    if (c && !c->IsValue()) {
        Log::Error("Tween: a value setter reached a tween that is not a value tween");
        return nullptr;
    }
    return c;
}

namespace {
SequenceCore* AsSequence(tween_detail::Core* c) {
    return c && c->IsSequence() ? static_cast<SequenceCore*>(c) : nullptr;
}

void TooLate(const char* setter, const char* when) {
    Log::Warning(std::string("Tween: ") + setter + " called after the tween " + when + "; it has no effect");
}
}  // namespace

bool TweenHandle::IsActive() const {
    auto* c = TweenManager::Find(id);
    return c && !c->done && !c->killed;
}

void TweenHandle::Kill(bool complete) {
    // theManager cannot be null here, because Find has just resolved the id through it.
    if (auto* c = TweenManager::Find(id)) theManager->KillAndCompact(c, complete);
}

GameObject* TweenHandle::Target() const {
    auto* c = TweenManager::Find(id);
    return c ? c->target.Get() : nullptr;
}

float TweenHandle::Duration(bool includeLoops) const {
    auto* c = TweenManager::Find(id);
    if (!c) return 0;
    // The delay is not included, and an endless tween reports the length of one loop.
    return static_cast<float>(includeLoops && c->loops > 1 ? c->duration * c->loops : c->duration);
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* c = TweenManager::Find(id)) {
        if (c->started)
            TooLate("SetDelay", "started");
        else
            c->delay = std::max(0.f, seconds);
    }
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* c = TweenManager::Find(id)) {
        if (c->started) {
            TooLate("SetLoops", "started");
        } else {
            // Any negative count is stored as -1, meaning endless; 0 becomes 1.
            c->loops = loops < 0 ? -1 : std::max(1, loops);
            c->loopType = type;
        }
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto* c = TweenManager::Find(id); c && c->unscaled != unscaledTime) {
        if (c->ranOnce) {
            TooLate("SetUpdate", "ran");
        } else {
            c->unscaled = unscaledTime;
            // The two clocks differ, so the start is taken again. With scaled time 5 and unscaled
            // time 8, keeping the old stamp would put the tween 3 seconds ahead.
            c->createdAt = Clock(unscaledTime);
        }
    }
    return *this;
}
ValueTween& ValueTween::SetEase(Ease ease) {
    // Easing may change while the tween runs: the next step uses the new one.
    if (auto* c = static_cast<ValueCore*>(TweenManager::FindValue(id))) {
        c->ease = ease;
        // Apply prefers a curve over the named ease, so a leftover curve would hide the new
        // choice.
        c->curve = nullptr;
    }
    return *this;
}
ValueTween& ValueTween::SetEase(std::function<float(float)> curve) {
    // An empty function brings back the named ease.
    if (auto* c = static_cast<ValueCore*>(TweenManager::FindValue(id))) c->curve = std::move(curve);
    return *this;
}
ValueTween& ValueTween::SetRelative(bool relative) {
    if (auto* c = static_cast<ValueCore*>(TweenManager::FindValue(id))) {
        // Begin has already applied the offset by then, so a change would have no effect.
        if (c->captured)
            TooLate("SetRelative", "started");
        else
            c->relative = relative;
    }
    return *this;
}
ValueTween& ValueTween::From() {
    if (auto* c = static_cast<ValueCore*>(TweenManager::FindValue(id))) {
        if (c->captured)
            TooLate("From", "started");
        else
            c->reversed = true;
    }
    return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> f) {
    if (auto* c = TweenManager::Find(id)) c->onStart = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
    if (auto* c = TweenManager::Find(id)) c->onUpdate = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> f) {
    if (auto* c = TweenManager::Find(id)) c->onStepComplete = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
    if (auto* c = TweenManager::Find(id)) c->onComplete = std::move(f);
    return *this;
}

// ---- factories ----

ValueTween Tween::Custom(GameObject* target, int dims, Getter get, Setter set, const float* to, float duration,
                         const float* from) {
    // `to`, and `from` when given, must point to at least as many floats as the clamped `dims`.
    // They are copied here, while the getter runs only when the tween starts.
    auto core = std::make_unique<ValueCore>();
    core->target = Handle<GameObject>(target);
    core->bound = target != nullptr;
    core->duration = std::max(0.f, duration);
    // The cores hold four floats, so larger counts are cut to 4 and smaller ones raised to 1.
    core->dims = std::clamp(dims, 1, 4);
    core->get = std::move(get);
    core->set = std::move(set);
    core->ease = Manager().defaultEase;
    for (int i = 0; i < core->dims; ++i) core->to[i] = to[i];
    if (from) {
        core->hasFrom = true;
        for (int i = 0; i < core->dims; ++i) core->from[i] = from[i];
    }
    return ValueTween(Manager().Add(std::move(core)));
}

// The setters below capture the raw target: a core calls them only after checking its handle.
ValueTween Tween::Move(GameObject* g, Vec3 to, float duration) {
    return To(g, [g] { return g->transform.Position(); }, [g](Vec3 v) { g->transform.SetPosition(v); }, to,
              duration);
}
ValueTween Tween::MoveLocal(GameObject* g, Vec3 to, float duration) {
    return To(g, [g] { return g->transform.localPosition; }, [g](Vec3 v) { g->transform.localPosition = v; }, to,
              duration);
}
ValueTween Tween::MoveAnchored(GameObject* g, Vec2 to, float duration) {
    return To(g, [g] { return g->EnsureRect().anchoredPosition; },
              [g](Vec2 v) { g->EnsureRect().anchoredPosition = v; }, to, duration);
}
ValueTween Tween::Scale(GameObject* g, Vec2 to, float duration) {
    return To(g, [g] { return g->transform.localScale; }, [g](Vec2 v) { g->transform.localScale = v; }, to,
              duration);
}
ValueTween Tween::Scale(GameObject* g, float to, float duration) { return Scale(g, Vec2{to, to}, duration); }
ValueTween Tween::Rotate(GameObject* g, float degrees, float duration) {
    return To(g, [g] { return g->transform.Rotation(); }, [g](float v) { g->transform.SetRotation(v); }, degrees,
              duration);
}
ValueTween Tween::RotateLocal(GameObject* g, float degrees, float duration) {
    return To(g, [g] { return g->transform.localRotation; }, [g](float v) { g->transform.localRotation = v; },
              degrees, duration);
}

// With an explicit start no getter is needed. The addresses of the parameters may be passed on
// because Custom copies the values before it returns.
ValueTween Tween::Float(GameObject* target, float from, float to, float duration, std::function<void(float)> apply) {
    return Custom(
        target, 1, nullptr, [apply = std::move(apply)](const float* v) { if (apply) apply(v[0]); }, &to, duration,
        &from);
}

// The call is the completion callback of an empty tween: killing it drops the call, and killing it
// with `complete` makes the call early.
TweenHandle Tween::DelayedCall(GameObject* target, float delay, std::function<void()> f) {
    auto core = std::make_unique<CallbackCore>();
    core->target = Handle<GameObject>(target);
    core->bound = target != nullptr;
    core->delay = std::max(0.f, delay);
    core->onComplete = std::move(f);
    return TweenHandle(Manager().Add(std::move(core)));
}

int Tween::KillAll(GameObject* target, bool complete) { return Manager().KillTarget(target, complete); }
int Tween::CountOf(GameObject* target) { return Manager().CountTarget(target); }
void Tween::SetDefaultEase(Ease ease) { Manager().defaultEase = ease; }
Ease Tween::DefaultEase() { return Manager().defaultEase; }

// ---- sequence ----

Sequence Sequence::Create(GameObject* target) {
    auto core = std::make_unique<SequenceCore>();
    core->target = Handle<GameObject>(target);
    core->bound = target != nullptr;
    return Sequence(Manager().Add(std::move(core)));
}

// Places a child at the end (mode 0), with the last appended one (1) or at a given time (2). The
// child's length is read once, here, so its delay and loops must be set beforehand.
Sequence& Sequence::Place(TweenHandle tween, int mode, float at) {
    auto* seq = AsSequence(TweenManager::Find(id));
    auto* child = TweenManager::Find(tween.Id());
    if (!seq || !seq->IsSequence()) return *this;
    if (!theManager->Nest(seq, child)) return *this;
    // Appending 1 second and then 2 seconds gives positions 0 and 1 and a duration of 3. Joining 4
    // seconds also starts at 1 and raises the duration to 5, where the next append goes.
    double pos = mode == 0 ? seq->duration : (mode == 1 ? seq->lastAppend : std::max(0.f, at));
    if (mode == 0) seq->lastAppend = pos;
    seq->items.push_back({pos, child});
    seq->duration = std::max(seq->duration, pos + child->Length());
    return *this;
}

Sequence& Sequence::Append(TweenHandle tween) { return Place(tween, 0, 0); }
Sequence& Sequence::Join(TweenHandle tween) { return Place(tween, 1, 0); }
Sequence& Sequence::Insert(float at, TweenHandle tween) { return Place(tween, 2, at); }

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the end moves: a Join after an interval still starts with the last appended tween.
    if (auto* seq = AsSequence(TweenManager::Find(id)); seq && seq->IsSequence() && !seq->started)
        seq->duration += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* seq = AsSequence(TweenManager::Find(id));
    if (!seq || !seq->IsSequence() || seq->started) return *this;
    double s = std::max(0.f, seconds);
    for (auto& item : seq->items) item.at += s;
    seq->duration += s;
    // Moves along with the items, so a later Join still lines up with the tween it belongs to.
    seq->lastAppend += s;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    auto* seq = AsSequence(TweenManager::Find(id));
    // The callback goes in by time, not as an append, so a following Join still refers to the last
    // appended tween.
    return seq ? InsertCallback(static_cast<float>(seq->duration), std::move(f)) : *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    auto* seq = AsSequence(TweenManager::Find(id));
    // Checked before the call is created: one refused by Place would stay in the manager and fire
    // on its own.
    if (!seq || !seq->IsSequence() || seq->started) return *this;
    // Unbound: it lives and dies with the sequence.
    return Place(Tween::DelayedCall(nullptr, 0, std::move(f)), 2, at);
}

}  // namespace pf
