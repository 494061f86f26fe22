#pragma once
#include "core/date_time_utility.h"
#include "engine/clock.h"

namespace pf {

struct RewardData;

// The free-coin cycle's date rules: five ads fill a cycle, whose final reward locks it until local
// midnight.
class FreeCoinUtility {
public:
    static constexpr int kMaxProgress = 5;

    // The date resets of a popup refresh, applied to `data`. Only once a cycle has been completed (a
    // final-reward time is stored and readable):
    //   - a full cycle starts again on another local date than the final reward's, and otherwise stays
    //     locked for today (`canWatchAds` becomes false);
    //   - a partial cycle starts again when this run loaded its data (`activeTime`) on another local
    //     date than today (the app was left running past midnight).
    // Never sets `canWatchAds` to true.
    //
    // A stored progress outside 0..5, or a full cycle without a readable final-reward time (the app
    // stopped between the fifth ad and its final reward, or the time was damaged), would leave the
    // cycle stuck: ads would count past five and never pay or reset again. Both start a new cycle.
    static void ApplyDateRules(RewardData& data, Clock::TimePoint activeTime, const DateTime& now,
                               bool& canWatchAds);
};

}  // namespace pf
