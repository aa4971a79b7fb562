#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"
#include "tests/support/GameSession.h"

// The first 26 bytes are the settings file, as damaged as it may come (a shorter input plays
// with the defaults, as a shorter file does). Every byte after them is one thing the window
// hands the game: a key, the Start command, a timer's tick. When they run out, the game in
// progress plays on to its end with nothing pressed. Whatever the record and the events, every
// game must end, once, within its time limit, and the win counts only grow, by its result.

namespace {

using zelkomi::testsupport::Event;
using zelkomi::testsupport::GameSession;

class EventBytes {
 public:
  explicit EventBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return next_ == bytes_.size(); }
  std::uint8_t Next() { return AtEnd() ? 0 : bytes_[next_++]; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

// The top three bits choose what comes; keys of the players come most often.
void DeliverOne(GameSession& session, EventBytes& events) {
  const std::uint8_t choice = events.Next();
  switch (choice >> 5) {
    case 0:
    case 1:
    case 2: session.Deliver(Event::Key, session.Keys()[choice & 7u]); break;
    case 3: {
      // Any key code at all, from the next two bytes.
      const auto low = events.Next();
      const auto high = events.Next();
      session.Deliver(Event::Key, static_cast<std::int16_t>(low | (high << 8)));
      break;
    }
    case 4: session.Deliver(Event::CountdownTick); break;
    case 5: session.Deliver(Event::BlinkTick); break;
    case 6:
      session.Deliver((choice & 1u) != 0 ? Event::BlastEndTick : Event::MusicWatchTick);
      break;
    default: session.Deliver(Event::StartCommand); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace settings = zelkomi::settings;
  const std::span<const std::uint8_t> input(data, size);
  settings::SettingsRecord record = settings::kDefaultSettings;
  std::span<const std::uint8_t> rest = input;
  if (input.size() >= settings::kRecordBytes) {
    record = settings::DecodeSettings(input.first<settings::kRecordBytes>());
    rest = input.subspan(settings::kRecordBytes);
  }

  GameSession session(record);
  EventBytes events(rest);
  // Beneath a result box the timers and keys go on: the next byte tells how many events come
  // before its OK.
  session.whileBoxOpen = [&] {
    for (int count = events.Next() & 7; count > 0 && !events.AtEnd(); --count) {
      DeliverOne(session, events);
    }
  };
  session.StartGame();
  while (!events.AtEnd() && session.Problems().empty()) DeliverOne(session, events);
  session.FinishGame();

  if (!session.Problems().empty()) zelkomi::fuzz::Broken(session.Problems().front());
  zelkomi::fuzz::Require(!session.GameOn(), "a game still on after its time limit");
  return 0;
}
