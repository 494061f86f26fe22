/*
 * Counts down by waiting off the fraction of a second first, then stepping in whole seconds.
 */
#include "popups/midnight_countdown.h"

#include <cmath>

#include "popups/daily_bonus_utility.h"

namespace pf {

Routine MidnightCountdown(std::function<void(int)> show, float endWait, std::function<void()> done) {
    double s = DailyBonusUtility::SecondsUntilMidnight();
    double whole = std::floor(s);
    int remaining = static_cast<int>(whole);
    if (show) show(remaining);
    co_await Seconds(static_cast<float>(s - whole));
    // From 10.4 seconds: shows 10, waits 0.4, shows 10 again, then 9 down to 1, each for one
    // second.
    while (true) {
        if (show) show(remaining);
        --remaining;
        co_await Seconds(1.0f);
        if (remaining <= 0) break;
    }
    if (endWait > 0)
        co_await Seconds(endWait);
    else
        co_await NextFrame();
    if (done) done();
}

}  // namespace pf
