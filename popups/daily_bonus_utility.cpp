/*
 * Works out which day's bonus is next, whether it can be claimed now and how long midnight is
 * away. Claiming has two separate steps, advancing the day and stamping the time; availability
 * depends on the stamp alone. Without user data the day reads as 0 and the writes do nothing.
 */
#include "popups/daily_bonus_utility.h"

#include <chrono>
#include <string>

#include "data/user_data.h"
#include "engine/log.h"

namespace pf {

int DailyBonusUtility::NormalizeDay(int stored) {
    // In C++ the remainder keeps the sign of the left side: -1 stays -1 and is lifted to 6, while
    // 9 gives 2.
    int d = stored % kCycleDays;
    return d < 0 ? d + kCycleDays : d;
}

int DailyBonusUtility::GetCurrentDay() {
    if (!UserData::current) return 0;
    // A reference, so the folded day replaces the bad one in the user data.
    int& stored = UserData::current->rewardData.dailyBonusProgress;
    if (stored < 0 || stored >= kCycleDays) {
        Log::Error("Daily bonus: stored day " + std::to_string(stored) + " is outside the cycle; using day " +
                   std::to_string(NormalizeDay(stored)));
        stored = NormalizeDay(stored);
    }
    return stored;
}

void DailyBonusUtility::IncreaseCurrentDay() {
    if (!UserData::current) return;
    UserData::current->rewardData.dailyBonusProgress = (GetCurrentDay() + 1) % kCycleDays;
}

void DailyBonusUtility::SaveLastReceiveTimeAsPresent() {
    if (!UserData::current) return;
    UserData::current->rewardData.lastReceiveDailyBonusTime = DateTimeUtility::ToText(DateTime::Now());
}

bool DailyBonusUtility::Available() {
    if (!UserData::current) return false;
    return Available(UserData::current->rewardData.lastReceiveDailyBonusTime, DateTime::Now());
}

bool DailyBonusUtility::Available(std::string_view lastReceiveTime, const DateTime& now) {
    if (lastReceiveTime.empty()) return true;
    DateTime last = DateTimeUtility::Get(lastReceiveTime);
    if (last >= now) return false;
    if (last.year != now.year) return true;
    return !(last.month == now.month && last.day == now.day);
}

double DailyBonusUtility::SecondsUntilMidnight() {
    using namespace std::chrono;
    Clock::TimePoint now = Clock::Now();
    DateTime local = DateTime::FromTimePoint(now);
    // Taken from the same instant as the clock fields, so the parts agree: at 23:59:58.25 the sum
    // is 86398.25, leaving 1.75 seconds.
    double fraction = duration<double>(now - floor<seconds>(now)).count();
    double sinceMidnight = local.hour * 3600.0 + local.minute * 60.0 + local.second + fraction;
    return 86400.0 - sinceMidnight;
}

}  // namespace pf
