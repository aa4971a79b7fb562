#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sound/PieceRing.h"

namespace zelkomi::platform::sound {
namespace {

constexpr int kFrames = 4;
constexpr int kPieces = 3;
using Ring = PieceRing<kFrames, kPieces>;

// Puts a piece whose frames carry the numbers from `first` on, in both channels.
void PutNumbered(Ring& ring, int first) {
  auto& piece = ring.Next();
  for (int frame = 0; frame < kFrames; ++frame) {
    piece[2 * frame] = piece[2 * frame + 1] = static_cast<std::int16_t>(first + frame);
  }
  ring.Put();
}

// The numbers of the frames taken, one per frame; a frame whose channels differ reads -1.
std::vector<int> TakeNumbers(Ring& ring, int frames) {
  std::vector<std::int16_t> samples(2 * frames, 0);
  const int taken = ring.Take(samples.data(), frames);
  std::vector<int> numbers;
  for (int frame = 0; frame < taken; ++frame) {
    numbers.push_back(samples[2 * frame] == samples[2 * frame + 1] ? samples[2 * frame] : -1);
  }
  return numbers;
}

TEST(PieceRingTest, FramesComeOutInOrderWhateverTheBufferSize) {
  Ring ring;
  std::vector<int> heard;
  int next = 0;
  // Buffers of 3 frames against pieces of 4, through the ring several times over.
  for (int round = 0; round < 8; ++round) {
    while (!ring.Full()) {
      PutNumbered(ring, next);
      next += kFrames;
    }
    for (const int number : TakeNumbers(ring, 3)) heard.push_back(number);
  }
  for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], static_cast<int>(i));
  EXPECT_EQ(heard.size(), 24u);
}

TEST(PieceRingTest, ThePieceBeingTakenIsNeverWrittenOver) {
  Ring ring;
  for (int piece = 0; piece < kPieces; ++piece) PutNumbered(ring, 10 * piece);
  ASSERT_TRUE(ring.Full());
  EXPECT_EQ(TakeNumbers(ring, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(ring.Full()) << "a frame of the first piece is still to be taken";
  EXPECT_EQ(TakeNumbers(ring, 1), (std::vector<int>{3}));
  EXPECT_FALSE(ring.Full());
  PutNumbered(ring, 30);
  EXPECT_EQ(TakeNumbers(ring, 12),
            (std::vector<int>{10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}));
  EXPECT_TRUE(TakeNumbers(ring, 4).empty()) << "nothing more was put";
}

TEST(PieceRingTest, WhatWasPutBeforeADropIsNeverTaken) {
  Ring ring;
  PutNumbered(ring, 0);
  PutNumbered(ring, 10);
  EXPECT_EQ(TakeNumbers(ring, 2), (std::vector<int>{0, 1}));
  ring.DropAll();  // in the middle of a piece, another one waiting
  EXPECT_TRUE(TakeNumbers(ring, 4).empty());
  PutNumbered(ring, 20);
  ring.DropAll();
  PutNumbered(ring, 30);
  EXPECT_EQ(TakeNumbers(ring, 8), (std::vector<int>{30, 31, 32, 33}))
      << "the piece put after the last drop, from its first frame";
}

TEST(PieceRingTest, WaitingCountsTheWholePiecesLeft) {
  Ring ring;
  EXPECT_EQ(ring.Waiting(), 0);
  PutNumbered(ring, 0);
  PutNumbered(ring, 10);
  EXPECT_EQ(ring.Waiting(), 2);
  TakeNumbers(ring, 1);
  EXPECT_EQ(ring.Waiting(), 1) << "the piece being taken is not waiting";
  TakeNumbers(ring, 3);
  EXPECT_EQ(ring.Waiting(), 1);
  TakeNumbers(ring, 2);
  ring.DropAll();  // in the middle of the second piece
  EXPECT_EQ(ring.Waiting(), 0);
  PutNumbered(ring, 20);
  EXPECT_EQ(ring.Waiting(), 1) << "the piece put since the drop";
}

}  // namespace
}  // namespace zelkomi::platform::sound
