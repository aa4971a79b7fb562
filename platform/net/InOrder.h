#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/net/Message.h"

namespace zelkomi::net {

// Puts the other copy's numbered messages back in its order: each is handed on once, in the
// order of its number, however often and in whatever order it comes. A message that comes
// early waits in one of a few places until those before it have come; one earlier still is
// dropped, as is one already handed on: the reliable way brings every message in its turn,
// so nothing dropped here is lost.
class InOrder {
 public:
  // How far ahead of the next one a message may come and still wait.
  static constexpr std::uint32_t kEarlyPlaces = 64;

  // A numbered message came: appends to `due` what now follows in order, this message and the
  // early ones waiting behind it, or nothing.
  void Arrived(std::uint32_t number, const Message& message, std::vector<Message>& due);

 private:
  std::uint32_t next_ = 1;
  // A message numbered n waits in place n % kEarlyPlaces.
  std::array<std::optional<Message>, kEarlyPlaces> early_{};
};

}  // namespace zelkomi::net
