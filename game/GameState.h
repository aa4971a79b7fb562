#pragma once

#include <cstdint>

namespace zelkomi::game {

// The twelve numbers of one game, in this order, all zero when the window is created.
struct GameState {
  std::int16_t WhiteX = 0;
  std::int16_t WhiteY = 0;
  std::int16_t WhiteStock = 0;
  std::int16_t WhiteBlink = 0;  // ticks of blinking left; not 0 means White cannot be hurt
  std::int16_t BlackX = 0;
  std::int16_t BlackY = 0;
  std::int16_t BlackStock = 0;
  std::int16_t BlackBlink = 0;
  std::int16_t ChargeX = 0;
  std::int16_t ChargeY = 0;
  std::int16_t Playing = 0;  // a boolean: a game runs and is not paused
  std::int16_t TimeLeft = 0;

  friend bool operator==(const GameState&, const GameState&) = default;
};

}  // namespace zelkomi::game
