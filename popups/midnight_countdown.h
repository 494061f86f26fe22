#pragma once
#include <functional>

#include "engine/routine.h"

namespace pf {

// The waiting time of the daily bonus and the free coins: shows the whole seconds left until the next
// local midnight through `show`, first at once, then once per second, timed so that the updates fall on
// whole seconds of the clock. When the count reaches zero it waits `endWait` seconds (0: one frame) and
// calls `done`. Start it on the popup that shows it, so it ends with the popup.
Routine MidnightCountdown(std::function<void(int secondsLeft)> show, float endWait, std::function<void()> done);

}  // namespace pf
