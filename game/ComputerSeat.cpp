#include "game/ComputerSeat.h"

#include "game/Sight.h"

namespace zelkomi::game {

ComputerSeat::ComputerSeat(GameControl& control, const settings::SettingsRecord& settings,
                           Player player, OpponentLevel level, std::uint64_t seed)
    : control_(control), settings_(settings), player_(player), level_(level), seed_(seed) {
  control_.SetSeat(player_, Seat::Computer);
}

ComputerSeat::~ComputerSeat() { control_.SetSeat(player_, Seat::Local); }

void ComputerSeat::Look(InputTime now) {
  const ControlState state = control_.Control();
  // Given the seat in a pause, it takes the game up from there at Resume.
  const bool newGame =
      lastControl_ != ControlState::Running && lastControl_ != ControlState::Paused;
  if (state == ControlState::Running && (newGame || !opponent_)) {
    // A new game: nothing of the last one is carried over.
    opponent_.emplace(player_, level_, seed_ + 0x9E3779B97F4A7C15ULL * ++games_);
  }
  lastControl_ = state;
  if (!opponent_) return;
  if (const auto facing = opponent_->Decide(SightOf(control_, settings_), now)) {
    control_.OnMove(MoveSource::Computer, player_, *facing);
  }
}

}  // namespace zelkomi::game
