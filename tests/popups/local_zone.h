#pragma once
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/date_time_utility.h"
#include "engine/clock.h"

namespace pf::testing {

// Pins the local time zone for a test (POSIX TZ strings need no zone database) and puts the clock
// back to the machine's when it ends.
class LocalZone {
public:
    explicit LocalZone(const char* tz = "XST-2") {
        if (const char* old = std::getenv("TZ")) had = true, saved = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~LocalZone() {
        if (had)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        Clock::Reset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::string saved;
    bool had = false;
};

// Sets the clock to a local wall-clock moment.
inline void SetLocalClock(const DateTime& t) { Clock::Set(t.ToTimePoint()); }

}  // namespace pf::testing
