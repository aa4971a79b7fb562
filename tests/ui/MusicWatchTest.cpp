// The music watch with a tune in the program folder (SDL's dummy driver plays it in real
// time): set for the moment the device will report the tune stopped, at every start, and
// stopped by a pause.
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <string>

#include "assets/audio/MidiWriter.h"
#include "platform/Music.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"

namespace zelkomi::ui::testing {
namespace {

using std::chrono::milliseconds;

// One note of a second: 120 beats a minute, two beats.
std::vector<std::uint8_t> OneSecondTune() {
  media::MidiWriter midi(480);
  midi.Tempo(0, 500'000);
  midi.Program(0, 0, 80);
  midi.Note(0, 960, 0, 69, 100);
  midi.EndOfTrack(960);
  return midi.FileBytes();
}

void WriteTune(const QString& folder, const std::vector<std::uint8_t>& tune) {
  QFile file(folder + QStringLiteral("/fosk.mid"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(tune.data()), static_cast<qint64>(tune.size()));
}

class MusicWatchTest : public WindowFixture {
 protected:
  explicit MusicWatchTest(std::vector<std::uint8_t> tune = OneSecondTune())
      : WindowFixture([&tune](const QString& folder) { WriteTune(folder, tune); }) {}
  ~MusicWatchTest() override { platform::MusicDevice().Close(platform::kMusicAlias); }

  QTimer& Watch() const { return *window_->findChild<QTimer*>(QStringLiteral("MusicWatch")); }

  static milliseconds TimeLeft() { return *platform::MusicTimeLeft(platform::kMusicAlias); }

  // Set for what the device had left when it was set: no more than the whole tune, and no
  // less than what it has left now.
  void ExpectSetForTheRestOfTheTune() const {
    ASSERT_TRUE(Watch().isActive());
    EXPECT_LE(Watch().interval(), 1000);
    EXPECT_GE(milliseconds(Watch().interval()), TimeLeft());
  }

  int Looks() const {
    return static_cast<int>(std::ranges::count(events_, std::string("status \"midifile\" mode")));
  }
  int Plays() const {
    return static_cast<int>(std::ranges::count(events_, std::string("play \"midifile\" from 0")));
  }
};

TEST_F(MusicWatchTest, RestsUntilAGameStarts) { EXPECT_FALSE(Watch().isActive()); }

TEST_F(MusicWatchTest, IsSetForTheTuneAtTheStartAndAgainAtTheResume) {
  window_->Control().OnStartCommand();
  ExpectSetForTheRestOfTheTune();
  window_->Control().OnStartCommand();  // pause
  EXPECT_FALSE(Watch().isActive());
  window_->Control().OnStartCommand();  // resume: the tune from its start
  ExpectSetForTheRestOfTheTune();
}

// Like the other timers, a watch that runs keeps its time when the game enables it again.
TEST_F(MusicWatchTest, EnablingARunningWatchKeepsItsTime) {
  window_->Control().OnStartCommand();
  ASSERT_TRUE(Watch().isActive());
  const int interval = Watch().interval();
  const int remaining = Watch().remainingTime();
  window_->SetTimerEnabled(game::Timer::MusicWatch, true);
  EXPECT_EQ(Watch().interval(), interval);
  EXPECT_LE(Watch().remainingTime(), remaining);
  window_->SetTimerEnabled(game::Timer::MusicWatch, false);
  EXPECT_FALSE(Watch().isActive());
  window_->SetTimerEnabled(game::Timer::MusicWatch, true);  // afresh: what the tune has left
  ExpectSetForTheRestOfTheTune();
}

// Once the tune has played out the watch asks its status and starts it again: a look or two
// a tune (the mixer counts its frames a buffer at a time), not a look every few milliseconds.
TEST_F(MusicWatchTest, StartsTheTuneAgainAtItsEnd) {
  window_->Control().OnStartCommand();
  ASSERT_EQ(Plays(), 1);
  ASSERT_TRUE(ProcessEventsUntil([&] { return Plays() == 2; }));
  EXPECT_GE(Looks(), 1);
  EXPECT_LE(Looks(), 3);
  ExpectSetForTheRestOfTheTune();
  window_->Control().OnStartCommand();  // pause: the watch stops
  EXPECT_FALSE(Watch().isActive());
}

}  // namespace
}  // namespace zelkomi::ui::testing
