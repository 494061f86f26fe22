/*
 * Checks that AddSaturating stops at INT_MAX or INT_MIN instead of overflowing, and that it both
 * returns the sum and stores it in its first argument.
 */
#include "core/saturating.h"

#include <gtest/gtest.h>

#include <climits>

namespace pf {
namespace {

TEST(SaturatingTest, SumsStopAtTheEndsOfInt) {
    struct Case {
        int count, amount, expected;
    };
    // INT_MAX + INT_MIN is -1, which fits, so extreme inputs alone must not clamp.
    const Case cases[] = {
        {20, 4, 24},          {INT_MAX, 1, INT_MAX},       {INT_MAX - 10, 24, INT_MAX},
        {INT_MIN, -1, INT_MIN}, {INT_MAX, INT_MIN, -1},    {-5, 5, 0},
    };
    for (const Case& c : cases) {
        int count = c.count;
        EXPECT_EQ(AddSaturating(count, c.amount), c.expected) << c.count << " + " << c.amount;
        EXPECT_EQ(count, c.expected);
    }
}

}  // namespace
}  // namespace pf
