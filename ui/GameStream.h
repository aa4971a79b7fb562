#pragma once

#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "platform/net/Message.h"
#include "platform/net/ReplayFile.h"
#include "platform/net/ViewMessages.h"
#include "settings/SettingsRecord.h"

namespace zelkomi::ui {

// The stream of one copy's game: the view calls of the game it shows, the game sets, and the
// inputs from the other copy, as messages. Each goes to the other copy (when one is there to
// hear it) and into the replay being recorded (when one is).
class GameStream {
 public:
  using Sink = std::function<void(const net::Message&)>;

  // The settings whose win counts tell of a game set; the host's own game counts them.
  explicit GameStream(const settings::SettingsRecord& settings);

  // The view that turns the host's game into the stream (the window's tee listener).
  game::GameView& View() { return view_; }
  void SetPeer(Sink peer) { peer_ = std::move(peer); }
  void SetRecorder(std::unique_ptr<net::ReplayWriter> recorder) { recorder_ = std::move(recorder); }
  bool Recording() const { return recorder_ != nullptr; }

  // A message of the game: to the peer (view calls and game sets only) and the recording.
  void Publish(const net::Message& message);
  // A message that came from the other copy: into the recording only.
  void Record(const net::Message& message);

 private:
  void FromView(const net::Message& message);

  const settings::SettingsRecord& settings_;
  std::int16_t whiteWins_;
  std::int16_t blackWins_;
  net::ViewMessages view_;
  Sink peer_;
  std::unique_ptr<net::ReplayWriter> recorder_;
  QElapsedTimer sinceStart_;
};

}  // namespace zelkomi::ui
