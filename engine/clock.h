#pragma once
#include <chrono>
#include <functional>

namespace pf {

// The one source of calendar time. Game rules that depend on the date (daily bonus, free coins,
// partner windows) read it here, never the system clock directly, so tests can set the clock.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    // Tests: a fixed time, or a function. Reset() returns to the machine's clock.
    static void Set(TimePoint t);
    static void SetSource(std::function<TimePoint()> source);
    static void Advance(std::chrono::seconds by);
    static void Reset();
};

}  // namespace pf
