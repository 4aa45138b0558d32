/*
 * Exercises a per-key token bucket: burst size, refill rate, and the number of keys it keeps at
 * once.
 */
#include "rate_limiter.h"

#include <gtest/gtest.h>

namespace board {
namespace {

TEST(RateLimiter, BurstThenWaitThenRefill) {
    // Take(key, cost, now) returns the whole seconds to wait; here the table holds 100 keys.
    RateLimiter limiter(10, 2, 100);  // 10 at once, 2 a second
    for (int i = 0; i < 10; ++i) EXPECT_EQ(limiter.Take("a", 1, 0.0), 0) << "request " << i;
    // One token at 2 a second is 0.5 s, rounded up to 1.
    EXPECT_EQ(limiter.Take("a", 1, 0.0), 1) << "the eleventh waits half a second, rounded up";
    // A refused request takes nothing: the bucket is still empty, so 6 tokens at 2 a second is 3
    // s.
    EXPECT_EQ(limiter.Take("a", 6, 0.0), 3) << "a costly request waits for its whole cost";
    EXPECT_EQ(limiter.Take("b", 1, 0.0), 0) << "another address has its own bucket";
    EXPECT_EQ(limiter.Take("a", 1, 0.5), 0) << "half a second refills one";
    EXPECT_EQ(limiter.Take("a", 1, 0.5), 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(limiter.Take("a", 1, 100.0), 0) << "refilled to the burst";
    EXPECT_EQ(limiter.Take("a", 1, 100.0), 1) << "never above the burst";
}

TEST(RateLimiter, ForgettingAddressesNeverRefillsABusyOne) {
    // A table of two keys makes the third key force one out.
    RateLimiter limiter(2, 1, 2);
    EXPECT_EQ(limiter.Take("busy", 2, 0.0), 0);
    EXPECT_EQ(limiter.Take("idle", 1, 0.0), 0);
    // The table is full at t=1.5: "idle" has refilled and may go; "busy" has not.
    EXPECT_EQ(limiter.Take("new", 1, 1.5), 0);
    // busy refilled 1.5 of its 2 by t=1.5; the missing 0.5 token takes 0.25 s, rounded up to 1.
    EXPECT_EQ(limiter.Take("busy", 2, 1.5), 1) << "the busy address kept its empty bucket";
}

}  // namespace
}  // namespace board
