/*
 * Repairs the stored free-coin progress, then resets or locks the cycle by comparing local dates.
 * The range check comes first, so the later steps see only 0 to 5.
 */
#include "popups/free_coin_utility.h"

#include <string>

#include "data/user_data.h"
#include "engine/log.h"

namespace pf {

void FreeCoinUtility::ApplyDateRules(RewardData& data, Clock::TimePoint activeTime, const DateTime& now,
                                     bool& canWatchAds) {
    int& progress = data.freeCoinProgress;
    if (progress < 0 || progress > kMaxProgress) {
        Log::Error("Free coins: stored progress " + std::to_string(progress) + " is outside 0.." +
                   std::to_string(kMaxProgress) + "; starting a new cycle");
        progress = 0;
    }
    DateTime final = DateTimeUtility::Get(data.lastReceiveFinalFreeCoinTime);
    if (final.IsMin()) {
        if (progress == kMaxProgress) {
            Log::Error("Free coins: a full cycle has no readable final-reward time (\"" +
                       data.lastReceiveFinalFreeCoinTime + "\"); starting a new cycle");
            progress = 0;
        }
        // Until a first cycle has been completed, a partial one carries over from day to day.
        return;
    }
    if (progress == kMaxProgress) {
        // Whole dates are compared, not elapsed time: a final reward at 23:59 unlocks a minute
        // later.
        if (now.Date() != final.Date())
            progress = 0;
        else
            canWatchAds = false;
    } else if (DateTime::FromTimePoint(activeTime).Date() != now.Date()) {
        progress = 0;
    }
}

}  // namespace pf
