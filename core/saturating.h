#pragma once
#include <limits>

namespace pf {

// Additions to the player's counts (coins, stars, the gold pig, boosters, rewards) stop at the ends of
// int instead of wrapping round: a count near the limit, from a long game or an edited file, stays at
// the limit rather than turning negative.
constexpr int SaturatingAdd(int count, int amount) {
    const long long sum = static_cast<long long>(count) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// `count += amount`, saturating.
constexpr int& AddSaturating(int& count, int amount) { return count = SaturatingAdd(count, amount); }

}  // namespace pf
