#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/music/MciCommand.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "tests/audio/AudioTestSupport.h"

// What the game's synthesiser renders, through SDL's disk driver (run faster than real time by
// CTest's SDL_DISKAUDIODELAY), sample for sample. Each opening of the device writes the file
// named in SDL_DISKAUDIOFILE afresh.
namespace zelkomi::platform {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

using Samples = std::vector<std::int16_t>;

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

Samples ReadSamples(const std::filesystem::path& file) {
  const Bytes bytes = ReadBytes(file);
  Samples samples(bytes.size() / 2);
  std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<std::uint8_t*>(samples.data()));
  return samples;
}

// From the first frame with a sample louder than FluidSynth's dither (a step up or down at
// most) to the last such frame, both channels of each.
std::span<const std::int16_t> Heard(const Samples& samples) {
  const auto loud = [](std::int16_t s) { return std::abs(s) > 2; };
  const auto first = std::ranges::find_if(samples, loud);
  if (first == samples.end()) return {};
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  const std::size_t begin = static_cast<std::size_t>(first - samples.begin()) / 2 * 2;
  const std::size_t end = (static_cast<std::size_t>(last.base() - samples.begin()) + 1) / 2 * 2;
  return std::span(samples).subspan(begin, end - begin);
}

void WriteDeviceInto(const std::filesystem::path& file) {
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

// The tune as SDL_mixer's own FluidSynth decoder played it, before the game drove FluidSynth
// itself, on a device opened for it alone.
Samples MixerDecoderRendering(const std::filesystem::path& tune,
                              const std::filesystem::path& file) {
  WriteDeviceInto(file);
  EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  EXPECT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  Mix_SetSoundFonts(kSoundFont);
  Mix_Music* music = Mix_LoadMUS(tune.c_str());
  EXPECT_NE(music, nullptr) << Mix_GetError();
  if (music != nullptr) {
    EXPECT_EQ(Mix_PlayMusic(music, 1), 0);
    EXPECT_TRUE(WaitUntil([] { return Mix_PlayingMusic() == 0; }, 300s));
    Mix_FreeMusic(music);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return ReadSamples(file);
}

// The tune through the music commands, up to the device's shutting after its last sound.
Samples GameRendering(const std::filesystem::path& tune, const std::filesystem::path& file) {
  WriteDeviceInto(file);
  MusicDevice().Open(Utf8(tune), kMusicAlias);
  // The list the synthesiser loaded from (SDL_mixer empties it whenever the device shuts):
  // the same soundfont, by whichever of its names.
  const std::vector<std::string> used = SoundFontsInUse();
  EXPECT_EQ(used.size(), 1u);
  for (const std::string& path : used) {
    EXPECT_EQ(std::filesystem::canonical(path), std::filesystem::canonical(kSoundFont)) << path;
  }
  MusicDevice().PlayFromStart(kMusicAlias);
  EXPECT_TRUE(WaitUntil([] { return MusicDevice().IsStopped(kMusicAlias); }, 300s));
  EXPECT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }, 300s));
  MusicDevice().Close(kMusicAlias);
  return ReadSamples(file);
}

// The same samples from the tune's first note to the end of its last one's fading: the same
// notes, the same length, no voice dropped, as loud as before, with the same reverb and
// chorus. Run first, before the game's synthesiser has rendered anything, as the decoder's
// was fresh too.
TEST(RenderingTest, TheTuneIsTheMusicSdlMixersDecoderMade) {
  TempFolder folder;
  const auto tune = MediaFolder() / kMusicFileName;
  const Samples before = MixerDecoderRendering(tune, folder.Path() / "decoder.raw");
  const Samples now = GameRendering(tune, folder.Path() / "game.raw");

  const auto heardBefore = Heard(before);
  const auto heardNow = Heard(now);
  // Over 50 s of music: the tune and the fading of its last notes.
  ASSERT_GT(heardBefore.size(), 2 * Frames(50.0));
  EXPECT_EQ(heardNow.size(), heardBefore.size()) << "frames heard, twice over for stereo";
  const auto [differsNow, differsBefore] = std::ranges::mismatch(heardNow, heardBefore);
  EXPECT_EQ(differsNow, heardNow.end())
      << "first difference at frame " << (differsNow - heardNow.begin()) / 2;
}

double Rms(std::span<const std::int16_t> samples) {
  double sum = 0;
  for (const std::int16_t sample : samples) sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// An organ in a bank the soundfont lacks (so FluidSynth plays bank 0's), and drums on a kit it
// lacks too (so the standard kit): presets the game's tune does not use.
Bytes OrganAndDrums() {
  MidiWriter midi(480);
  midi.Controller(0, 0, 0, 1);
  midi.Program(0, 0, 19);
  midi.Program(0, 9, 25);
  std::uint32_t tick = 0;
  for (const std::uint8_t key : std::array<std::uint8_t, 4>{60, 64, 67, 72}) {
    midi.Note(tick, 480, 0, key, 100);
    midi.Note(tick, 120, 9, 38, 100);
    tick += 480;
  }
  midi.EndOfTrack(tick);
  return midi.FileBytes();
}

// Drums on the game's kit, of which the cowbell is a key the game's tune does not strike.
Bytes CowbellOnTheGamesKit() {
  MidiWriter midi(480);
  std::uint32_t tick = 0;
  for (int beat = 0; beat < 4; ++beat) {
    midi.Note(tick, 120, 9, 38, 100);
    midi.Note(tick + 240, 120, 9, 56, 100);
    tick += 480;
  }
  midi.EndOfTrack(tick);
  return midi.FileBytes();
}

struct OtherTune {
  const char* name;
  Bytes (*write)();
};

class OtherTuneTest : public ::testing::TestWithParam<OtherTune> {};

// The synthesiser holds only what the tunes opened so far play: a tune opened after the game's,
// with other instruments or other notes of the game's, brings them, and sounds as SDL_mixer's
// decoder played it.
TEST_P(OtherTuneTest, SoundsAsTheDecoderMadeIt) {
  TempFolder folder;
  WriteBytes(folder.Path() / "other.mid", GetParam().write());
  const Samples before =
      MixerDecoderRendering(folder.Path() / "other.mid", folder.Path() / "decoder.raw");
  MusicDevice().Open(Utf8(MediaFolder() / kMusicFileName), "other");
  const Samples now = GameRendering(folder.Path() / "other.mid", folder.Path() / "game.raw");
  MusicDevice().Close("other");

  const auto heardBefore = Heard(before);
  const auto heardNow = Heard(now);
  ASSERT_GT(heardBefore.size(), 2 * Frames(2.0));
  EXPECT_EQ(heardNow.size(), heardBefore.size());
  const auto [differsNow, differsBefore] = std::ranges::mismatch(heardNow, heardBefore);
  EXPECT_EQ(differsNow, heardNow.end())
      << "first difference at frame " << (differsNow - heardNow.begin()) / 2;
}

INSTANTIATE_TEST_SUITE_P(Tunes, OtherTuneTest,
                         ::testing::Values(OtherTune{"OrganAndDrums", OrganAndDrums},
                                           OtherTune{"CowbellOnTheGamesKit", CowbellOnTheGamesKit}),
                         [](const auto& info) { return std::string(info.param.name); });

// The device shuts after a stop and opens again for the next play: the output falls silent
// before it shuts, so its end clicks as little as its start, and the replay begins with the
// tune's first note at once, as the first play did. (Their samples differ a little: the
// chorus's wavering runs on from one play to the next.)
TEST(RenderingTest, AReplayAfterTheDeviceShutLosesNothingOfItsStart) {
  TempFolder folder;
  const auto tune = MediaFolder() / kMusicFileName;
  MusicDevice().Open(Utf8(tune), kMusicAlias);
  // What one opening of the device wrote, and how many of its frames the mixer made: the
  // rest is silence SDL wrote itself while the device was still paused, whole buffers, as many
  // as its audio thread got round to before the mixer's start let it go.
  struct Session {
    Samples samples;
    std::int64_t mixedFrames = 0;
  };
  const auto play = [&](const char* name) {
    WriteDeviceInto(folder.Path() / name);
    const std::uint64_t before = MixedFrames();
    MusicDevice().PlayFromStart(kMusicAlias);
    EXPECT_TRUE(
        WaitUntil([&] { return ReadBytes(folder.Path() / name).size() > 4 * Frames(2.0); }, 60s));
    MusicDevice().Stop(kMusicAlias);
    EXPECT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }, 60s));
    return Session{ReadSamples(folder.Path() / name),
                   static_cast<std::int64_t>(MixedFrames() - before)};
  };
  const Session first = play("first.raw");
  const Session again = play("again.raw");
  MusicDevice().Close(kMusicAlias);

  std::vector<std::span<const std::int16_t>> starts;
  std::vector<std::int64_t> onsets;
  for (const Session* session : {&first, &again}) {
    const Samples& samples = session->samples;
    ASSERT_GT(samples.size(), 2 * Frames(2.5));
    const auto silentEnd = std::span(samples).last(2 * Frames(0.4));
    EXPECT_TRUE(std::ranges::all_of(silentEnd, [](std::int16_t s) { return s == 0; }))
        << "the device shut while something sounded";
    const auto heard = Heard(samples);
    const auto pausedFrames = static_cast<std::int64_t>(samples.size() / 2) - session->mixedFrames;
    onsets.push_back(static_cast<std::int64_t>(heard.data() - samples.data()) / 2 - pausedFrames);
    starts.push_back(heard.first(2 * Frames(1.5)));
  }
  // The tune's first note sounds in the mixer's first buffer, as far into it at the replay as
  // at the first play, after silence: nothing of the play before sounds on into the replay.
  constexpr std::int64_t kBufferFrames = 1024;
  for (const std::int64_t onset : onsets) {
    EXPECT_GE(onset, 0) << "the tune sounded before the mixer made it";
    EXPECT_LT(onset, kBufferFrames) << "frames from the mixer's first frame";
  }
  EXPECT_NEAR(static_cast<double>(onsets[1]), static_cast<double>(onsets[0]), 32)
      << "frames into the first buffer";
  // The same notes as loud: the first half second (its first notes) and the second after it
  // within 2 dB. (The chorus's wavering makes single short stretches differ more.)
  for (const auto& [from, seconds] : {std::pair{0.0, 0.5}, std::pair{0.5, 1.0}}) {
    const std::size_t at = 2 * Frames(from);
    const std::size_t count = 2 * Frames(seconds);
    const double firstLoudness = Rms(starts[0].subspan(at, count));
    const double againLoudness = Rms(starts[1].subspan(at, count));
    EXPECT_LT(std::abs(20 * std::log10((againLoudness + 1) / (firstLoudness + 1))), 2.0)
        << "from " << from << " s: " << firstLoudness << " then " << againLoudness;
  }
}

// Frames from `from` to `to` as one span of both channels.
std::span<const std::int16_t> FramesOf(const Samples& samples, std::size_t from, std::size_t to) {
  return std::span(samples).subspan(2 * from, 2 * (to - from));
}

int Peak(std::span<const std::int16_t> samples) {
  int peak = 0;
  for (const std::int16_t sample : samples) peak = std::max(peak, std::abs(int{sample}));
  return peak;
}

// Opens the game's tune and plays it through the device into `file`, until `seconds` of it are
// mixed: the mixer's count before it.
std::uint64_t PlayGamesTuneInto(const std::filesystem::path& file, double seconds) {
  MusicDevice().Open(Utf8(MediaFolder() / kMusicFileName), kMusicAlias);
  WriteDeviceInto(file);
  const std::uint64_t before = MixedFrames();
  MusicDevice().PlayFromStart(kMusicAlias);
  EXPECT_TRUE(WaitUntil([&] { return MixedFrames() - before >= Frames(seconds); }, 60s));
  return before;
}

struct StopCase {
  const char* name;
  void (*stop)();
};

class StopFadeTest : public ::testing::TestWithParam<StopCase> {};

// A stop in the middle of the tune fades it out within a few milliseconds instead of cutting it
// off mid-wave (a step of thousands, a click): the last frames before the silence fall towards
// nothing, and the silence begins right after the stop. A start made while the fade sounds and
// stopped at once lets the fade run to its end.
TEST_P(StopFadeTest, FadesTheTuneOutWithinAFewMilliseconds) {
  TempFolder folder;
  const std::uint64_t before = PlayGamesTuneInto(folder.Path() / "stop.raw", 2.0);
  ASSERT_FALSE(HasFailure());
  const std::uint64_t mixedAtStop = MixedFrames() - before;
  GetParam().stop();
  ASSERT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }, 60s));
  const std::uint64_t mixed = MixedFrames() - before;
  MusicDevice().Close(kMusicAlias);

  const Samples samples = ReadSamples(folder.Path() / "stop.raw");
  const std::size_t frames = samples.size() / 2;
  ASSERT_GE(frames, mixed);
  const std::size_t stop = frames - mixed + mixedAtStop;  // the stop's frame in the file
  const auto heard = Heard(samples);
  ASSERT_FALSE(heard.empty());
  const std::size_t end =
      static_cast<std::size_t>(heard.data() - samples.data() + heard.size()) / 2;
  // The stop comes into the buffer after the one being mixed, then the fade: about 6 ms.
  constexpr std::size_t kBufferFrames = 1024;
  const std::size_t fade = Frames(0.006);
  EXPECT_GE(end, stop);
  EXPECT_LE(end, stop + 2 * kBufferFrames + fade + 1) << "frames after the stop";
  ASSERT_GE(end, fade + Frames(0.02));
  // The millisecond before the silence at most a third of what sounded in the 20 ms before the
  // fade, and the very last frame close to nothing.
  const int tune = Peak(FramesOf(samples, end - fade - Frames(0.02), end - fade));
  const int last = Peak(FramesOf(samples, end - Frames(0.001), end));
  EXPECT_GT(tune, 1000) << "the tune was to sound at the stop";
  EXPECT_LT(last, tune / 3) << "peak of the tune " << tune << ", of the last millisecond " << last;
  EXPECT_LT(Peak(FramesOf(samples, end - 1, end)), 328) << "a step into the silence";
}

INSTANTIATE_TEST_SUITE_P(Stops, StopFadeTest,
                         ::testing::Values(StopCase{"AStop",
                                                    [] { MusicDevice().Stop(kMusicAlias); }},
                                           StopCase{"AStopThenAStartAndAStopDuringTheFade",
                                                    [] {
                                                      MusicDevice().Stop(kMusicAlias);
                                                      MusicDevice().PlayFromStart(kMusicAlias);
                                                      MusicDevice().Stop(kMusicAlias);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A start right after a stop, while the stop's fade still sounds: the fade ends, a moment of
// silence, and the tune begins from its first note as loud as a first start, nothing of the
// play before ringing on into it.
TEST(RenderingTest, AStartDuringAStopsFadeBeginsAfterIt) {
  TempFolder folder;
  const std::uint64_t before = PlayGamesTuneInto(folder.Path() / "restart.raw", 2.0);
  ASSERT_FALSE(HasFailure());
  const std::uint64_t mixedAtStop = MixedFrames() - before;
  MusicDevice().Stop(kMusicAlias);
  MusicDevice().PlayFromStart(kMusicAlias);
  ASSERT_TRUE(WaitUntil([&] { return MixedFrames() - before >= mixedAtStop + Frames(1.5); }, 60s));
  MusicDevice().Stop(kMusicAlias);
  ASSERT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }, 60s));
  const std::uint64_t mixed = MixedFrames() - before;
  MusicDevice().Close(kMusicAlias);

  const Samples samples = ReadSamples(folder.Path() / "restart.raw");
  ASSERT_GE(samples.size() / 2, mixed);
  const std::size_t stop = samples.size() / 2 - mixed + mixedAtStop;
  // Silence within the buffers after the stop: the fade's end.
  constexpr std::size_t kBufferFrames = 1024;
  std::size_t silentFrom = 0;
  std::size_t run = 0;
  for (std::size_t frame = stop; frame < stop + 3 * kBufferFrames && silentFrom == 0; ++frame) {
    run = samples[2 * frame] == 0 && samples[2 * frame + 1] == 0 ? run + 1 : 0;
    if (run == 32) silentFrom = frame;
  }
  ASSERT_NE(silentFrom, 0u) << "no silence between the stop and the start";
  // Then the start: its first half second as loud as the first play's.
  const Samples restart(samples.begin() + static_cast<std::ptrdiff_t>(2 * silentFrom),
                        samples.end());
  const auto heard = Heard(restart);
  ASSERT_GT(heard.size(), 2 * Frames(1.0));
  const double again = Rms(heard.first(2 * Frames(0.5)));
  const auto firstPlay = Heard(samples);
  const double once = Rms(firstPlay.first(2 * Frames(0.5)));
  EXPECT_LT(std::abs(20 * std::log10((again + 1) / (once + 1))), 2.0)
      << "first start " << once << ", the start after the stop " << again;
}

// The tune is rendered ahead of the audio thread by a thread that runs only when nothing else
// wants the processor, so no window's or display server's wake-up waits behind a piece of it.
TEST(RenderingTest, TheTuneIsRenderedAheadAtIdlePriority) {
  TempFolder folder;
  PlayGamesTuneInto(folder.Path() / "ahead.raw", 0.5);
  ASSERT_FALSE(HasFailure());
  std::vector<int> policies;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name != "TuneAhead") continue;
    policies.push_back(sched_getscheduler(std::stoi(task.path().filename())));
  }
  MusicDevice().Stop(kMusicAlias);
  ASSERT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }, 60s));
  MusicDevice().Close(kMusicAlias);
  EXPECT_EQ(policies, std::vector<int>{SCHED_IDLE}) << "one renderer ahead, at idle priority";
}

}  // namespace
}  // namespace zelkomi::platform
