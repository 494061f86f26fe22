// The date-time texts: any text reads as a date-time or the minimum without failing, a date-time read
// is written in the stored form and read back as the same second, and the countdown texts take any
// count.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/date_time_utility.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pf::DateTime;
    using pf::DateTimeUtility;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DateTime t = DateTimeUtility::Get(text);
    if (!t.IsMin()) {
        const std::string stored = DateTimeUtility::ToText(t);
        PF_FUZZ_CHECK(DateTimeUtility::Get(stored) == t);
        PF_FUZZ_CHECK(DateTime::FromTotalSeconds(t.TotalSeconds()) == t);
    }
    if (size >= sizeof(int)) {
        int seconds = 0;
        std::memcpy(&seconds, data, sizeof seconds);
        std::string sb;
        DateTimeUtility::ToMinuteSecond(sb, seconds);
        DateTimeUtility::ToHourMinuteSecond(sb, seconds);
        float f = 0;
        std::memcpy(&f, data, sizeof f);
        DateTimeUtility::ToDayHour(sb, f);
    }
    return 0;
}
