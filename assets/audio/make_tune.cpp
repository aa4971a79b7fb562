// Writes the background tune of the game, "Zelkomi Run": A minor, 150 beats a minute, 32 bars
// of 4/4 (51.2 s), form A A' B A''. The last bar's drum fill and dominant chord lead back into
// the first bar, and the piece ends exactly on the bar line, so it loops without a seam.
//
// Usage: make_tune OUTPUT.mid

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/audio/FileBytes.h"
#include "assets/audio/MidiWriter.h"

namespace {

using zelkomi::media::MidiWriter;

constexpr std::uint16_t kTicksPerQuarter = 480;
constexpr std::uint32_t kStep = kTicksPerQuarter / 4;  // a sixteenth note
constexpr std::uint32_t kStepsPerBar = 16;
constexpr std::uint32_t kBar = kStep * kStepsPerBar;
constexpr std::uint32_t kMicrosecondsPerQuarter = 400'000;  // 150 beats a minute

// General MIDI channels (drums on the tenth, numbered 9 here) and programs.
constexpr std::uint8_t kLead = 0, kBass = 1, kStabs = 2, kPads = 3, kDrums = 9;
constexpr std::uint8_t kSquareLead = 80, kSynthBass = 38, kElectricPiano = 4, kStrings = 48;
constexpr std::uint8_t kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49;

// A section: eight bars of chords, and its melody as "NOTE/LENGTH" tokens in sixteenths,
// bars parted by '|'. A note is a letter, an optional # or b and an octave (C4 is middle C);
// "r" rests.
struct Section {
  std::string_view chords;
  std::string melody;
  bool stabs;  // off-beat piano chords on top of the held strings
};

constexpr std::string_view kVerseChords = "Am F G Em Am F G E";
constexpr std::string_view kVerseOpening =
    "E5/4 A5/2 E5/2 C5/2 E5/2 A4/4 | F5/2 E5/2 F5/2 A5/2 C6/4 A5/4 |"
    "B5/2 A5/2 G5/2 D5/2 B4/4 D5/4 | E5/6 r/2 G5/2 F#5/2 E5/2 D5/2 |"
    "C5/2 E5/2 A5/2 B5/2 C6/4 B5/2 A5/2 | A5/3 G5/1 F5/2 A5/2 C6/2 A5/2 F5/4 |";

// The verse three times with its three endings (a rest, a climb into the bridge, a turn back
// to the top), and the bridge.
std::vector<Section> Form() {
  const std::string opening(kVerseOpening);
  return {
      {kVerseChords, opening + "G5/2 B5/2 D6/4 B5/2 G5/2 D5/4 | G#5/4 B5/4 E5/6 r/2", false},
      {kVerseChords, opening + "G5/2 A5/2 B5/2 D6/2 G6/4 F6/2 D6/2 | E6/4 B5/2 G#5/2 E5/4 r/4",
       true},
      {"Dm G C Am Dm E Am E",
       "D5/4 F5/4 A5/6 G5/2 | F5/2 E5/2 D5/4 B4/8 |"
       "C5/2 E5/2 G5/2 C6/2 E6/4 D6/2 C6/2 | B5/4 A5/4 E5/8 |"
       "F5/2 A5/2 D6/4 C6/2 A5/2 F5/4 | G#5/4 B5/2 D6/2 E6/4 D6/2 B5/2 |"
       "C6/2 B5/2 A5/2 E5/2 C5/4 E5/4 | B4/2 D5/2 E5/2 G#5/2 B5/8",
       false},
      {kVerseChords,
       opening + "G5/2 A5/2 B5/2 D6/2 B5/2 A5/2 G5/4 | G#5/2 B5/2 E6/4 D6/2 B5/2 G#5/4", true},
  };
}

// Drum patterns over the sixteen steps of a bar.
struct DrumLine {
  std::uint8_t key;
  std::string_view groove;
  std::string_view fill;  // the last bar of a section
  std::uint8_t velocity;
};
constexpr std::array<DrumLine, 4> kDrumLines = {{
    {kKick, "x.......x.x.....", "x.....x.x.......", 110},
    {kSnare, "....x.......x...", "....x.......xxxx", 100},
    {kClosedHat, "x.x.x.x.x.x.x...", "x.x.x.x.x.x.....", 70},
    {kOpenHat, "..............x.", "................", 70},
}};

std::optional<int> PitchClass(char letter) {
  constexpr std::string_view kLetters = "CDEFGAB";
  constexpr std::array<int, 7> kClasses = {0, 2, 4, 5, 7, 9, 11};
  const auto index = kLetters.find(letter);
  if (index == kLetters.npos) return std::nullopt;
  return kClasses[index];
}

// "F#5" -> 78; nothing for a malformed note.
std::optional<std::uint8_t> Key(std::string_view note) {
  if (note.size() < 2) return std::nullopt;
  const auto pitch = PitchClass(note[0]);
  if (!pitch) return std::nullopt;
  const bool sharp = note[1] == '#';
  const bool flat = note[1] == 'b';
  const std::string_view octave = note.substr(sharp || flat ? 2 : 1);
  if (octave.size() != 1 || octave[0] < '0' || octave[0] > '9') return std::nullopt;
  return static_cast<std::uint8_t>(12 * (octave[0] - '0' + 1) + *pitch + (sharp ? 1 : 0) -
                                   (flat ? 1 : 0));
}

struct Chord {
  int root;  // pitch class
  bool minor;
};

std::optional<Chord> ParseChord(std::string_view symbol) {
  if (symbol.empty()) return std::nullopt;
  auto root = PitchClass(symbol[0]);
  if (!root) return std::nullopt;
  const std::string_view quality = symbol.substr(1);
  if (quality != "" && quality != "m") return std::nullopt;
  return Chord{*root, quality == "m"};
}

// The chord's three notes, each folded into the octave from G3 up.
std::array<std::uint8_t, 3> Voicing(const Chord& chord) {
  const std::array<int, 3> intervals = {0, chord.minor ? 3 : 4, 7};
  std::array<std::uint8_t, 3> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i] = static_cast<std::uint8_t>(55 + (chord.root + intervals[i] + 12 - 7) % 12);
  }
  return keys;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream{std::string(text)};
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// Writes one bar of melody; false when a token is malformed or the bar is not full.
bool WriteMelodyBar(MidiWriter& midi, std::uint32_t barStart, const std::string& bar) {
  std::istringstream tokens(bar);
  std::string token;
  std::uint32_t step = 0;
  while (tokens >> token) {
    const auto slash = token.find('/');
    if (slash == token.npos) return false;
    const std::string_view digits = std::string_view(token).substr(slash + 1);
    std::uint32_t length = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    if (error != std::errc{} || end != digits.data() + digits.size() || length == 0) return false;
    const std::string note = token.substr(0, slash);
    if (note != "r") {
      const auto key = Key(note);
      if (!key) return false;
      // A little air before the next note keeps repeated notes apart.
      midi.Note(barStart + step * kStep, length * kStep - 20, kLead, *key, 96);
    }
    step += length;
  }
  return step == kStepsPerBar;
}

void WriteAccompaniment(MidiWriter& midi, std::uint32_t barStart, const Chord& chord, bool stabs) {
  const auto bassRoot = static_cast<std::uint8_t>(36 + chord.root);
  constexpr std::array<int, 8> kBassSteps = {0, 0, 12, 0, 7, 0, 12, 7};  // in eighths
  for (std::size_t eighth = 0; eighth < kBassSteps.size(); ++eighth) {
    midi.Note(barStart + static_cast<std::uint32_t>(eighth) * 2 * kStep, 2 * kStep - 40, kBass,
              static_cast<std::uint8_t>(bassRoot + kBassSteps[eighth]), eighth % 2 == 0 ? 104 : 88);
  }
  for (const std::uint8_t key : Voicing(chord)) {
    midi.Note(barStart, kBar - 40, kPads, key, 56);
    if (!stabs) continue;
    for (std::uint32_t offBeat = 2; offBeat < kStepsPerBar; offBeat += 4) {
      midi.Note(barStart + offBeat * kStep, kStep + kStep / 2, kStabs,
                static_cast<std::uint8_t>(key + 12), 72);
    }
  }
}

void WriteDrums(MidiWriter& midi, std::uint32_t barStart, bool firstBar, bool lastBar) {
  if (firstBar) midi.Note(barStart, kStep * 4, kDrums, kCrash, 100);
  for (const DrumLine& line : kDrumLines) {
    const std::string_view pattern = lastBar ? line.fill : line.groove;
    for (std::uint32_t step = 0; step < kStepsPerBar; ++step) {
      if (pattern[step] != 'x') continue;
      if (firstBar && line.key == kClosedHat && step == 0) continue;  // the crash is there
      // The fill's sixteenths swell into the next bar.
      const auto swell = static_cast<std::uint8_t>(lastBar && step >= 12 ? (step - 12) * 8 : 0);
      midi.Note(barStart + step * kStep, kStep / 2, kDrums, line.key,
                static_cast<std::uint8_t>(line.velocity - 24 + swell + (step % 4 == 0 ? 24 : 0)));
    }
  }
}

void WriteSetUp(MidiWriter& midi) {
  midi.TrackName(0, "Zelkomi Run");
  midi.Tempo(0, kMicrosecondsPerQuarter);
  midi.TimeSignature(0, 4, 2);
  struct Voice {
    std::uint8_t channel, program, volume, pan;
  };
  constexpr std::array<Voice, 4> kVoices = {{
      {kLead, kSquareLead, 64, 64},
      {kBass, kSynthBass, 76, 64},
      {kStabs, kElectricPiano, 60, 40},
      {kPads, kStrings, 52, 88},
  }};
  for (const Voice& voice : kVoices) {
    midi.Program(0, voice.channel, voice.program);
    midi.Controller(0, voice.channel, 7, voice.volume);
    midi.Controller(0, voice.channel, 10, voice.pan);
  }
  midi.Controller(0, kDrums, 7, 76);
}

bool WriteScore(MidiWriter& midi) {
  WriteSetUp(midi);
  std::uint32_t barStart = 0;
  const std::vector<Section> form = Form();
  for (std::size_t section = 0; section < form.size(); ++section) {
    const Section& part = form[section];
    std::istringstream chordStream{std::string(part.chords)};
    std::vector<std::string> chords;
    for (std::string symbol; chordStream >> symbol;) chords.push_back(symbol);
    const std::vector<std::string> bars = Split(part.melody, '|');
    if (chords.size() != 8 || bars.size() != 8) return false;
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
      const auto chord = ParseChord(chords[bar]);
      if (!chord || !WriteMelodyBar(midi, barStart, bars[bar])) {
        std::fprintf(stderr, "make_tune: section %zu, bar %zu is malformed\n", section + 1,
                     bar + 1);
        return false;
      }
      WriteAccompaniment(midi, barStart, *chord, part.stabs);
      WriteDrums(midi, barStart, bar == 0, bar + 1 == bars.size());
      barStart += kBar;
    }
  }
  midi.EndOfTrack(barStart);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tune OUTPUT.mid\n");
    return 2;
  }
  MidiWriter midi(kTicksPerQuarter);
  if (!WriteScore(midi)) return 1;
  if (!zelkomi::media::WriteFileBytes(argv[1], midi.FileBytes())) {
    std::fprintf(stderr, "make_tune: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
