/*
 * Converts between calendar fields, seconds since year 1, clock time points and text. The seconds
 * count is the hub: date arithmetic and the UTC conversions go through it without a time zone,
 * while local conversions use localtime_r and mktime and so depend on the device's zone. Parsing
 * moves a cursor once from left to right, checks the fields before converting them, and ends in
 * the minimum date on failure. The countdown writers split a number of seconds into fields in the
 * caller's string.
 */
#include "core/date_time_utility.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/time.h"

namespace pf {
namespace {

using namespace std::chrono;

constexpr int64_t kSecondsPerDay = 86400;

sys_days YearOne() { return sys_days{year{1} / January / 1}; }

// Seconds from year 1 to 1970-01-01, to move between our count and Unix time.
int64_t UnixEpochTotalSeconds() {
    // Worked out once: 719162 days times 86400 is 62135596800 seconds.
    static const int64_t s = (sys_days{year{1970} / January / 1} - YearOne()).count() * kSecondsPerDay;
    return s;
}

bool ValidFields(const DateTime& t) {
    // Year and month are checked first, because the month length below only makes sense for a real
    // month.
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    // The length follows leap years, so February 29 passes in 2024 and fails in 2023.
    auto monthEnd = year_month_day_last{year{t.year} / month{static_cast<unsigned>(t.month)} / last};
    if (t.day < 1 || t.day > static_cast<int>(static_cast<unsigned>(monthEnd.day()))) return false;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

DateTime LocalFromUnix(int64_t unixSeconds) {
    std::time_t tt = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return DateTime::MinValue();
    // std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// A small cursor over the text being parsed.
struct Reader {
    // A view only, so the text must outlive the reader.
    std::string_view s;
    std::size_t i = 0;

    bool Done() const { return i >= s.size(); }
    char Peek() const { return Done() ? '\0' : s[i]; }
    void SkipSpaces() {
        while (!Done() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    // 1..maxDigits decimal digits; digitsRead tells how many.
    std::optional<int> Number(int maxDigits, int* digitsRead = nullptr) {
        // Callers ask for at most nine digits, which fits an int. Digits past the limit stay
        // unread: "123" with a limit of 2 gives 12 and leaves the 3.
        int value = 0, n = 0;
        while (!Done() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (digitsRead) *digitsRead = n;
        if (n == 0) return std::nullopt;
        return value;
    }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // `w` must be in upper case, since only the text's letters are raised. On a mismatch the
    // cursor stays put, so another word can be tried.
    bool AcceptWordNoCase(std::string_view w) {
        if (s.size() - i < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(s[i + k])) != w[k]) return false;
        i += w.size();
        return true;
    }
};

bool IsDateSeparator(char c) { return c == '/' || c == '-' || c == '.'; }

std::optional<DateTime> Parse(std::string_view text) {
    Reader r{text};
    r.SkipSpaces();
    DateTime t;
    int firstDigits = 0;
    auto a = r.Number(4, &firstDigits);
    if (!a || !IsDateSeparator(r.Peek())) return std::nullopt;
    char sep = r.Peek();
    r.Accept(sep);
    auto b = r.Number(2);
    // The second separator must match the first, so "2024-03/05" is refused.
    if (!b || !r.Accept(sep)) return std::nullopt;
    int lastDigits = 0;
    auto c = r.Number(4, &lastDigits);
    if (!c) return std::nullopt;
    // The length of the first number picks the layout: "2024-03-05" is year first, "3/5/2024" is
    // year last. A three-digit first number fits neither.
    if (firstDigits == 4) {
        t.year = *a, t.month = *b, t.day = *c;
        if (lastDigits > 2) return std::nullopt;
    } else {
        if (lastDigits != 4 || firstDigits > 2) return std::nullopt;
        // If both leading numbers exceed 12, as in 13/13/2024, the month becomes 13 and
        // ValidFields refuses it below.
        t.year = *c;
        // Month first, as the game writes it; a first number above 12 can only be a day.
        if (*a > 12 && *b <= 12)
            t.month = *b, t.day = *a;
        else
            t.month = *a, t.day = *b;
    }

    // Kept to tell whether a space was skipped: a time must be set apart from the date by a space
    // or a 'T'.
    std::size_t beforeTime = r.i;
    bool tSeparated = r.Accept('T');
    if (!tSeparated) r.SkipSpaces();
    int utcOffsetMinutes = 0;
    bool hasOffset = false;
    if (!r.Done()) {
        if (!tSeparated && r.i == beforeTime) return std::nullopt;  // garbage glued to the date
        auto h = r.Number(2);
        if (!h || !r.Accept(':')) return std::nullopt;
        auto m = r.Number(2);
        if (!m) return std::nullopt;
        t.hour = *h, t.minute = *m;
        if (r.Accept(':')) {
            int digits = 0;
            // Seconds need two digits, so "7:05:3" fails, though hours and minutes may have one.
            auto sec = r.Number(2, &digits);
            if (!sec || digits != 2) return std::nullopt;
            t.second = *sec;
            if (r.Accept('.') || r.Accept(',')) {
                int fracDigits = 0;
                if (!r.Number(9, &fracDigits)) return std::nullopt;  // fractions are dropped
            }
        }
        r.SkipSpaces();
        bool pm = r.AcceptWordNoCase("PM");
        bool am = !pm && r.AcceptWordNoCase("AM");
        if (am || pm) {
            if (t.hour < 1 || t.hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the PM half is added: 12 AM gives 0, 12 PM
            // gives 12 and 3 PM gives 15.
            t.hour = (t.hour % 12) + (pm ? 12 : 0);
        }
        r.SkipSpaces();
        if (r.AcceptWordNoCase("Z")) {
            hasOffset = true;
        } else if (r.Peek() == '+' || r.Peek() == '-') {
            int sign = r.Peek() == '-' ? -1 : 1;
            r.i++;
            int digits = 0;
            auto oh = r.Number(2, &digits);
            if (!oh || digits != 2) return std::nullopt;
            int om = 0;
            // The colon is optional: "+05:30" and "+0530" both give 330 minutes, and "+05" alone
            // gives 300.
            r.Accept(':');
            if (!r.Done()) {
                auto mm = r.Number(2, &digits);
                if (!mm || digits != 2) return std::nullopt;
                om = *mm;
            }
            if (*oh > 14 || om > 59) return std::nullopt;
            hasOffset = true;
            utcOffsetMinutes = sign * (*oh * 60 + om);
        }
        r.SkipSpaces();
        // Leftover characters refuse the whole text, including a tenth digit of a fraction.
        if (!r.Done()) return std::nullopt;
    }
    // Must come before TotalSeconds, whose calendar arithmetic expects a real month and day.
    if (!ValidFields(t)) return std::nullopt;
    if (hasOffset) {
        // The offset is subtracted to reach UTC: 12:00+02:00 is 10:00 UTC.
        int64_t unix = t.TotalSeconds() - UnixEpochTotalSeconds() - int64_t{utcOffsetMinutes} * 60;
        DateTime local = LocalFromUnix(unix);
        // The shift to local time can push a date at either end of the range out of years 1 to
        // 9999, so it is checked again.
        if (!ValidFields(local)) return std::nullopt;
        return local;
    }
    return t;
}

// A two-digit field: 0 is "00"; otherwise the number, after a "0" when the field's test says so.
void AppendField(std::string& sb, int64_t value, bool leadingZero) {
    if (value == 0) {
        sb += "00";
        return;
    }
    if (leadingZero) sb += '0';
    sb += std::to_string(value);
}

void AppendMinutesSeconds(std::string& sb, int64_t t) {
    int64_t m = t / 60, s = t - 60 * m;
    // 599 seconds is 9:59, so this test means the minutes have one digit. 65 gives "01:05", 600
    // gives "10:00".
    AppendField(sb, m, t <= 599);
    sb += ':';
    AppendField(sb, s, s <= 9);
}

void AppendTwo(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

DateTime DateTime::FromTimePoint(Clock::TimePoint t) {
    // Rounds down and not toward zero, so half a second before 1970 counts as second -1, not 0.
    return LocalFromUnix(duration_cast<seconds>(floor<seconds>(t).time_since_epoch()).count());
}

DateTime DateTime::Now() { return FromTimePoint(Clock::Now()); }

DateTime DateTime::UtcFromTimePoint(Clock::TimePoint t) {
    return FromTotalSeconds(duration_cast<seconds>(floor<seconds>(t).time_since_epoch()).count() +
                            UnixEpochTotalSeconds());
}

DateTime DateTime::UtcNow() { return UtcFromTimePoint(Clock::Now()); }

Clock::TimePoint DateTime::ToTimePoint() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime decide whether daylight saving applies; a fixed 0 would put summer times an hour
    // off in zones that have it.
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    // A clock time point spans only a few centuries around 1970.
    constexpr int64_t limit = int64_t{250} * 365 * kSecondsPerDay;
    // Clamped before from_time_t, whose conversion to the clock's finer ticks could overflow for
    // distant dates.
    if (tt < -limit) return Clock::TimePoint::min();
    if (tt > limit) return Clock::TimePoint::max();
    return std::chrono::system_clock::from_time_t(tt);
}

int64_t DateTime::TotalSeconds() const {
    auto days = (sys_days{year_month_day{std::chrono::year{this->year},
                                         std::chrono::month{static_cast<unsigned>(this->month)},
                                         std::chrono::day{static_cast<unsigned>(this->day)}}} -
                 YearOne())
                    .count();
    return int64_t{days} * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromTotalSeconds(int64_t total) {
    // AddSeconds and AddDays pass through here, so going back past year 1 stops at MinValue.
    if (total < 0) return MinValue();
    int64_t days = total / kSecondsPerDay, rest = total % kSecondsPerDay;
    year_month_day ymd{YearOne() + std::chrono::days{days}};
    // A rest of 3725 seconds splits into 1 hour, 2 minutes and 5 seconds.
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

int DateTime::DayOfYear() const {
    auto jan1 = sys_days{std::chrono::year{year} / January / 1};
    auto self = sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                         std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<int>((self - jan1).count()) + 1;
}

// Failure looks the same as a text that really holds the minimum date, so callers can only test
// for it with IsMin.
DateTime DateTimeUtility::Get(std::string_view s) { return Parse(s).value_or(DateTime::MinValue()); }

std::string DateTimeUtility::ToText(const DateTime& t) {
    std::string out;
    out.reserve(19);
    // Two pairs keep the year at four digits, which Parse needs to recognise the year-first form:
    // 812 is written "0812".
    AppendTwo(out, t.year / 100);
    AppendTwo(out, t.year % 100);
    out += '-';
    AppendTwo(out, t.month);
    out += '-';
    AppendTwo(out, t.day);
    out += ' ';
    AppendTwo(out, t.hour);
    out += ':';
    AppendTwo(out, t.minute);
    out += ':';
    AppendTwo(out, t.second);
    return out;
}

void DateTimeUtility::ToMinuteSecond(std::string& sb, int totalSecond) {
    sb.clear();
    // A countdown that overshoots must not print "00:0-5".
    AppendMinutesSeconds(sb, totalSecond < 0 ? 0 : totalSecond);
}

void DateTimeUtility::ToHourMinuteSecond(std::string& sb, int totalSecond) {
    sb.clear();
    int64_t t = totalSecond < 0 ? 0 : totalSecond;
    int64_t h = t / 3600, r = t - 3600 * h;
    // 35999 seconds is 9:59:59, the last count with a one-digit hour. 3725 gives hour 1 and 125
    // seconds left, so "01:02:05".
    AppendField(sb, h, t <= 35999);
    sb += ':';
    AppendMinutesSeconds(sb, r);
}

void DateTimeUtility::ToDayHour(std::string& sb, float totalSecond) {
    sb.clear();
    float t = totalSecond > 0 ? totalSecond : 0;  // also turns NaN into 0
    constexpr float maxSeconds = 1e15f;
    // Keeps the casts below within int64_t, even for infinity; converting an out-of-range float is
    // undefined.
    if (t > maxSeconds) t = maxSeconds;
    // 183600 seconds gives 2 days and 10800 left over, which is 3 hours: "2d:03h".
    auto d = static_cast<int64_t>(t / 86400.0f);
    auto h = static_cast<int64_t>((t - 86400.0f * static_cast<float>(d)) / 3600.0f);
    if (h < 0) h = 0;  // float rounding on huge values
    if (d != 0)
        sb += std::to_string(d);
    else
        sb += "00";
    sb += "d:";
    AppendField(sb, h, h <= 9);
    sb += 'h';
}

float DateTimeUtility::GetDeltaTime(float remainingTime) {
    // SetLastLoginTime must run before SetLoginTime, which computes the delta. With logins at 1000
    // and 1060 and 20 seconds since startup, 300 becomes 300 - 60 - 20 = 220. The result can go
    // below zero.
    return remainingTime - loginDeltaTime - static_cast<float>(Time::realtimeSinceStartup());
}

}  // namespace pf
