#include "platform/sound/SoundFontSubset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
  std::uint64_t presetDataStart = 0;  // the preset data's LIST, its header included
  std::uint64_t presetDataEnd = 0;
  Bytes presetData;  // that LIST's body after its type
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
        sub += 8 + subSize + (subSize % 2);
      }
    } else if (IsTag(header, 0, "LIST") && IsTag(header, 8, "pdta")) {
      layout.presetDataStart = at;
      layout.presetDataEnd = at + 8 + size;
      layout.presetData.resize(size - 4);
      if (!ReadAt(fd, layout.presetData.data(), layout.presetData.size(), at + 12)) {
        return std::nullopt;
      }
    }
    at = end;
  }
  if (!samplesFound || layout.presetData.empty()) return std::nullopt;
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

// A soundfont file with only some presets and their sample points, as FluidSynth reads it.
struct Subset {
  std::string path;
  Layout layout;
  Bytes head;            // "RIFF", its new size and the rest up to the preset data, changed
  Bytes presetDataList;  // the new preset data's LIST
  std::vector<std::pair<std::uint64_t, std::uint64_t>> neededSamples;  // file offsets, sorted
  std::uint64_t Size() const {
    return layout.fileSize - (layout.presetDataEnd - layout.presetDataStart) +
           presetDataList.size();
  }
};

// The presets FluidSynth would play for those asked for, in this soundfont: a missing drum kit
// falls back on the standard kit, a missing melodic preset on bank 0's program, then on the
// piano.
std::set<Preset> Resolved(const std::set<Preset>& present, std::span<const Preset> wanted) {
  std::set<Preset> kept;
  const auto keep = [&](Preset preset) {
    if (!present.contains(preset)) return false;
    kept.insert(preset);
    return true;
  };
  for (const Preset preset : wanted) {
    if (keep(preset)) continue;
    if (preset.bank == kDrumBank) {
      keep({kDrumBank, 0});
    } else if (!keep({0, preset.program})) {
      keep({0, 0});
    }
  }
  return kept;
}

std::shared_ptr<Subset> MakeSubset(const std::string& path, Layout layout,
                                   std::span<const Preset> wanted) {
  const auto chunks = SubChunks(layout.presetData);
  if (!chunks) return nullptr;
  const SubChunk& phdr = (*chunks)[0];
  const SubChunk& pbag = (*chunks)[1];
  const SubChunk& pmod = (*chunks)[2];
  const SubChunk& pgen = (*chunks)[3];
  const SubChunk& inst = (*chunks)[4];
  const SubChunk& ibag = (*chunks)[5];
  const SubChunk& igen = (*chunks)[7];
  const SubChunk& shdr = (*chunks)[8];
  const std::size_t presets = Count(phdr, kPresetHeader) - 1;  // the last one ends the list
  const auto presetOf = [&](std::size_t i) {
    const auto record = Record(phdr, kPresetHeader, i);
    return Preset{static_cast<std::uint16_t>(LittleEndian(record, 22, 2)),
                  static_cast<std::uint8_t>(LittleEndian(record, 20, 2))};
  };
  const auto firstBag = [&](const SubChunk& headers, std::size_t size, std::size_t i,
                            std::size_t at) { return LittleEndian(Record(headers, size, i), at, 2); };
  std::set<Preset> present;
  for (std::size_t i = 0; i < presets; ++i) present.insert(presetOf(i));
  const std::set<Preset> kept = Resolved(present, wanted);

  auto subset = std::make_shared<Subset>();
  subset->path = path;
  Bytes newPhdr, newPbag, newPmod, newPgen;
  std::set<std::size_t> instruments;
  std::vector<std::pair<std::int64_t, std::int64_t>> presetReach;
  std::map<std::size_t, std::pair<std::int64_t, std::int64_t>> instrumentReach;
  std::uint32_t bags = 0, generators = 0, modulators = 0;
  for (std::size_t i = 0; i < presets; ++i) {
    if (!kept.contains(presetOf(i))) continue;
    const auto header = Record(phdr, kPresetHeader, i);
    newPhdr.insert(newPhdr.end(), header.begin(), header.begin() + 24);
    AppendLittleEndian(newPhdr, bags, 2);
    newPhdr.insert(newPhdr.end(), header.begin() + 26, header.end());
    const std::size_t bagEnd = firstBag(phdr, kPresetHeader, i + 1, 24);
    std::vector<Generator> global;
    for (std::size_t bag = firstBag(phdr, kPresetHeader, i, 24); bag < bagEnd; ++bag) {
      if (bag + 1 >= Count(pbag, kBag)) return nullptr;
      AppendLittleEndian(newPbag, generators, 2);
      AppendLittleEndian(newPbag, modulators, 2);
      ++bags;
      const std::size_t genFirst = LittleEndian(Record(pbag, kBag, bag), 0, 2);
      const std::size_t genLast = LittleEndian(Record(pbag, kBag, bag + 1), 0, 2);
      const std::size_t modFirst = LittleEndian(Record(pbag, kBag, bag), 2, 2);
      const std::size_t modLast = LittleEndian(Record(pbag, kBag, bag + 1), 2, 2);
      if (genLast > Count(pgen, kGenerator) || modLast > Count(pmod, kModulator)) return nullptr;
      newPgen.insert(newPgen.end(), pgen.body.begin() + genFirst * kGenerator,
                     pgen.body.begin() + genLast * kGenerator);
      newPmod.insert(newPmod.end(), pmod.body.begin() + modFirst * kModulator,
                     pmod.body.begin() + modLast * kModulator);
      generators += static_cast<std::uint32_t>(genLast - genFirst);
      modulators += static_cast<std::uint32_t>(modLast - modFirst);
      const auto zone = ZoneGenerators(pbag, pgen, bag);
      const auto instrument = Find(zone, kInstrument);
      if (!instrument) {
        global = zone;
        continue;
      }
      const auto index = static_cast<std::uint16_t>(*instrument);
      instruments.insert(index);
      // Offsets at the preset's level add to the instrument's.
      const auto [before, after] = Reach(zone, global);
      auto& reach = instrumentReach[index];
      reach = {std::min(reach.first, before), std::max(reach.second, after)};
    }
  }
  if (bags == 0) return nullptr;
  // The terminal records: the list's end, and the last zone's end.
  const auto terminal = Record(phdr, kPresetHeader, presets);
  newPhdr.insert(newPhdr.end(), terminal.begin(), terminal.begin() + 24);
  AppendLittleEndian(newPhdr, bags, 2);
  newPhdr.insert(newPhdr.end(), terminal.begin() + 26, terminal.end());
  AppendLittleEndian(newPbag, generators, 2);
  AppendLittleEndian(newPbag, modulators, 2);
  newPgen.resize(newPgen.size() + kGenerator, 0);
  newPmod.resize(newPmod.size() + kModulator, 0);

  // The sample points the kept instruments read.
  const std::size_t samples = Count(shdr, kSampleHeader);
  std::set<std::size_t> sampleSeen;
  const auto needSample = [&](std::size_t sample, std::int64_t before, std::int64_t after,
                              auto&& self) -> void {
    if (sample >= samples || !sampleSeen.insert(sample).second) return;
    const auto header = Record(shdr, kSampleHeader, sample);
    const std::int64_t start = LittleEndian(header, 20, 4);
    const std::int64_t end = LittleEndian(header, 24, 4);
    const std::int64_t points =
        static_cast<std::int64_t>(layout.samplesEnd - layout.samplesStart) / 2;
    const std::int64_t from = std::clamp(start + before - kGuardPoints, std::int64_t{0}, points);
    const std::int64_t to = std::clamp(end + after + kGuardPoints, from, points);
    subset->neededSamples.emplace_back(layout.samplesStart + 2 * from,
                                       layout.samplesStart + 2 * to);
    if ((LittleEndian(header, 44, 2) & kStereoSample) != 0) {
      self(LittleEndian(header, 42, 2), before, after, self);
    }
  };
  for (const std::size_t instrument : instruments) {
    if (instrument + 1 >= Count(inst, kInstrumentHeader)) return nullptr;
    const auto [presetBefore, presetAfter] = instrumentReach[instrument];
    const std::size_t bagEnd = firstBag(inst, kInstrumentHeader, instrument + 1, 20);
    std::vector<Generator> global;
    for (std::size_t bag = firstBag(inst, kInstrumentHeader, instrument, 20); bag < bagEnd; ++bag) {
      if (bag + 1 >= Count(ibag, kBag)) return nullptr;
      const auto zone = ZoneGenerators(ibag, igen, bag);
      const auto sample = Find(zone, kSampleId);
      if (!sample) {
        global = zone;
        continue;
      }
      const auto [before, after] = Reach(zone, global);
      // Sample indices are unsigned; the generator's amount holds them as 16 bits.
      needSample(static_cast<std::uint16_t>(*sample), before + presetBefore, after + presetAfter,
                 needSample);
    }
  }
  std::ranges::sort(subset->neededSamples);

  // The preset data's LIST with the new preset chunks and the instruments', samples' as they
  // are.
  Bytes body = {'p', 'd', 't', 'a'};
  const auto putChunk = [&](std::string_view tag, std::span<const std::uint8_t> chunk) {
    body.insert(body.end(), tag.begin(), tag.end());
    AppendLittleEndian(body, static_cast<std::uint32_t>(chunk.size()), 4);
    body.insert(body.end(), chunk.begin(), chunk.end());
  };
  putChunk("phdr", newPhdr);
  putChunk("pbag", newPbag);
  putChunk("pmod", newPmod);
  putChunk("pgen", newPgen);
  for (std::size_t i = 4; i < chunks->size(); ++i) putChunk((*chunks)[i].tag, (*chunks)[i].body);
  subset->presetDataList = {'L', 'I', 'S', 'T'};
  AppendLittleEndian(subset->presetDataList, static_cast<std::uint32_t>(body.size()), 4);
  subset->presetDataList.insert(subset->presetDataList.end(), body.begin(), body.end());
  subset->layout = std::move(layout);
  subset->layout.presetData = {};
  // The header's size covers the new preset data.
  subset->head = {'R', 'I', 'F', 'F'};
  AppendLittleEndian(subset->head, static_cast<std::uint32_t>(subset->Size() - 8), 4);
  return subset;
}

// --- The file FluidSynth reads, pieced together: the new header, the file up to its preset
// data (the sample points it needs, and only those), the new preset data, the rest of the file.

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

// Copies file bytes [from, to) into `into`, of the sample points only those needed: the pages
// of the rest stay untouched, so the memory FluidSynth holds for them is never taken.
bool CopyFile(const OpenSubset& open, std::uint8_t* into, std::uint64_t from, std::uint64_t to) {
  const Layout& layout = open.subset->layout;
  const auto copy = [&](std::uint64_t start, std::uint64_t end) {
    return start >= end || ReadAt(open.fd, into + (start - from), end - start, start);
  };
  const std::uint64_t samplesFrom = std::clamp(layout.samplesStart, from, to);
  const std::uint64_t samplesTo = std::clamp(layout.samplesEnd, from, to);
  if (!copy(from, samplesFrom) || !copy(samplesTo, to)) return false;
  for (const auto& [start, end] : open.subset->neededSamples) {
    if (!copy(std::max(start, samplesFrom), std::min(end, samplesTo))) return false;
  }
  return true;
}

int ReadVirtual(void* buffer, fluid_long_long_t count, void* handle) {
  auto& open = *static_cast<OpenSubset*>(handle);
  const Subset& subset = *open.subset;
  const std::uint64_t start = open.position;
  const std::uint64_t end = start + static_cast<std::uint64_t>(count);
  if (count < 0 || end > subset.Size()) return FLUID_FAILED;
  auto* into = static_cast<std::uint8_t*>(buffer);
  const Layout& layout = subset.layout;
  const std::uint64_t listEnd = layout.presetDataStart + subset.presetDataList.size();
  // The pieces, in the order of the virtual file.
  struct Piece {
    std::uint64_t from, to;     // in the virtual file
    const std::uint8_t* bytes;  // from memory, or else from the file at `fileFrom`
    std::uint64_t fileFrom;
  };
  const Piece pieces[] = {
      {0, subset.head.size(), subset.head.data(), 0},
      {subset.head.size(), layout.presetDataStart, nullptr, subset.head.size()},
      {layout.presetDataStart, listEnd, subset.presetDataList.data(), 0},
      {listEnd, subset.Size(), nullptr, layout.presetDataEnd},
  };
  for (const Piece& piece : pieces) {
    const std::uint64_t from = std::max(start, piece.from);
    const std::uint64_t to = std::min(end, piece.to);
    if (from >= to) continue;
    if (piece.bytes != nullptr) {
      std::memcpy(into + (from - start), piece.bytes + (from - piece.from), to - from);
    } else if (!CopyFile(open, into + (from - start), piece.fileFrom + (from - piece.from),
                         piece.fileFrom + (to - piece.from))) {
      return FLUID_FAILED;
    }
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
                        std::span<const Preset> presets) {
  std::shared_ptr<Subset> subset;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    auto layout = ReadLayout(fd);
    ::close(fd);
    if (layout) subset = MakeSubset(path, std::move(*layout), presets);
  }
  if (!subset) return fluid_synth_sfload(synth, path.c_str(), 1);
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
