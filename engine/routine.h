#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine loop.
//
//   Routine Blink(int times) {                 // a member function of a component, or a free function
//       for (int i = 0; i < times; ++i) {
//           co_await Seconds(0.5f);            // scaled game time
//           Toggle();
//       }
//       co_await Other();                      // nested: runs inline until its first wait
//   }
//   StartRoutine(Blink(3));                    // runs synchronously up to the first wait
//
// Waits and where the frame resumes them (see the frame order in engine.h):
//   NextFrame()        routines phase of the next frame (never the frame it was awaited in)
//   Seconds(s)         routines phase of the first later frame where s seconds of scaled time have
//                      passed since the wait began: Seconds(1) awaited on frame k at 60 fps resumes on
//                      frame k + 60. A time scale of 0 freezes it.
//   RealSeconds(s)     the same on unscaled time; a time scale of 0 does not stop it.
//   Until(pred)        continues at once when pred() already holds, otherwise checked in the
//                      routines phase of every later frame.
//   FixedStep()        after the next FixedUpdate pass (which may be in the same frame).
//   EndOfFrame()       after LateUpdate of the current frame, or of the next one when awaited there.
//   co_await routine   runs the child; the parent continues when it ends (an exception it throws
//                      propagates into the parent).
//
// A routine stops (its frame is freed, destructors of its locals run) when its component is destroyed
// or its object deactivated, or through StopRoutine/StopAllRoutines, even when that comes from inside
// a routine. Disabling only the component does not stop it. An exception escaping a routine is logged
// as an error and ends that routine; the game goes on.
//
// Write routines as member functions or free functions taking their state by value. A lambda with
// captures that is itself a coroutine keeps its captures in the lambda object, which is usually gone by
// the time the routine resumes; `const&` parameters bound to temporaries dangle the same way.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace pf {

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<promise_type> continuation;  // the parent awaiting this routine
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Lazy: StartRoutine (or the awaiting parent) runs it, so it always runs under the scheduler.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Always suspend at the end: the scheduler (or the awaiting parent) continues the chain in a
        // loop rather than by nested resumption, so long chains cannot overflow the stack.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h(o.h) { o.h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h = o.h;
            o.h = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h); }
    bool Done() const { return !h || h.done(); }

    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : h(handle) {}
    void Reset() {
        if (h) h.destroy();
        h = {};
    }
    Handle Release() {
        Handle r = h;
        h = {};
        return r;
    }
    Handle h;
};

// Awaiting a child routine: it owns the child, whose frame is freed with the awaiting expression.
struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.Done(); }
    bool await_suspend(Handle parent);
    void await_resume();
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, FixedStep, EndOfFrame };

// What a routine waits for. Built by NextFrame(), Seconds() and friends; used only with co_await.
struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

Wait NextFrame();
Wait Seconds(float seconds);
Wait RealSeconds(float seconds);
Wait Until(std::function<bool()> predicate);
Wait FixedStep();
Wait EndOfFrame();

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` at once up to its first wait. Returns a null handle when it already ended or could
    // not start (owner inactive).
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    bool IsOwnedBy(RoutineHandle handle, const Component* owner) const;
    void ResumeFixedStep();
    void ResumeUpdate();
    void ResumeEndOfFrame();
    std::size_t Count() const;  // routines still running

    // Called by the awaiters of the routine that is executing.
    void Suspend(Routine::Handle leaf, const Wait& wait);
    bool CurrentStopped() const;

private:
    struct Entry;
    void Drive(Entry& e, Routine::Handle h);
    void Finish(Entry& e);
    bool Ready(const Entry& e) const;
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries;
    Entry* current = nullptr;
    uint64_t nextId = 1;
    uint64_t fixedSerial = 0;
    uint64_t endOfFrameSerial = 0;
    int passDepth = 0;
    bool dirty = false;
};

}  // namespace pf
