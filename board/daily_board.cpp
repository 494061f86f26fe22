#include "board/daily_board.h"

#include <cstdint>
#include <cstdio>

namespace pf {
namespace {

// A fixed mix of the date's text: the same on every machine, whatever its generator or time zone.
std::uint64_t Mix(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // A final avalanche (SplitMix64), so neighbouring dates give unrelated boards.
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

}  // namespace

std::string DailyBoard::DateText(const DateTime& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

DailyBoard DailyBoard::For(const DateTime& utc) {
    DailyBoard daily;
    daily.date = DateText(utc);
    const std::uint64_t h = Mix("pairflow-daily-" + daily.date);
    daily.board.level = kFirstLevel + static_cast<int>(h % kLevelCount);
    daily.board.seed = static_cast<std::uint32_t>((h >> 20) % BoardCode::kSeedCount);
    return daily;
}

}  // namespace pf
