#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/clock.h"

namespace pf {

// A calendar date and time of day on the local wall clock, to the second. It covers the whole range
// from year 1, which a clock time point cannot (the minimum date-time is year 1, January 1, 00:00:00).
// Differences ignore daylight-saving shifts: they count wall-clock seconds.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    static constexpr DateTime MinValue() { return {}; }
    // The local wall-clock time of a clock time point, and the current one (from pf::Clock).
    static DateTime FromTimePoint(Clock::TimePoint t);
    static DateTime Now();
    // The same on the UTC calendar (rules that must not move with the device's time zone).
    static DateTime UtcFromTimePoint(Clock::TimePoint t);
    static DateTime UtcNow();
    // Back to a time point, reading the fields as local time.
    Clock::TimePoint ToTimePoint() const;

    // Seconds since year 1, January 1, 00:00:00 (so MinValue is 0), and back.
    int64_t TotalSeconds() const;
    static DateTime FromTotalSeconds(int64_t seconds);

    DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    DateTime AddSeconds(int64_t seconds) const { return FromTotalSeconds(TotalSeconds() + seconds); }
    DateTime AddDays(int days) const { return AddSeconds(int64_t{days} * 86400); }
    int DayOfYear() const;  // 1..366
    bool IsMin() const { return *this == MinValue(); }

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Countdown texts written into a caller-owned text builder, a tolerant date-time parser and the
// login-time bookkeeping.
class DateTimeUtility {
public:
    // Reads the date-time texts the game stores and common invariant forms; empty or unreadable text
    // gives DateTime::MinValue(). Accepted, with '/', '-' or '.' between date parts:
    //   M/d/yyyy [h:mm[:ss] [AM|PM]]      (read as d/M/yyyy when the first number cannot be a month)
    //   yyyy-MM-dd [HH:mm[:ss[.fff]]]     with ' ' or 'T' before the time
    // and after the time an optional "Z" or a UTC offset (+hh:mm, +hhmm, +hh), converted to local time.
    static DateTime Get(std::string_view s);
    // "yyyy-MM-dd HH:mm:ss": the form the game stores; Get reads it back to the same second.
    static std::string ToText(const DateTime& t);
    static std::string ToText(Clock::TimePoint t) { return ToText(DateTime::FromTimePoint(t)); }

    // "mm:ss" (minutes grow past two digits). Each clears `sb` first. A negative count is shown as 0.
    static void ToMinuteSecond(std::string& sb, int totalSecond);
    // "hh:mm:ss" (hours grow past two digits).
    static void ToHourMinuteSecond(std::string& sb, int totalSecond);
    // "2d:03h", "00d:03h".
    static void ToDayHour(std::string& sb, float totalSecond);

    static void SetLastLoginTime(float time) { lastLoginTime = time; }
    static void SetLoginTime(float time) { loginDeltaTime = time - lastLoginTime; }
    // `remainingTime` less the login delta and the real seconds since the app started.
    static float GetDeltaTime(float remainingTime);

    static inline float lastLoginTime = 0;
    static inline float loginDeltaTime = 0;
};

}  // namespace pf
