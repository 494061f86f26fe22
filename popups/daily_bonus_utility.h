#pragma once
#include <string_view>

#include "core/date_time_utility.h"

namespace pf {

struct RewardData;

// The daily bonus rules over the stored progress in UserData::current's RewardData: a seven-day
// cycle, one claim per local calendar day.
class DailyBonusUtility {
public:
    static constexpr int kCycleDays = 7;

    // The index (0 to 6) of the next day to claim. A stored value outside the cycle (a damaged file)
    // is folded back into it, so the popup never reads past its seven cells.
    static int GetCurrentDay();
    static void IncreaseCurrentDay();
    // Stores the current local date and time as the last claim.
    static void SaveLastReceiveTimeAsPresent();
    // Whether a reward can be claimed now. False while no user data is loaded.
    static bool Available();
    // The rule itself, against a given local moment: available again from the first local midnight
    // after the last claim; a claim stamped in the future blocks until the clock passes it; a text
    // that cannot be read counts as the earliest moment, so it never blocks.
    static bool Available(std::string_view lastReceiveTime, const DateTime& now);

    // Coins, hints and shuffles of day `day` (0 to 6), `multiplier` 1 plain or 2 doubled.
    static int RewardAmount(int day, int multiplier) { return multiplier * (10 * day + 10); }

    static int NormalizeDay(int stored);
    // Seconds left until the next local midnight, with the fraction of the current second.
    static double SecondsUntilMidnight();
};

}  // namespace pf
