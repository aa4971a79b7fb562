// The music watch with a tune in the program folder (SDL's dummy driver plays it in real
// time): set for the moment the device will report the tune stopped, at every start, and
// stopped by a pause.
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/audio/MidiWriter.h"
#include "platform/music/Music.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/ObjectNames.h"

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

  QTimer& Watch() const { return *window_->findChild<QTimer*>(QString::fromLatin1(kMusicWatchName)); }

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

// Once the tune has played out the watch asks its status and starts it again, and is set
// for the whole tune once more.
TEST_F(MusicWatchTest, StartsTheTuneAgainAtItsEnd) {
  window_->Control().OnStartCommand();
  ASSERT_EQ(Plays(), 1);
  // The device plays the tune in real time and tells of its end a few seconds of silence
  // after its last note; on a loaded machine under the sanitizers that took over 5 s.
  ASSERT_TRUE(ProcessEventsUntil([&] { return Plays() == 2; }, std::chrono::seconds(30)));
  EXPECT_GE(Looks(), 1);
  ExpectSetForTheRestOfTheTune();
  window_->Control().OnStartCommand();  // pause: the watch stops
  EXPECT_FALSE(Watch().isActive());
}

// The watch against a device whose answers the test chooses: what it is set for, when it
// looks, and what it does with what it sees, whatever the machine's pace.
class MusicWatchLogicTest : public ::testing::Test {
 protected:
  MusicWatchLogicTest() {
    platform::MusicCommands device(
        [this](std::string_view command, char* reply, std::size_t length) {
          sent.emplace_back(command);
          if (reply != nullptr) status.copy(reply, std::min(status.size(), length));
          if (!playable) return 263;  // no piece under the alias
          if (command.starts_with("play")) {  // the whole tune ahead again
            status = "playing";
            timeLeft = kTune;
          }
          return 0;
        },
        [this](std::string_view) { return timeLeft; });
    window = std::make_unique<MainWindow>(settings, folder.path().toStdString() + "/",
                                          std::move(device), [] {});
  }

  QTimer& Watch() const { return *window->findChild<QTimer*>(QString::fromLatin1(kMusicWatchName)); }
  int Count(const std::string& command) const {
    return static_cast<int>(std::ranges::count(sent, command));
  }
  int Looks() const { return Count("status \"midifile\" mode"); }
  int Plays() const { return Count("play \"midifile\" from 0"); }
  // Lets the watch's time run out, however long the machine takes to get there.
  bool WatchFires() {
    const int looks = Looks();
    return ProcessEventsUntil([&] { return Looks() > looks; });
  }

  QTemporaryDir folder;
  settings::SettingsRecord settings = settings::kDefaultSettings;
  std::vector<std::string> sent;
  static constexpr milliseconds kTune{300};
  bool playable = true;
  std::string status = "playing";
  std::optional<milliseconds> timeLeft = kTune;
  std::unique_ptr<MainWindow> window;
};

TEST_F(MusicWatchLogicTest, LooksOnceAtTheEndAndStartsTheTuneAgain) {
  window->Control().OnStartCommand();
  EXPECT_EQ(Watch().interval(), 300);  // what the device had left
  EXPECT_EQ(Looks(), 0);
  status = "stopped";
  timeLeft = milliseconds(0);
  ASSERT_TRUE(WatchFires());
  EXPECT_EQ(Looks(), 1);
  EXPECT_EQ(Plays(), 2);
  EXPECT_EQ(Watch().interval(), 300);  // set afresh for the whole tune
}

// The device's count moves a buffer at a time: a look that finds the tune still playing sets
// the watch for what it has left, and a tune that played out without a restart (a result box
// open, say) leaves the watch resting instead of looking again and again.
// The tune may run out between the game's look at its status and the watch's look at its time
// left: the watch looks again a moment later, and the game starts the tune again then. (A watch
// that rested there left a game without its tune for good.)
TEST_F(MusicWatchLogicTest, ALookTooEarlyWaitsForTheRestAndAnEndBetweenTwoLooksIsSeenNext) {
  window->Control().OnStartCommand();
  timeLeft = milliseconds(25);  // still playing
  ASSERT_TRUE(WatchFires());
  EXPECT_EQ(Plays(), 1);
  ASSERT_TRUE(Watch().isActive());
  EXPECT_EQ(Watch().interval(), 25);
  timeLeft = milliseconds(0);  // played out, but the status looked at first said "playing"
  ASSERT_TRUE(WatchFires());
  EXPECT_EQ(Plays(), 1);
  ASSERT_TRUE(Watch().isActive());
  EXPECT_EQ(milliseconds(Watch().interval()), platform::MusicCommands::kLookAgainAfterPlayedOut);
  status = "stopped";
  ASSERT_TRUE(WatchFires());
  EXPECT_EQ(Plays(), 2);
}

TEST_F(MusicWatchLogicTest, NothingPlayingLeavesTheWatchResting) {
  playable = false;
  timeLeft = std::nullopt;
  window->Control().OnStartCommand();
  EXPECT_FALSE(Watch().isActive());
}

}  // namespace
}  // namespace zelkomi::ui::testing
