#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

// Pieces of the tune rendered ahead of the audio thread. One thread at a time puts pieces in
// (whoever holds the synthesiser's lock); the audio thread alone takes frames out, without a
// lock, so it never waits for a renderer that the scheduler has set aside.
namespace zelkomi::platform::sound {

template <int kFrames, int kPieces>
class PieceRing {
 public:
  using Piece = std::array<std::int16_t, 2 * kFrames>;  // stereo frames

  // --- the renderer's side, with the synthesiser's lock held

  bool Full() const { return put_.load(std::memory_order_relaxed) - Taken() >= kPieces; }
  // The piece to fill next; it counts once `Put` is called.
  Piece& Next() { return pieces_[put_.load(std::memory_order_relaxed) % kPieces]; }
  void Put() { put_.fetch_add(1, std::memory_order_release); }
  // What was put so far is not to sound: the audio thread drops it before it next takes.
  void DropAll() {
    dropBefore_.store(put_.load(std::memory_order_relaxed), std::memory_order_release);
  }

  // --- the audio thread's side

  // Up to `frames` frames into `into`, in order; how many there were.
  int Take(std::int16_t* into, int frames) {
    std::uint64_t taken = taken_.load(std::memory_order_relaxed);
    const std::uint64_t drop = dropBefore_.load(std::memory_order_acquire);
    if (taken < drop) {
      taken = drop;
      offset_ = 0;
      taken_.store(taken, std::memory_order_release);
    }
    int written = 0;
    while (written < frames && taken < put_.load(std::memory_order_acquire)) {
      const Piece& piece = pieces_[taken % kPieces];
      const int count = std::min(frames - written, kFrames - offset_);
      std::copy_n(piece.data() + 2 * offset_, 2 * count, into + 2 * written);
      offset_ += count;
      written += count;
      if (offset_ == kFrames) {
        offset_ = 0;
        taken_.store(++taken, std::memory_order_release);
      }
    }
    return written;
  }
  // Whole pieces still to take, besides the one being taken.
  int Waiting() const {
    const std::uint64_t put = put_.load(std::memory_order_acquire);
    const std::uint64_t taken = Taken();
    const std::uint64_t drop = dropBefore_.load(std::memory_order_acquire);
    if (drop > taken) return static_cast<int>(put - drop);
    return static_cast<int>(put - taken) - (offset_ > 0 ? 1 : 0);
  }

 private:
  std::uint64_t Taken() const { return taken_.load(std::memory_order_acquire); }

  std::array<Piece, kPieces> pieces_{};
  // Counts of pieces since the start; a piece's place is its number modulo kPieces. The piece
  // being taken counts as taken once its last frame is, so no renderer writes over it.
  std::atomic<std::uint64_t> put_{0};
  std::atomic<std::uint64_t> taken_{0};
  std::atomic<std::uint64_t> dropBefore_{0};
  int offset_ = 0;  // frames taken of the piece being taken (the audio thread's own)
};

}  // namespace zelkomi::platform::sound
