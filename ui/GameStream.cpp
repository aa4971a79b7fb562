/*
 * Passes each view message to the peer and the recorder, whichever is set, and puts a game set
 * ahead of a result box. It reads win counts through a reference, so the settings record must
 * outlive the stream.
 */
#include "ui/GameStream.h"

#include <variant>

namespace zelkomi::ui {

GameStream::GameStream(const settings::SettingsRecord& settings)
    : settings_(settings),
      whiteWins_(settings.whiteWins),
      blackWins_(settings.blackWins),
      view_([this](const net::Message& message) { FromView(message); }) {
  sinceStart_.start();
}

void GameStream::FromView(const net::Message& message) {
  // The game counts its result just before it shows it: the counts that went up say whose
  // it is.
  if (std::holds_alternative<net::ShowResultBox>(message)) {
    // Remembered 3 and 5, now 4 and 5: White won; 4 and 6: a draw; unchanged: no game set.
    const bool white = settings_.whiteWins != whiteWins_;
    const bool black = settings_.blackWins != blackWins_;
    whiteWins_ = settings_.whiteWins;
    blackWins_ = settings_.blackWins;
    if (white || black) {
      Publish(net::GameSet{white && black ? net::Outcome::Draw
                           : white        ? net::Outcome::WhiteWins
                                          : net::Outcome::BlackWins});
    }
  }
  Publish(message);
}

void GameStream::Publish(const net::Message& message) {
  if (peer_) peer_(message);
  Record(message);
}

void GameStream::Record(const net::Message& message) {
  // Milliseconds since the stream was constructed, not since recording began.
  if (recorder_) recorder_->Append(static_cast<std::uint32_t>(sinceStart_.elapsed()), message);
}

}  // namespace zelkomi::ui
