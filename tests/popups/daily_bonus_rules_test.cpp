/*
 * Checks the date rules behind the daily bonus and the free coins, with the time zone pinned and
 * the clock set by hand. Some tests pass the stored text and the present moment straight to the
 * rule; others set the clock, save through the utility and read the result back from the shared
 * user data. The fixture gives each test fresh user data. The rules go by local calendar day, not
 * by elapsed hours, so many cases sit a second or so either side of midnight.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/user_data.h"
#include "local_zone.h"
#include "popups/daily_bonus_utility.h"
#include "popups/free_coin_utility.h"

namespace pf {
namespace {

using testing::LocalZone;
using testing::SetLocalClock;

// The time defaults to noon, so a case that gives only a date stays well away from either
// midnight.
DateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) { return {y, mo, d, h, mi, s}; }

class DateRules : public ::testing::Test {
protected:
    void SetUp() override {
        UserData::Unload();
        UserData::current = std::make_unique<UserData>();
    }
    void TearDown() override { UserData::Unload(); }
    RewardData& Reward() { return UserData::current->rewardData; }
    // As a member it is built before SetUp and destroyed after TearDown, so the zone holds for the
    // whole test and the clock is reset afterwards.
    LocalZone zone;
};

TEST_F(DateRules, DailyBonusAvailabilityByCalendarDay) {
    struct Case {
        const char* stored;
        DateTime now;
        bool available;
        const char* why;
    };
    // The whole date counts, not the day number or the hours passed: 30 seconds across midnight is
    // enough to claim again, while almost 14 hours within one day is not. A stamp later than now
    // blocks, but text that cannot be read as a date counts as never claimed.
    const Case cases[] = {
        {"", At(2026, 12, 22), true, "never claimed"},
        {"2026-12-22 10:00:00", At(2026, 12, 22, 23, 59, 59), false, "same day, last second"},
        {"2026-12-22 23:59:30", At(2026, 12, 23, 0, 0, 0), true, "first second after midnight"},
        {"2026-12-31 23:59:30", At(2027, 1, 1, 0, 0, 1), true, "31 December, then 1 January"},
        {"2026-03-05 12:00:00", At(2026, 4, 5, 9, 0, 0), true, "same day of another month"},
        {"2025-12-22 12:00:00", At(2026, 12, 22, 13, 0, 0), true, "same day a year later"},
        {"2026-12-22 12:00:00", At(2026, 12, 22, 12, 0, 0), false, "claimed this very second"},
        {"2026-12-24 08:00:00", At(2026, 12, 23, 9, 0, 0), false, "stamped in the future"},
        {"2027-01-02 08:00:00", At(2026, 12, 31, 9, 0, 0), false, "stamped in the future, next year"},
        {"12/22/2026 10:00:00 AM", At(2026, 12, 22, 18, 0, 0), false, "the general US form is read too"},
        {"not a date", At(2026, 12, 22), true, "unreadable text never blocks"},
        {"2026-02-30 10:00:00", At(2026, 2, 28), true, "impossible date is unreadable"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyBonusUtility::Available(c.stored, c.now), c.available) << c.why;
}

TEST_F(DateRules, StoredTimeReadsBackAsTheSameSecond) {
    for (DateTime t : {At(2026, 12, 22, 23, 59, 30), At(2026, 12, 31, 23, 59, 59), At(2027, 1, 1, 0, 0, 0),
                       At(2028, 2, 29, 7, 5, 9), At(2026, 6, 1, 0, 0, 1)}) {
        // The clock must be set before saving, because the save takes the present moment from it.
        SetLocalClock(t);
        // A fraction of a second on the clock must not shift the stored second.
        Clock::Set(Clock::Now() + std::chrono::milliseconds(999));
        DailyBonusUtility::SaveLastReceiveTimeAsPresent();
        DateTime back = DateTimeUtility::Get(Reward().lastReceiveDailyBonusTime);
        EXPECT_EQ(back, t) << Reward().lastReceiveDailyBonusTime;
        EXPECT_EQ(back.ToTimePoint(), t.ToTimePoint());
    }
}

TEST_F(DateRules, StoredTimeReadsBackUnderDaylightSaving) {
    // Replaces the fixture's zone for this test and puts it back on leaving. Local time is UTC+2
    // on the July date and UTC+1 on the January one, so a fixed offset would get one of the two
    // wrong.
    LocalZone cet("CET-1CEST,M3.5.0,M10.5.0/3");
    for (DateTime t : {At(2026, 7, 14, 23, 59, 30), At(2026, 1, 14, 23, 59, 30)}) {
        SetLocalClock(t);
        DailyBonusUtility::SaveLastReceiveTimeAsPresent();
        DateTime back = DateTimeUtility::Get(Reward().lastReceiveDailyBonusTime);
        EXPECT_EQ(back.ToTimePoint(), Clock::Now());
    }
}

// A week of daily claims by the clock: one claim a day, blocked until midnight, wrapping after day 7.
TEST_F(DateRules, SevenDayCycleWrapsAndMissedDaysKeepTheDay) {
    DateTime day = At(2026, 12, 27, 9, 30, 0);
    for (int claim = 0; claim < 9; ++claim) {
        SetLocalClock(day);
        ASSERT_TRUE(DailyBonusUtility::Available()) << claim;
        // The day counts from 0: claims 0 to 6 see days 0 to 6, and claim 7 sees day 0 again.
        EXPECT_EQ(DailyBonusUtility::GetCurrentDay(), claim % 7);
        DailyBonusUtility::SaveLastReceiveTimeAsPresent();
        // Saving the time and advancing the day are separate calls; a claim needs both, the first
        // to block today and the second to move the cycle on.
        DailyBonusUtility::IncreaseCurrentDay();
        EXPECT_FALSE(DailyBonusUtility::Available());
        SetLocalClock(At(day.year, day.month, day.day, 23, 59, 59));
        EXPECT_FALSE(DailyBonusUtility::Available());
        // Two days later, not one: missing a day neither skips nor restarts the cycle.
        day = day.AddDays(claim == 3 ? 2 : 1);
    }
    // Nine claims were made, and 9 % 7 = 2.
    EXPECT_EQ(DailyBonusUtility::GetCurrentDay(), 2);
}

TEST_F(DateRules, RewardAmountsAndDamagedDay) {
    const int plain[] = {10, 20, 30, 40, 50, 60, 70};
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(DailyBonusUtility::RewardAmount(d, 1), plain[d]);
        EXPECT_EQ(DailyBonusUtility::RewardAmount(d, 2), 2 * plain[d]);
    }
    // A stored day outside 0 to 6 is wrapped, negative values included: 9 becomes 2, 7 becomes 0
    // and -1 becomes 6. Reading it also writes the repaired value back to the user data.
    for (auto [stored, day] : {std::pair{9, 2}, {-1, 6}, {7, 0}, {6, 6}}) {
        Reward().dailyBonusProgress = stored;
        EXPECT_EQ(DailyBonusUtility::GetCurrentDay(), day) << stored;
        EXPECT_EQ(Reward().dailyBonusProgress, day);
    }
}

TEST_F(DateRules, SecondsUntilLocalMidnight) {
    SetLocalClock(At(2026, 12, 22, 23, 59, 30));
    Clock::Set(Clock::Now() + std::chrono::milliseconds(250));
    // Fractions of a second count: 30 s to midnight less 0.25 s gives 29.75.
    EXPECT_NEAR(DailyBonusUtility::SecondsUntilMidnight(), 29.75, 1e-6);
    SetLocalClock(At(2026, 12, 23, 0, 0, 0));
    // At midnight exactly the answer is the full day ahead, 86400 s, and not 0.
    EXPECT_NEAR(DailyBonusUtility::SecondsUntilMidnight(), 86400, 1e-6);
}

TEST_F(DateRules, FreeCoinDateResets) {
    struct Case {
        int progress;
        const char* finalTime;
        DateTime loaded, now;
        int progressAfter;
        bool canWatchAfter;
        const char* why;
    };
    const DateTime today = At(2026, 12, 22, 15, 0, 0);
    // A full cycle is 5. It stays locked on the day of its final coin and resets on a later day. A
    // partial cycle resets only when a readable final time lies on an earlier day and the data was
    // also loaded before today: 3 loaded on the 21st becomes 0 on the 22nd, yet stays 3 when
    // loaded on the 22nd.
    const Case cases[] = {
        {5, "2026-12-22 09:00:00", today, today, 5, false, "full cycle locked for the day"},
        {5, "2026-12-21 09:00:00", today, today, 0, true, "full cycle, a later day"},
        {5, "2026-12-31 23:59:59", At(2027, 1, 1, 0, 0, 1), At(2027, 1, 1, 0, 0, 1), 0, true, "new year"},
        {3, "2026-12-20 09:00:00", At(2026, 12, 21, 22, 0, 0), today, 0, true, "left running past midnight"},
        {3, "2026-12-20 09:00:00", today, today, 3, true, "partial cycle, loaded today"},
        {3, "", At(2026, 12, 1), today, 3, true, "first cycle carries over by date"},
        {2, "garbage", At(2026, 12, 1), today, 2, true, "unreadable time: no reset"},
        {5, "", today, today, 0, true, "full without a final time would be stuck"},
        {5, "garbage", today, today, 0, true, "full with a damaged final time would be stuck"},
        {8, "2026-12-22 09:00:00", today, today, 0, true, "progress past the cycle"},
        {-2, "", today, today, 0, true, "negative progress"},
    };
    for (const Case& c : cases) {
        RewardData data;
        data.freeCoinProgress = c.progress;
        data.lastReceiveFinalFreeCoinTime = c.finalTime;
        // Starts as true, so a locked cycle passes only if the call itself clears the flag.
        bool canWatch = true;
        FreeCoinUtility::ApplyDateRules(data, c.loaded.ToTimePoint(), c.now, canWatch);
        EXPECT_EQ(data.freeCoinProgress, c.progressAfter) << c.why;
        EXPECT_EQ(canWatch, c.canWatchAfter) << c.why;
    }
}

}  // namespace
}  // namespace pf
