/*
 * Feeds a limit of one move per 33 ms and a burst of three with made-up times, so no test waits,
 * and counts the moves let through.
 */
#include "platform/net/MoveRateLimit.h"

#include <gtest/gtest.h>

namespace zelkomi::net {
namespace {

int TakenOf(MoveRateLimit& limit, std::uint64_t from, std::uint64_t to, std::uint64_t step) {
  int taken = 0;
  for (std::uint64_t t = from; t < to; t += step) taken += limit.Take(t) ? 1 : 0;
  return taken;
}

// 999 / 33 is 30 whole intervals, so 33 of the 1000 moves tried get through.
TEST(MoveRateLimitTest, AFloodGetsTheBurstThenOneMoveAnInterval) {
  MoveRateLimit limit(33, 3);
  // 1000 moves a second for a second.
  EXPECT_EQ(TakenOf(limit, 0, 1000, 1), 3 + 999 / 33);
}

TEST(MoveRateLimitTest, APersonsPaceLosesNothing) {
  MoveRateLimit limit(33, 3);
  // A held key repeating at 25 a second, for ten seconds.
  EXPECT_EQ(TakenOf(limit, 0, 10000, 40), 250);
}

TEST(MoveRateLimitTest, ARestFillsTheBurstAgainAndNoMore) {
  MoveRateLimit limit(33, 3);
  EXPECT_EQ(TakenOf(limit, 0, 10, 1), 3);
  EXPECT_EQ(TakenOf(limit, 60000, 60010, 1), 3);
}

TEST(MoveRateLimitTest, AClockThatGoesBackStartsAfresh) {
  MoveRateLimit limit(33, 3);
  EXPECT_EQ(TakenOf(limit, 5000, 5010, 1), 3);
  // 100 lies behind 5009, so counting restarts from there with nothing saved; 33 ms later, at 133,
  // one move is due.
  EXPECT_FALSE(limit.Take(100));
  EXPECT_TRUE(limit.Take(133));
}

}  // namespace
}  // namespace zelkomi::net
