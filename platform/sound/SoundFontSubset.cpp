#include "platform/sound/SoundFontSubset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/LittleEndian.h"
#include "platform/sound/DlsLibraryStart.h"

namespace zelkomi::platform::sound {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Record sizes of the SoundFont 2 preset data.
constexpr std::size_t kPresetHeader = 38;
constexpr std::size_t kBag = 4;
constexpr std::size_t kModulator = 10;
constexpr std::size_t kGenerator = 4;
constexpr std::size_t kInstrumentHeader = 22;
constexpr std::size_t kSampleHeader = 46;

// Generators: the instrument of a preset zone, the sample of an instrument zone, and those
// that move where a sample is read, in points and in steps of 32768 points.
constexpr std::uint16_t kInstrument = 41;
constexpr std::uint16_t kSampleId = 53;
constexpr std::uint16_t kStartOffset = 0, kStartCoarse = 4;
constexpr std::uint16_t kEndOffset = 1, kEndCoarse = 12;
constexpr std::uint16_t kLoopStartOffset = 2, kLoopStartCoarse = 45;
constexpr std::uint16_t kLoopEndOffset = 3, kLoopEndCoarse = 50;
// Generators that limit a zone to the notes of some keys and velocities.
constexpr std::uint16_t kKeyRange = 43, kVelocityRange = 44;
// Points read on either side of a sample: more than the interpolation reaches, and the zero
// points a soundfont keeps after each sample.
constexpr std::int64_t kGuardPoints = 64;
constexpr std::uint16_t kDrumBank = 128;
// Sample types with a partner: right, left, linked.
constexpr std::uint16_t kStereoSample = 2 | 4 | 8;

using files::AppendLittleEndian;
using files::IsTag;
using files::LittleEndian;

bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t at) {
  return ::pread(fd, into, size, static_cast<off_t>(at)) == static_cast<ssize_t>(size);
}

// Where the parts of a soundfont file lie. Offsets are from the file's start.
struct Layout {
  std::uint64_t fileSize = 0;
  std::uint64_t samplesStart = 0;  // the sample points' bytes
  std::uint64_t samplesEnd = 0;
  Bytes presetData;             // that LIST's body after its type
  Bytes info;                   // the INFO LIST, whole
  bool has24BitPoints = false;  // an sm24 chunk beside the sample points
};

std::optional<Layout> ReadLayout(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  Layout layout;
  layout.fileSize = static_cast<std::uint64_t>(status.st_size);
  std::array<std::uint8_t, 12> header{};
  if (!ReadAt(fd, header.data(), header.size(), 0) || !IsTag(header, 0, "RIFF") ||
      !IsTag(header, 8, "sfbk")) {
    return std::nullopt;
  }
  bool samplesFound = false;
  for (std::uint64_t at = 12; at + 12 <= layout.fileSize;) {
    if (!ReadAt(fd, header.data(), header.size(), at)) return std::nullopt;
    const std::uint64_t size = LittleEndian(header, 4, 4);
    const std::uint64_t end = at + 8 + size + (size % 2);
    if (at + 8 + size > layout.fileSize) return std::nullopt;
    if (IsTag(header, 0, "LIST") && IsTag(header, 8, "sdta")) {
      for (std::uint64_t sub = at + 12; sub + 8 <= at + 8 + size;) {
        if (!ReadAt(fd, header.data(), 8, sub)) return std::nullopt;
        const std::uint64_t subSize = LittleEndian(header, 4, 4);
        if (IsTag(header, 0, "smpl")) {
          layout.samplesStart = sub + 8;
          layout.samplesEnd = sub + 8 + subSize;
          samplesFound = layout.samplesEnd <= at + 8 + size;
        }
        if (IsTag(header, 0, "sm24")) layout.has24BitPoints = true;
        sub += 8 + subSize + (subSize % 2);
      }
    } else if (IsTag(header, 0, "LIST") && IsTag(header, 8, "INFO")) {
      layout.info.resize(8 + size);
      if (!ReadAt(fd, layout.info.data(), layout.info.size(), at)) return std::nullopt;
    } else if (IsTag(header, 0, "LIST") && IsTag(header, 8, "pdta")) {
      layout.presetData.resize(size - 4);
      if (!ReadAt(fd, layout.presetData.data(), layout.presetData.size(), at + 12)) {
        return std::nullopt;
      }
    }
    at = end;
  }
  if (!samplesFound || layout.presetData.empty() || layout.info.empty()) return std::nullopt;
  return layout;
}

// The preset data's sub-chunks, in the file's order.
struct SubChunk {
  std::string tag;
  std::span<const std::uint8_t> body;
};

std::optional<std::vector<SubChunk>> SubChunks(std::span<const std::uint8_t> presetData) {
  constexpr std::array<std::string_view, 9> kOrder = {"phdr", "pbag", "pmod", "pgen", "inst",
                                                      "ibag", "imod", "igen", "shdr"};
  constexpr std::array<std::size_t, 9> kRecord = {kPresetHeader,     kBag, kModulator, kGenerator,
                                                  kInstrumentHeader, kBag, kModulator, kGenerator,
                                                  kSampleHeader};
  std::vector<SubChunk> chunks;
  std::size_t at = 0;
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    if (presetData.size() < at + 8 || !IsTag(presetData, at, kOrder[i])) return std::nullopt;
    const std::size_t size = LittleEndian(presetData, at + 4, 4);
    if (presetData.size() < at + 8 + size || size % kRecord[i] != 0 || size < kRecord[i]) {
      return std::nullopt;
    }
    chunks.push_back({std::string(kOrder[i]), presetData.subspan(at + 8, size)});
    at += 8 + size;
  }
  return chunks;
}

// A record of a sub-chunk, and the index a header or bag record starts its range at.
std::span<const std::uint8_t> Record(const SubChunk& chunk, std::size_t size, std::size_t index) {
  return chunk.body.subspan(index * size, size);
}
std::size_t Count(const SubChunk& chunk, std::size_t size) { return chunk.body.size() / size; }

struct Generator {
  std::uint16_t kind;
  std::int16_t amount;
};

// The generators of one zone (bag) of a bag chunk over a generator chunk.
std::vector<Generator> ZoneGenerators(const SubChunk& bags, const SubChunk& generators,
                                      std::size_t bag) {
  const std::size_t first = LittleEndian(Record(bags, kBag, bag), 0, 2);
  const std::size_t last = LittleEndian(Record(bags, kBag, bag + 1), 0, 2);
  std::vector<Generator> zone;
  for (std::size_t g = first; g < last && g < Count(generators, kGenerator); ++g) {
    const auto record = Record(generators, kGenerator, g);
    zone.push_back({static_cast<std::uint16_t>(LittleEndian(record, 0, 2)),
                    static_cast<std::int16_t>(LittleEndian(record, 2, 2))});
  }
  return zone;
}

std::optional<std::int16_t> Find(const std::vector<Generator>& zone, std::uint16_t kind) {
  const auto found = std::ranges::find(zone, kind, &Generator::kind);
  return found == zone.end() ? std::nullopt : std::optional(found->amount);
}

// How far a zone moves the reading of its sample before its start and past its end, in points,
// a generator of its own taking the place of its instrument's global one.
std::pair<std::int64_t, std::int64_t> Reach(const std::vector<Generator>& zone,
                                            const std::vector<Generator>& global) {
  const auto offset = [&](std::uint16_t fine, std::uint16_t coarse) {
    const auto value = [&](std::uint16_t kind) -> std::int64_t {
      return Find(zone, kind).value_or(Find(global, kind).value_or(0));
    };
    return value(fine) + 32768 * value(coarse);
  };
  const std::int64_t before = std::min({std::int64_t{0}, offset(kStartOffset, kStartCoarse),
                                        offset(kLoopStartOffset, kLoopStartCoarse)});
  const std::int64_t after = std::max(
      {std::int64_t{0}, offset(kEndOffset, kEndCoarse), offset(kLoopEndOffset, kLoopEndCoarse)});
  return {before, after};
}

// The presets FluidSynth would play for those asked for, in this soundfont, with the strikes
// of all that fall on each: a missing drum kit falls back on the standard kit, a missing
// melodic preset on bank 0's program, then on the piano.
std::map<Preset, Strikes> Resolved(const std::set<Preset>& present,
                                   std::span<const PresetUse> wanted) {
  std::map<Preset, Strikes> kept;
  for (const PresetUse& use : wanted) {
    const auto keep = [&](Preset preset) {
      if (!present.contains(preset)) return false;
      kept[preset] |= use.strikes;
      return true;
    };
    if (keep(use.preset)) continue;
    if (use.preset.bank == kDrumBank) {
      keep({kDrumBank, 0});
    } else if (!keep({0, use.preset.program})) {
      keep({0, 0});
    }
  }
  return kept;
}

// The keys or velocities a zone's range generator lets through: its low byte to its high one,
// all of them without it.
std::bitset<128> Allowed(const std::vector<Generator>& zone, std::uint16_t kind) {
  const auto range = Find(zone, kind);
  std::bitset<128> allowed;
  if (!range) return allowed.set();
  const auto amount = static_cast<std::uint16_t>(*range);
  for (unsigned value = amount & 0xFFu; value <= (amount >> 8u) && value < 128; ++value) {
    allowed.set(value);
  }
  return allowed;
}

// The strikes that fall inside a zone's ranges; none where a note would need both a key and
// a velocity the zone leaves out.
Strikes Within(const Strikes& strikes, const std::vector<Generator>& zone) {
  Strikes inside{strikes.keys & Allowed(zone, kKeyRange),
                 strikes.velocities & Allowed(zone, kVelocityRange)};
  if (inside.keys.none() || inside.velocities.none()) return {};
  return inside;
}

using Span = std::pair<std::int64_t, std::int64_t>;  // points read before a sample and after it

Span Widest(Span a, Span b) { return {std::min(a.first, b.first), std::max(a.second, b.second)}; }

// What a kept instrument is played with: how far the preset zones that use it move the reading
// of its samples, and the strikes that reach it through them.
struct InstrumentUse {
  Span reach{0, 0};
  Strikes strikes;
};

// The preset data's nine sub-chunks, by name.
struct PresetChunks {
  SubChunk phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
  explicit PresetChunks(const std::vector<SubChunk>& c)
      : phdr(c[0]),
        pbag(c[1]),
        pmod(c[2]),
        pgen(c[3]),
        inst(c[4]),
        ibag(c[5]),
        imod(c[6]),
        igen(c[7]),
        shdr(c[8]) {}
};

// The first bag of header `i` of a header chunk, its field at `at`.
std::size_t FirstBag(const SubChunk& headers, std::size_t size, std::size_t i, std::size_t at) {
  return LittleEndian(Record(headers, size, i), at, 2);
}

// Header records with their zones, some kept: new header, bag, modulator and generator
// records, with the bags' indices counted afresh, and the terminal records at the end.
struct ZoneWriter {
  Bytes headers, bags, modulators, generators;
  std::uint32_t bagCount = 0, generatorCount = 0, modulatorCount = 0;

  // Header record `header` whose bag index lies at `bagField`, with those of its zones
  // [first, last) of `bagChunk` over the modulator and generator chunks that are among `kept`.
  // `rewrite` may change a generator's amount as it is copied (a reference to an instrument or
  // a sample, numbered afresh).
  template <typename Rewrite>
  bool Put(std::span<const std::uint8_t> header, std::size_t bagField, const SubChunk& bagChunk,
           const SubChunk& modChunk, const SubChunk& genChunk, std::size_t first, std::size_t last,
           const std::set<std::size_t>& kept, Rewrite&& rewrite) {
    headers.insert(headers.end(), header.begin(), header.begin() + static_cast<long>(bagField));
    AppendLittleEndian(headers, bagCount, 2);
    headers.insert(headers.end(), header.begin() + static_cast<long>(bagField) + 2, header.end());
    for (std::size_t bag = first; bag < last; ++bag) {
      if (bag + 1 >= Count(bagChunk, kBag)) return false;
      if (!kept.contains(bag)) continue;
      AppendLittleEndian(bags, generatorCount, 2);
      AppendLittleEndian(bags, modulatorCount, 2);
      ++bagCount;
      const std::size_t genFirst = LittleEndian(Record(bagChunk, kBag, bag), 0, 2);
      const std::size_t genLast = LittleEndian(Record(bagChunk, kBag, bag + 1), 0, 2);
      const std::size_t modFirst = LittleEndian(Record(bagChunk, kBag, bag), 2, 2);
      const std::size_t modLast = LittleEndian(Record(bagChunk, kBag, bag + 1), 2, 2);
      if (genFirst > genLast || modFirst > modLast || genLast > Count(genChunk, kGenerator) ||
          modLast > Count(modChunk, kModulator)) {
        return false;
      }
      for (std::size_t g = genFirst; g < genLast; ++g) {
        const auto record = Record(genChunk, kGenerator, g);
        const auto kind = static_cast<std::uint16_t>(LittleEndian(record, 0, 2));
        AppendLittleEndian(generators, kind, 2);
        AppendLittleEndian(
            generators, rewrite(kind, static_cast<std::uint16_t>(LittleEndian(record, 2, 2))), 2);
      }
      modulators.insert(modulators.end(),
                        modChunk.body.begin() + static_cast<long>(modFirst * kModulator),
                        modChunk.body.begin() + static_cast<long>(modLast * kModulator));
      generatorCount += static_cast<std::uint32_t>(genLast - genFirst);
      modulatorCount += static_cast<std::uint32_t>(modLast - modFirst);
    }
    return true;
  }

  // The list's end: its terminal header, and the last zone's end.
  void End(std::span<const std::uint8_t> terminal, std::size_t bagField) {
    headers.insert(headers.end(), terminal.begin(), terminal.begin() + static_cast<long>(bagField));
    AppendLittleEndian(headers, bagCount, 2);
    headers.insert(headers.end(), terminal.begin() + static_cast<long>(bagField) + 2,
                   terminal.end());
    AppendLittleEndian(bags, generatorCount, 2);
    AppendLittleEndian(bags, modulatorCount, 2);
    generators.resize(generators.size() + kGenerator, 0);
    modulators.resize(modulators.size() + kModulator, 0);
  }
};

// --- The preset pass: the presets the tunes play, and the instruments they use with how far
// their zones move the reading of the samples.

struct KeptPresets {
  ZoneWriter zones;
  std::map<std::size_t, InstrumentUse> instruments;  // by their index in the file
};

// Of a header's zones [first, last) over a bag and a generator chunk, the one FluidSynth takes
// for its global zone: the first, when it names no instrument or sample (`reference`). Later
// zones without one FluidSynth discards.
std::optional<std::vector<Generator>> GlobalZone(const SubChunk& bags, const SubChunk& generators,
                                                 std::size_t first, std::size_t last,
                                                 std::uint16_t reference) {
  if (first >= last || first + 1 >= Count(bags, kBag)) return std::nullopt;
  auto zone = ZoneGenerators(bags, generators, first);
  if (Find(zone, reference)) return std::nullopt;
  return zone;
}

std::optional<KeptPresets> KeepPresets(const PresetChunks& c, std::span<const PresetUse> wanted) {
  const std::size_t presets = Count(c.phdr, kPresetHeader) - 1;  // the last one ends the list
  const auto presetOf = [&](std::size_t i) {
    const auto record = Record(c.phdr, kPresetHeader, i);
    return Preset{static_cast<std::uint16_t>(LittleEndian(record, 22, 2)),
                  static_cast<std::uint8_t>(LittleEndian(record, 20, 2))};
  };
  std::set<Preset> present;
  for (std::size_t i = 0; i < presets; ++i) present.insert(presetOf(i));
  const std::map<Preset, Strikes> kept = Resolved(present, wanted);

  // First the instruments the strikes reach through the kept presets' zones, so each gets its
  // new number in the file's order.
  KeptPresets result;
  std::set<std::size_t> keptZones;  // of the presets, by their bag's index: global or reached
  for (std::size_t i = 0; i < presets; ++i) {
    const auto strikes = kept.find(presetOf(i));
    if (strikes == kept.end()) continue;
    const std::size_t first = FirstBag(c.phdr, kPresetHeader, i, 24);
    const std::size_t last = FirstBag(c.phdr, kPresetHeader, i + 1, 24);
    const auto globalZone = GlobalZone(c.pbag, c.pgen, first, last, kInstrument);
    if (globalZone) keptZones.insert(first);
    const auto global = globalZone.value_or(std::vector<Generator>{});
    for (std::size_t bag = first; bag < last; ++bag) {
      if (bag + 1 >= Count(c.pbag, kBag)) return std::nullopt;
      const auto zone = ZoneGenerators(c.pbag, c.pgen, bag);
      const auto instrument = Find(zone, kInstrument);
      if (!instrument) continue;
      const Strikes reaching = Within(strikes->second, zone);
      if (reaching.keys.none()) continue;
      keptZones.insert(bag);
      // Offsets at the preset's level add to the instrument's.
      InstrumentUse& use = result.instruments[static_cast<std::uint16_t>(*instrument)];
      use.reach = Widest(use.reach, Reach(zone, global));
      use.strikes |= reaching;
    }
  }
  if (result.instruments.empty()) return std::nullopt;
  std::map<std::uint16_t, std::uint16_t> renumbered;
  for (const auto& [index, use] : result.instruments) {
    renumbered.emplace(static_cast<std::uint16_t>(index),
                       static_cast<std::uint16_t>(renumbered.size()));
  }
  const auto rewrite = [&](std::uint16_t kind, std::uint16_t amount) {
    return kind == kInstrument ? renumbered.at(amount) : amount;
  };
  for (std::size_t i = 0; i < presets; ++i) {
    if (!kept.contains(presetOf(i))) continue;
    if (!result.zones.Put(Record(c.phdr, kPresetHeader, i), 24, c.pbag, c.pmod, c.pgen,
                          FirstBag(c.phdr, kPresetHeader, i, 24),
                          FirstBag(c.phdr, kPresetHeader, i + 1, 24), keptZones, rewrite)) {
      return std::nullopt;
    }
  }
  result.zones.End(Record(c.phdr, kPresetHeader, presets), 24);
  return result;
}

// --- The sample pass: the kept instruments' zones and the samples they play, with only the
// sample points those read, packed one after another.

// A stretch of the file's sample points copied whole into the new ones, in points.
struct Stretch {
  std::int64_t from, to;  // in the file's points
  std::int64_t at;        // where it begins among the new points
};
// Zero points after each stretch, as a soundfont keeps after each sample: whatever reads a
// little past a stretch finds silence, as it found untouched memory in the whole file.
constexpr std::int64_t kGapPoints = 2 * kGuardPoints;

struct KeptSamples {
  ZoneWriter zones;
  Bytes sampleHeaders;
  std::vector<Stretch> stretches;
  std::int64_t points = 0;  // the new sample points in all
};

std::optional<KeptSamples> KeepSamples(const PresetChunks& c,
                                       const std::map<std::size_t, InstrumentUse>& instruments,
                                       std::int64_t filePoints) {
  const std::size_t samples = Count(c.shdr, kSampleHeader) - 1;  // the last one ends the list
  std::map<std::size_t, Span> reaches;  // each sample played, by its index in the file
  const auto needSample = [&](std::size_t sample, Span reach, auto&& self) -> void {
    if (sample >= samples) return;
    auto [entry, added] = reaches.try_emplace(sample, reach);
    if (!added) {
      if (Widest(entry->second, reach) == entry->second) return;
      entry->second = Widest(entry->second, reach);
    }
    const auto header = Record(c.shdr, kSampleHeader, sample);
    if ((LittleEndian(header, 44, 2) & kStereoSample) != 0)
      self(LittleEndian(header, 42, 2), reach, self);
  };
  std::set<std::size_t> keptZones;  // of the instruments, by their bag's index: global or reached
  for (const auto& [instrument, use] : instruments) {
    if (instrument + 1 >= Count(c.inst, kInstrumentHeader)) return std::nullopt;
    const std::size_t first = FirstBag(c.inst, kInstrumentHeader, instrument, 20);
    const std::size_t last = FirstBag(c.inst, kInstrumentHeader, instrument + 1, 20);
    const auto globalZone = GlobalZone(c.ibag, c.igen, first, last, kSampleId);
    if (globalZone) keptZones.insert(first);
    const auto global = globalZone.value_or(std::vector<Generator>{});
    for (std::size_t bag = first; bag < last; ++bag) {
      if (bag + 1 >= Count(c.ibag, kBag)) return std::nullopt;
      const auto zone = ZoneGenerators(c.ibag, c.igen, bag);
      const auto sample = Find(zone, kSampleId);
      if (!sample || Within(use.strikes, zone).keys.none()) continue;
      keptZones.insert(bag);
      const auto [before, after] = Reach(zone, global);
      // Sample indices are unsigned; the generator's amount holds them as 16 bits.
      needSample(static_cast<std::uint16_t>(*sample),
                 {before + use.reach.first, after + use.reach.second}, needSample);
    }
  }

  // The points each sample reads, stretches that overlap or touch joined into one.
  KeptSamples result;
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  for (const auto& [sample, reach] : reaches) {
    const auto header = Record(c.shdr, kSampleHeader, sample);
    const std::int64_t from = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(LittleEndian(header, 20, 4)) + reach.first - kGuardPoints, 0,
        filePoints);
    const std::int64_t to = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(LittleEndian(header, 24, 4)) + reach.second + kGuardPoints, from,
        filePoints);
    ranges.emplace_back(from, to);
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> sorted = ranges;
  std::ranges::sort(sorted);
  for (const auto& [from, to] : sorted) {
    if (!result.stretches.empty() && from <= result.stretches.back().to) {
      result.stretches.back().to = std::max(result.stretches.back().to, to);
      continue;
    }
    const std::int64_t at = result.stretches.empty()
                                ? 0
                                : result.stretches.back().at +
                                      (result.stretches.back().to - result.stretches.back().from) +
                                      kGapPoints;
    result.stretches.push_back({from, to, at});
  }
  if (!result.stretches.empty()) {
    const Stretch& last = result.stretches.back();
    result.points = last.at + (last.to - last.from) + kGapPoints;
  }

  // The sample headers, numbered afresh, their points moved to where their stretch now lies.
  std::map<std::uint16_t, std::uint16_t> renumbered;
  for (const auto& [sample, reach] : reaches) {
    renumbered.emplace(static_cast<std::uint16_t>(sample),
                       static_cast<std::uint16_t>(renumbered.size()));
  }
  std::size_t rangeIndex = 0;
  for (const auto& [sample, reach] : reaches) {
    const auto header = Record(c.shdr, kSampleHeader, sample);
    const std::int64_t from = ranges[rangeIndex++].first;
    const auto stretch = std::ranges::find_if(
        result.stretches, [&](const Stretch& s) { return s.from <= from && from <= s.to; });
    const std::int64_t shift = stretch->at - stretch->from;
    result.sampleHeaders.insert(result.sampleHeaders.end(), header.begin(), header.begin() + 20);
    for (const std::size_t field : {20u, 24u, 28u, 32u}) {
      const std::int64_t moved = static_cast<std::int64_t>(LittleEndian(header, field, 4)) + shift;
      AppendLittleEndian(result.sampleHeaders,
                         static_cast<std::uint32_t>(std::max<std::int64_t>(moved, 0)), 4);
    }
    result.sampleHeaders.insert(result.sampleHeaders.end(), header.begin() + 36,
                                header.begin() + 42);
    const auto partner = renumbered.find(static_cast<std::uint16_t>(LittleEndian(header, 42, 2)));
    AppendLittleEndian(result.sampleHeaders, partner != renumbered.end() ? partner->second : 0, 2);
    result.sampleHeaders.insert(result.sampleHeaders.end(), header.begin() + 44, header.end());
  }
  const auto terminal = Record(c.shdr, kSampleHeader, samples);
  result.sampleHeaders.insert(result.sampleHeaders.end(), terminal.begin(), terminal.end());

  const auto rewrite = [&](std::uint16_t kind, std::uint16_t amount) -> std::uint16_t {
    if (kind != kSampleId) return amount;
    const auto found = renumbered.find(amount);
    return found != renumbered.end() ? found->second : amount;
  };
  for (const auto& [instrument, use] : instruments) {
    if (!result.zones.Put(Record(c.inst, kInstrumentHeader, instrument), 20, c.ibag, c.imod, c.igen,
                          FirstBag(c.inst, kInstrumentHeader, instrument, 20),
                          FirstBag(c.inst, kInstrumentHeader, instrument + 1, 20), keptZones,
                          rewrite)) {
      return std::nullopt;
    }
  }
  result.zones.End(Record(c.inst, kInstrumentHeader, Count(c.inst, kInstrumentHeader) - 1), 20);
  return result;
}

// --- The writer: the file FluidSynth reads, in pieces from memory, from the soundfont's
// sample points, or zeros.

struct Piece {
  std::uint64_t size;
  Bytes bytes;                 // from memory when not empty
  std::uint64_t fileFrom = 0;  // else from the file here, unless it is zeros
  bool zeros = false;
};

struct Subset {
  std::string path;
  std::vector<Piece> pieces;
  std::uint64_t Size() const {
    std::uint64_t size = 0;
    for (const Piece& piece : pieces) size += piece.size;
    return size;
  }
};

Bytes Chunk(std::string_view tag, std::span<const std::uint8_t> body) {
  Bytes chunk(tag.begin(), tag.end());
  AppendLittleEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

std::shared_ptr<Subset> WriteSubset(const std::string& path, const Layout& layout,
                                    const KeptPresets& presets, const KeptSamples& samples) {
  Bytes presetData = {'p', 'd', 't', 'a'};
  const auto put = [&](std::string_view tag, std::span<const std::uint8_t> body) {
    const Bytes chunk = Chunk(tag, body);
    presetData.insert(presetData.end(), chunk.begin(), chunk.end());
  };
  put("phdr", presets.zones.headers);
  put("pbag", presets.zones.bags);
  put("pmod", presets.zones.modulators);
  put("pgen", presets.zones.generators);
  put("inst", samples.zones.headers);
  put("ibag", samples.zones.bags);
  put("imod", samples.zones.modulators);
  put("igen", samples.zones.generators);
  put("shdr", samples.sampleHeaders);
  const auto pointBytes = static_cast<std::uint64_t>(2 * samples.points);
  const std::uint64_t sampleListSize = 4 + 8 + pointBytes;
  const std::uint64_t riffSize =
      4 + layout.info.size() + 8 + sampleListSize + 8 + presetData.size();

  auto subset = std::make_shared<Subset>();
  subset->path = path;
  Bytes head = {'R', 'I', 'F', 'F'};
  AppendLittleEndian(head, static_cast<std::uint32_t>(riffSize), 4);
  head.insert(head.end(), {'s', 'f', 'b', 'k'});
  head.insert(head.end(), layout.info.begin(), layout.info.end());
  head.insert(head.end(), {'L', 'I', 'S', 'T'});
  AppendLittleEndian(head, static_cast<std::uint32_t>(sampleListSize), 4);
  head.insert(head.end(), {'s', 'd', 't', 'a', 's', 'm', 'p', 'l'});
  AppendLittleEndian(head, static_cast<std::uint32_t>(pointBytes), 4);
  subset->pieces.push_back({head.size(), std::move(head)});
  for (const Stretch& stretch : samples.stretches) {
    subset->pieces.push_back({static_cast<std::uint64_t>(2 * (stretch.to - stretch.from)),
                              {},
                              layout.samplesStart + static_cast<std::uint64_t>(2 * stretch.from)});
    subset->pieces.push_back({2 * kGapPoints, {}, 0, true});
  }
  Bytes list = {'L', 'I', 'S', 'T'};
  AppendLittleEndian(list, static_cast<std::uint32_t>(presetData.size()), 4);
  list.insert(list.end(), presetData.begin(), presetData.end());
  subset->pieces.push_back({list.size(), std::move(list)});
  return subset;
}

// The three passes over the file's preset data; nothing when it cannot be read in parts (a
// soundfont with 24-bit points is read whole).
std::shared_ptr<Subset> MakeSubset(const std::string& path, const Layout& layout,
                                   std::span<const PresetUse> wanted) {
  if (layout.has24BitPoints) return nullptr;
  const auto chunks = SubChunks(layout.presetData);
  if (!chunks) return nullptr;
  const PresetChunks c(*chunks);
  const auto filePoints = static_cast<std::int64_t>(layout.samplesEnd - layout.samplesStart) / 2;
  const auto subsetFor = [&](std::span<const PresetUse> uses) -> std::shared_ptr<Subset> {
    const auto presets = KeepPresets(c, uses);
    if (!presets) return nullptr;
    const auto samples = KeepSamples(c, presets->instruments, filePoints);
    if (!samples || samples->stretches.empty()) return nullptr;
    return WriteSubset(path, layout, *presets, *samples);
  };
  if (auto subset = subsetFor(wanted)) return subset;
  // No note reaches a sample (a tune without notes, say): the presets whole, as every note
  // would play them.
  std::vector<PresetUse> whole(wanted.begin(), wanted.end());
  for (PresetUse& use : whole) {
    use.strikes = {std::bitset<128>().set(), std::bitset<128>().set()};
  }
  return subsetFor(whole);
}

struct OpenSubset {
  std::shared_ptr<const Subset> subset;
  int fd = -1;
  std::uint64_t position = 0;
};

std::mutex& RegistryLock() {
  static auto* const lock = new std::mutex;
  return *lock;
}
std::map<std::string, std::shared_ptr<const Subset>>& Registry() {
  static auto* const registry = new std::map<std::string, std::shared_ptr<const Subset>>;
  return *registry;
}

void* OpenVirtual(const char* name) {
  std::shared_ptr<const Subset> subset;
  {
    const std::lock_guard lock(RegistryLock());
    const auto found = Registry().find(name);
    if (found == Registry().end()) return nullptr;
    subset = found->second;
  }
  const int fd = ::open(subset->path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return new OpenSubset{std::move(subset), fd, 0};
}

int ReadVirtual(void* buffer, fluid_long_long_t count, void* handle) {
  auto& open = *static_cast<OpenSubset*>(handle);
  const std::uint64_t start = open.position;
  const std::uint64_t end = start + static_cast<std::uint64_t>(count);
  if (count < 0 || end > open.subset->Size()) return FLUID_FAILED;
  auto* into = static_cast<std::uint8_t*>(buffer);
  std::uint64_t pieceFrom = 0;
  for (const Piece& piece : open.subset->pieces) {
    const std::uint64_t from = std::max(start, pieceFrom);
    const std::uint64_t to = std::min(end, pieceFrom + piece.size);
    if (from < to) {
      std::uint8_t* at = into + (from - start);
      const std::uint64_t within = from - pieceFrom;
      if (!piece.bytes.empty()) {
        std::memcpy(at, piece.bytes.data() + within, to - from);
      } else if (piece.zeros) {
        std::memset(at, 0, to - from);
      } else if (!ReadAt(open.fd, at, to - from, piece.fileFrom + within)) {
        return FLUID_FAILED;
      }
    }
    pieceFrom += piece.size;
  }
  open.position = end;
  return FLUID_OK;
}

int SeekVirtual(void* handle, fluid_long_long_t offset, int origin) {
  auto& open = *static_cast<OpenSubset*>(handle);
  const auto size = static_cast<fluid_long_long_t>(open.subset->Size());
  fluid_long_long_t position = offset;
  if (origin == SEEK_CUR) position += static_cast<fluid_long_long_t>(open.position);
  if (origin == SEEK_END) position += size;
  if (position < 0 || position > size) return FLUID_FAILED;
  open.position = static_cast<std::uint64_t>(position);
  return FLUID_OK;
}

fluid_long_long_t TellVirtual(void* handle) {
  return static_cast<fluid_long_long_t>(static_cast<OpenSubset*>(handle)->position);
}

int CloseVirtual(void* handle) {
  auto* open = static_cast<OpenSubset*>(handle);
  ::close(open->fd);
  delete open;
  return FLUID_OK;
}

}  // namespace

void AddSubsetLoader(fluid_settings_t* settings, fluid_synth_t* synth) {
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
  if (loader == nullptr) return;
  fluid_sfloader_set_callbacks(loader, OpenVirtual, ReadVirtual, SeekVirtual, TellVirtual,
                               CloseVirtual);
  fluid_synth_add_sfloader(synth, loader);
}

int LoadSoundFontSubset(fluid_synth_t* synth, const std::string& path,
                        std::span<const PresetUse> presets) {
  std::shared_ptr<Subset> subset;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    auto layout = ReadLayout(fd);
    ::close(fd);
    if (layout) subset = MakeSubset(path, *layout, presets);
  }
  if (!subset) {
    StartDlsLibrary();
    return fluid_synth_sfload(synth, path.c_str(), 1);
  }
  // A name no file has, so only the subset's loader opens it; new at each load, so
  // FluidSynth's cache of sample points never hands out another subset's.
  static int loads = 0;
  const std::string name = "zelkomi-subset:" + std::to_string(++loads) + ":" + path;
  {
    const std::lock_guard lock(RegistryLock());
    Registry().emplace(name, subset);
  }
  const int id = fluid_synth_sfload(synth, name.c_str(), 1);
  const std::lock_guard lock(RegistryLock());
  Registry().erase(name);
  return id;
}

}  // namespace zelkomi::platform::sound
