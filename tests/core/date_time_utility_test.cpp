/*
 * Checks the conversions between seconds, date-times and text, along with calendar arithmetic and
 * the login time gap. The formatting tests write into a string supplied by the caller, while the
 * parsing tests turn text into a local DateTime and expect the minimum value when it cannot be
 * read. Results that depend on the time zone are pinned by setting TZ for the process and calling
 * tzset, so each such test must put the old value back. The clock is likewise fixed for the round
 * trip through stored text and then reset.
 */
#include "core/date_time_utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace pf {
namespace {

TEST(DateTimeUtilityFormat, CountdownTexts) {
    struct Case {
        int seconds;
        const char* minuteSecond;
        const char* hourMinuteSecond;
    };
    // The largest unit never wraps. 3661 seconds is 61 minutes and 1 second in the short form, but
    // 1 hour, 1 minute and 1 second in the long one, and 360000 seconds gives 100 hours.
    const Case cases[] = {
        {0, "00:00", "00:00:00"},       {9, "00:09", "00:00:09"},        {59, "00:59", "00:00:59"},
        {60, "01:00", "00:01:00"},      {599, "09:59", "00:09:59"},      {600, "10:00", "00:10:00"},
        {605, "10:05", "00:10:05"},     {3599, "59:59", "00:59:59"},     {3661, "61:01", "01:01:01"},
        {6000, "100:00", "01:40:00"},   {35999, "599:59", "09:59:59"},   {36000, "600:00", "10:00:00"},
        {86399, "1439:59", "23:59:59"}, {360000, "6000:00", "100:00:00"},
        // Overshooting countdowns read as zero instead of "00:0-5".
        {-5, "00:00", "00:00:00"},
    };
    // One string serves every case and starts with text in it, so a formatter that appended
    // instead of replacing would fail at once.
    std::string sb = "left over";
    for (const Case& c : cases) {
        DateTimeUtility::ToMinuteSecond(sb, c.seconds);
        EXPECT_EQ(sb, c.minuteSecond) << c.seconds;
        DateTimeUtility::ToHourMinuteSecond(sb, c.seconds);
        EXPECT_EQ(sb, c.hourMinuteSecond) << c.seconds;
    }
}

TEST(DateTimeUtilityFormat, DayHourTexts) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 183600 is two days (172800) plus 10800 seconds, hence 2d:03h. A day count of zero is written
    // as 00, but other counts are not padded, as in 1d. Part hours are dropped, so 3599 still
    // reads 00h.
    const Case cases[] = {
        {183600, "2d:03h"}, {10800, "00d:03h"}, {0, "00d:00h"},      {3599, "00d:00h"},
        {36000, "00d:10h"}, {86400, "1d:00h"},  {950400, "11d:00h"}, {-100, "00d:00h"},
    };
    std::string sb = "x";
    for (const Case& c : cases) {
        DateTimeUtility::ToDayHour(sb, c.seconds);
        EXPECT_EQ(sb, c.text) << c.seconds;
    }
}

// Parsing with a fixed zone: POSIX TZ strings need no zone database. "XST-2" is two hours east of UTC.
struct DateTimeParse : ::testing::Test {
    std::string saved;
    // Tells a TZ that was unset from one set to empty text, since the two are restored
    // differently.
    bool had = false;
    DateTimeParse() {
        if (const char* tz = std::getenv("TZ")) had = true, saved = tz;
        setenv("TZ", "XST-2", 1);
        // The C library picks up the changed variable here; local time conversions may otherwise
        // keep using the old zone.
        tzset();
    }
    ~DateTimeParse() override {
        if (had)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

TEST_F(DateTimeParse, ReadsTheCommonForms) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // Text without a zone is taken as local time, and text with one is converted. For
    // 09:07:09-0300, adding three hours gives 12:07:09 UTC, and two more give 14:07:09 local.
    // Slashed dates are read month first, so 3/5 is 5 March, but 25/12 can only be day first.
    // Fractions of a second are dropped.
    const Case cases[] = {
        {"2024-03-05 14:07:09", {2024, 3, 5, 14, 7, 9}},
        {"  2024-03-05 14:07:09  ", {2024, 3, 5, 14, 7, 9}},
        {"2024-03-05", {2024, 3, 5, 0, 0, 0}},
        {"2024/03/05 14:07", {2024, 3, 5, 14, 7, 0}},
        {"2024-03-05T14:07:09", {2024, 3, 5, 14, 7, 9}},
        {"2024-03-05T14:07:09.123", {2024, 3, 5, 14, 7, 9}},
        {"2024-03-05T12:07:09Z", {2024, 3, 5, 14, 7, 9}},
        {"2024-03-05T14:07:09+02:00", {2024, 3, 5, 14, 7, 9}},
        {"2024-03-05T09:07:09-0300", {2024, 3, 5, 14, 7, 9}},
        {"2024-12-31T23:30:00Z", {2025, 1, 1, 1, 30, 0}},
        {"3/5/2024 2:07:09 PM", {2024, 3, 5, 14, 7, 9}},
        {"3/5/2024 12:00:00 AM", {2024, 3, 5, 0, 0, 0}},
        {"3/5/2024 12:00:00 pm", {2024, 3, 5, 12, 0, 0}},
        {"03/05/2024 14:07:09", {2024, 3, 5, 14, 7, 9}},
        {"3/5/2024", {2024, 3, 5, 0, 0, 0}},
        {"25/12/2023 08:00:00", {2023, 12, 25, 8, 0, 0}},
        {"2/29/2024 1:00:00 AM", {2024, 2, 29, 1, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTimeUtility::Get(c.text), c.expected) << c.text;
}

TEST_F(DateTimeParse, UnreadableTextGivesTheMinimumDateTime) {
    // Most of these have a familiar shape with one part out of range, such as 29 February in a
    // common year, hour 24, or hour 13 or 0 with a PM or AM mark. Trailing text also spoils an
    // otherwise good date, so nothing is read in part.
    const char* cases[] = {"",
                           "   ",
                           "yesterday",
                           "2024-13-01 00:00:00",
                           "2023-02-29",
                           "2024-03-05 24:00:00",
                           "2024-03-05 10:60:00",
                           "3/5/2024 13:00:00 PM",
                           "3/5/2024 0:00:00 AM",
                           "2024-03-05 14:07:09 junk",
                           "2024-03-05x",
                           "13/13/2024",
                           "2024-03-05T14:07:09+25:00",
                           "99999-01-01"};
    for (const char* text : cases) {
        DateTime t = DateTimeUtility::Get(text);
        EXPECT_TRUE(t.IsMin()) << text;
    }
    EXPECT_EQ(DateTime::MinValue(), (DateTime{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(DateTime::MinValue().TotalSeconds(), 0);
}

TEST_F(DateTimeParse, StoredTextReadsBackToTheSameSecond) {
    // The extra 750 milliseconds prove that the fraction is cut off, not rounded up to second 10.
    Clock::Set(Clock::TimePoint{} + std::chrono::seconds(1709647629) + std::chrono::milliseconds(750));
    DateTime now = DateTime::Now();
    EXPECT_EQ(now, (DateTime{2024, 3, 5, 16, 7, 9}));  // 14:07:09 UTC, two hours east
    std::string text = DateTimeUtility::ToText(Clock::Now());
    EXPECT_EQ(text, "2024-03-05 16:07:09");
    EXPECT_EQ(DateTimeUtility::Get(text), now);
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(Clock::Now()), now.ToTimePoint());
    // Releases the fixed time so that it does not carry over into later tests.
    Clock::Reset();

    // The year is padded to four digits, which lets even year 1 be read back.
    EXPECT_EQ(DateTimeUtility::ToText(DateTime::MinValue()), "0001-01-01 00:00:00");
    EXPECT_TRUE(DateTimeUtility::Get(DateTimeUtility::ToText(DateTime::MinValue())).IsMin());
}

TEST(DateTimeArithmetic, DaysAndSecondsAcrossMonthAndYearEnds) {
    DateTime t{2024, 2, 28, 23, 59, 59};
    EXPECT_EQ(t.AddSeconds(1), (DateTime{2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(t.AddDays(2), (DateTime{2024, 3, 1, 23, 59, 59}));
    EXPECT_EQ((DateTime{2023, 12, 31, 12, 0, 0}).AddDays(1).Date(), (DateTime{2024, 1, 1, 0, 0, 0}));
    EXPECT_EQ((DateTime{2024, 12, 31}).DayOfYear(), 366);
    // 31 days of January, 28 of February and 1 of March make 60; a leap year would give 61.
    EXPECT_EQ((DateTime{2023, 3, 1}).DayOfYear(), 60);
    EXPECT_EQ(DateTime::FromTotalSeconds((DateTime{2024, 3, 5, 1, 2, 3}).TotalSeconds()), (DateTime{2024, 3, 5, 1, 2, 3}));
    EXPECT_LT(DateTime::MinValue(), (DateTime{1970, 1, 1}));
}

TEST(DateTimeArithmetic, TheUtcCalendarDoesNotMoveWithTheTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, because the text getenv points to may change once the variable is set.
    std::string saved = old ? old : "";
    setenv("TZ", "XST-2", 1);  // two hours east of UTC
    tzset();
    // 01:00 on New Year's Day, two hours east, is still 23:00 on 31 December in UTC. The same
    // moment is therefore day 1 locally and day 366 of leap year 2024 in UTC.
    Clock::TimePoint newYearLocal = (DateTime{2025, 1, 1, 1, 0, 0}).ToTimePoint();
    EXPECT_EQ(DateTime::FromTimePoint(newYearLocal).DayOfYear(), 1);
    EXPECT_EQ(DateTime::UtcFromTimePoint(newYearLocal), (DateTime{2024, 12, 31, 23, 0, 0}));
    EXPECT_EQ(DateTime::UtcFromTimePoint(newYearLocal).DayOfYear(), 366);
    EXPECT_EQ(DateTime::UtcFromTimePoint(std::chrono::system_clock::from_time_t(0)), (DateTime{1970, 1, 1}));
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DateTimeLogin, DeltaTimeSubtractsTheLoginGap) {
    DateTimeUtility::SetLastLoginTime(100);
    DateTimeUtility::SetLoginTime(130);
    // The gap is 130 - 100 = 30, and taking it off the 100 passed below leaves 70.
    EXPECT_FLOAT_EQ(DateTimeUtility::loginDeltaTime, 30);
    // No engine has run in this program, so real time since start is 0.
    EXPECT_FLOAT_EQ(DateTimeUtility::GetDeltaTime(100), 70);
}

}  // namespace
}  // namespace pf
