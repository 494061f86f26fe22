#pragma once
#include <string>

#include "board/board_code.h"
#include "core/date_time_utility.h"

namespace pf {

// The board of the day: one per UTC date, the same for every player, because its level and seed come
// from the date alone. It is one of the late levels, so it is dealt with their rules (the full clock
// ramp, hammers, sliding sides and bombs as those levels have them).
struct DailyBoard {
    static constexpr int kFirstLevel = 120;
    static constexpr int kLevelCount = 120;  // levels 120 to 239

    std::string date;  // "yyyy-MM-dd", UTC
    BoardCode board;

    // The board of the UTC calendar date of `utc` (its time of day is ignored).
    static DailyBoard For(const DateTime& utc);
    static std::string DateText(const DateTime& date);
};

}  // namespace pf
