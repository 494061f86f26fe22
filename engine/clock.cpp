/*
 * Reads the time from a replaceable function, or from the system clock while none is set.
 */
#include "engine/clock.h"

namespace pf {
namespace {
std::function<Clock::TimePoint()>& Source() {
    static std::function<Clock::TimePoint()> s;
    return s;
}
}  // namespace

Clock::TimePoint Clock::Now() { return Source() ? Source()() : std::chrono::system_clock::now(); }
void Clock::Set(TimePoint t) {
    Source() = [t] { return t; };
}
void Clock::SetSource(std::function<TimePoint()> source) { Source() = std::move(source); }
// Leaves the clock fixed at the new time, even if it was running before.
void Clock::Advance(std::chrono::seconds by) { Set(Now() + by); }
void Clock::Reset() { Source() = nullptr; }

}  // namespace pf
