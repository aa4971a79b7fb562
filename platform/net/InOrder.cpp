#include "platform/net/InOrder.h"

namespace zelkomi::net {

void InOrder::Arrived(std::uint32_t number, const Message& message, std::vector<Message>& due) {
  // Counted with wrap-around: one already handed on lies far "ahead", and goes as one too early.
  const std::uint32_t ahead = number - next_;
  if (ahead >= kEarlyPlaces) return;
  if (ahead > 0) {
    std::optional<Message>& place = early_[number % kEarlyPlaces];
    if (!place) place = message;
    return;
  }
  due.push_back(message);
  ++next_;
  // Those waiting behind it, up to the next gap: at most one pass over the places.
  for (std::optional<Message>* place = &early_[next_ % kEarlyPlaces]; place->has_value();
       place = &early_[next_ % kEarlyPlaces]) {
    due.push_back(std::move(**place));
    place->reset();
    ++next_;
  }
}

}  // namespace zelkomi::net
