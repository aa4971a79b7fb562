/*
 * Hands numbered messages to InOrder out of turn, doubled or with gaps, and checks what it appends
 * to the list of due messages. Counting starts at 1. A message that comes early waits in one of
 * kEarlyPlaces places and follows in the same call that fills the gap before it. One too far ahead
 * for the places is dropped and has to arrive again.
 */
#include "platform/net/InOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkomi::net {
namespace {

// A message that names its number, so that the order handed on shows.
Message Numbered(std::uint32_t number) { return SetTitle{std::to_string(number)}; }

struct Arrivals {
  const char* what;
  // The numbers in the order they arrive. With 1, 3, 4 only 1 is handed on, since 3 and 4 wait for
  // a 2 that does not come.
  std::vector<std::uint32_t> numbers;
  std::vector<std::uint32_t> handedOn;
};

TEST(InOrderTest, EachMessageIsHandedOnOnceInItsTurn) {
  const std::vector<Arrivals> table{
      {"in order", {1, 2, 3}, {1, 2, 3}},
      {"each three times", {1, 1, 1, 2, 2, 3, 2, 3, 3}, {1, 2, 3}},
      {"the second overtakes the first", {2, 1, 3}, {1, 2, 3}},
      {"backwards", {4, 3, 2, 1}, {1, 2, 3, 4}},
      {"an early one twice, then its gap", {3, 3, 2, 1, 2}, {1, 2, 3}},
      {"a gap that is never filled holds the rest", {1, 3, 4}, {1}},
      {"number 0 is long past", {0, 1}, {1}},
  };
  for (const Arrivals& entry : table) {
    InOrder order;
    std::vector<Message> due;
    // Arrived adds to the list and leaves what is there, so after the loop it holds the whole run
    // in order.
    for (const std::uint32_t number : entry.numbers) order.Arrived(number, Numbered(number), due);
    std::vector<Message> expected;
    for (const std::uint32_t number : entry.handedOn) expected.push_back(Numbered(number));
    EXPECT_EQ(due, expected) << entry.what;
  }
}

TEST(InOrderTest, AFullRowOfEarlyOnesFollowsTheirGapAtOnce) {
  InOrder order;
  std::vector<Message> due;
  // From the highest number down to 2, so that each one is early and none can be handed on before
  // 1 comes.
  for (std::uint32_t number = InOrder::kEarlyPlaces; number >= 2; --number) {
    order.Arrived(number, Numbered(number), due);
  }
  EXPECT_TRUE(due.empty());
  order.Arrived(1, Numbered(1), due);
  ASSERT_EQ(due.size(), InOrder::kEarlyPlaces);
  for (std::uint32_t number = 1; number <= InOrder::kEarlyPlaces; ++number) {
    EXPECT_EQ(due[number - 1], Numbered(number));
  }
  // The places are free again for the next row.
  due.clear();
  // The next number due is now kEarlyPlaces + 1, so this one is early by one and has to wait.
  order.Arrived(InOrder::kEarlyPlaces + 2, Numbered(InOrder::kEarlyPlaces + 2), due);
  order.Arrived(InOrder::kEarlyPlaces + 1, Numbered(InOrder::kEarlyPlaces + 1), due);
  EXPECT_EQ(due, (std::vector<Message>{Numbered(InOrder::kEarlyPlaces + 1),
                                       Numbered(InOrder::kEarlyPlaces + 2)}));
}

TEST(InOrderTest, OneTooFarAheadIsDroppedNotKeptInAnotherPlace) {
  // Number kEarlyPlaces + 1 would share the place of number 1.
  InOrder order;
  std::vector<Message> due;
  order.Arrived(InOrder::kEarlyPlaces + 1, Numbered(InOrder::kEarlyPlaces + 1), due);
  for (std::uint32_t number = 1; number <= InOrder::kEarlyPlaces; ++number) {
    order.Arrived(number, Numbered(number), due);
  }
  // Exactly this many: had the early one been kept, it would have followed the last of the row and
  // made one more.
  ASSERT_EQ(due.size(), InOrder::kEarlyPlaces);
  EXPECT_EQ(due.back(), Numbered(InOrder::kEarlyPlaces));
  // Its reliable copy, in its turn, is handed on.
  order.Arrived(InOrder::kEarlyPlaces + 1, Numbered(InOrder::kEarlyPlaces + 1), due);
  EXPECT_EQ(due.back(), Numbered(InOrder::kEarlyPlaces + 1));
}

}  // namespace
}  // namespace zelkomi::net
