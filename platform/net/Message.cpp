/*
 * Turns messages into bytes for the wire and back, refusing whatever is not exactly one
 * well-formed message. Encode writes a type byte and then the fields through Writer; Decode reads
 * them in the same order through Reader, whose single failure flag is looked at once, at the end.
 * The packet functions wrap the same form, adding a sequence number after the type byte for the
 * messages that TravelsNumbered names. Each WriteFields overload and its case in ReadMessage must
 * therefore change together.
 */
#include "platform/net/Message.h"

#include <type_traits>

#include "game/Field.h"

namespace zelkomi::net {

namespace {

// A message's type byte is its place in Message, counted from 1: that order is part of the
// protocol, and a change of it a new kProtocolVersion.
template <typename T, std::size_t I = 0>
constexpr std::uint8_t TypeOf() {
  // Steps through the alternatives until T matches: the first gives 1, the third 3. A type that is
  // not in Message runs past the end and does not compile.
  if constexpr (std::is_same_v<T, std::variant_alternative_t<I, Message>>) {
    return static_cast<std::uint8_t>(I + 1);
  } else {
    return TypeOf<T, I + 1>();
  }
}

// Numbers go low byte first, whatever the machine's own order: 0x1234 becomes 34 12.
class Writer {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value & 0xff));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value & 0xffff));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  // The length goes ahead in a single byte, so kMaxTextBytes must stay within 255. Longer text is
  // shortened without notice to the sender.
  void Text(const std::string& text) {
    std::size_t size = text.size() < kMaxTextBytes ? text.size() : kMaxTextBytes;
    // Never cut a character in two: back up to the start of the one at the cut.
    while (size < text.size() && size > 0 && (static_cast<unsigned char>(text[size]) & 0xc0) == 0x80) {
      --size;
    }
    U8(static_cast<std::uint8_t>(size));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
  }
  // Leaves the writer emptied, so it comes last.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads fields off the bytes; the first field that is missing or out of range makes the
// reader fail, and every later read then fails too.
class Reader {
 public:
  // Keeps a view, not a copy: the bytes must outlive the reader.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8() {
    if (!ok_ || at_ >= bytes_.size()) return Fail<std::uint8_t>();
    return bytes_[at_++];
  }
  std::uint16_t U16() {
    // Two statements, since the order of two calls within one expression is not fixed and the
    // bytes could be swapped.
    const std::uint8_t low = U8();
    const std::uint8_t high = U8();
    return static_cast<std::uint16_t>(low | (high << 8));
  }
  std::uint32_t U32() {
    const std::uint32_t low = U16();
    const std::uint32_t high = U16();
    return low | (high << 16);
  }
  std::int16_t I16(int lowest, int highest) {
    // The cast brings negative numbers back: ff ff reads as -1.
    const auto value = static_cast<std::int16_t>(U16());
    if (value < lowest || value > highest) return Fail<std::int16_t>();
    return value;
  }
  // A value of first .. last, as an enumeration.
  template <typename E>
  E Enum(int first, int last) {
    // Checked as a plain number before the cast, so no value outside the range becomes an
    // enumeration.
    const int value = U8();
    if (value < first || value > last) return Fail<E>();
    return static_cast<E>(value);
  }
  bool Bool() {
    const std::uint8_t value = U8();
    // Only 0 and 1 pass, so a flag has just one form on the wire.
    if (value > 1) return Fail<bool>();
    return value == 1;
  }
  std::string Text() {
    // A failed read gives size 0, which would pass both size checks below; hence the test of ok_
    // as well. The subtraction there cannot wrap, as at_ never passes the end.
    const std::size_t size = U8();
    // The claimed size is checked against the bytes there before anything is made of it.
    if (!ok_ || size > kMaxTextBytes || size > bytes_.size() - at_) return Fail<std::string>();
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), size);
    at_ += size;
    if (!IsCleanUtf8(text)) return Fail<std::string>();
    return text;
  }
  // Every field read, in range, and nothing left over.
  bool Whole() const { return ok_ && at_ == bytes_.size(); }

 private:
  template <typename T>
  T Fail() {
    // Never set back to true. The zero value lets callers read on without a test after each field;
    // what they gather counts only if Whole agrees afterwards.
    ok_ = false;
    return T{};
  }

  // Stricter than UTF-8 alone: of the control characters below 0x20 only the newline passes, and
  // 0x7f is refused too.
  static bool IsCleanUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const auto lead = static_cast<unsigned char>(text[i]);
      std::size_t length = 0;
      std::uint32_t code = 0;
      if (lead < 0x80) {
        if (lead < 0x20 && lead != '\n') return false;
        if (lead == 0x7f) return false;
        ++i;
        continue;
      }
      // The lead byte's top bits give the length, its other bits the start of the code. For c3 a9
      // that is length 2 and code 3, and the loop makes it (3 << 6) | 0x29 = 0xe9. A continuation
      // byte in the lead's place is refused.
      if ((lead & 0xe0) == 0xc0) { length = 2; code = lead & 0x1f; }
      else if ((lead & 0xf0) == 0xe0) { length = 3; code = lead & 0x0f; }
      else if ((lead & 0xf8) == 0xf0) { length = 4; code = lead & 0x07; }
      else return false;
      if (text.size() - i < length) return false;
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) return false;
        code = (code << 6) | (next & 0x3f);
      }
      // Overlong forms, surrogates and values past Unicode are not UTF-8.
      constexpr std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
      // The least code is looked up by length: c0 80 decodes to 0, below the 0x80 that two bytes
      // must reach, and is refused.
      if (code < kLeast[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) {
        return false;
      }
      i += length;
    }
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The highest values the reader lets through. An enumeration that grows needs its limit raised
// here, or the reader refuses every message with the new value.
constexpr int kLastPlayer = 1;
constexpr int kLastFacing = 3;
constexpr int kLastPicture = 2;
// A timer declared after Blink would be refused.
constexpr int kLastTimer = static_cast<int>(game::Timer::Blink);
constexpr int kLastControlKind = 1;
// The type byte's top bit: a number follows it. Types stay below it.
constexpr std::uint8_t kNumberedBit = 0x80;
static_assert(std::variant_size_v<Message> < kNumberedBit);
// The overlay keeps a message up for at most this many seconds (0: until the next).
constexpr int kLongestMessageSeconds = 60;

// One byte for each coordinate, which is enough only while the field's columns and rows stay
// within 0 to 255.
void WriteCell(Writer& out, const game::Cell& cell) {
  out.U8(static_cast<std::uint8_t>(cell.x));
  out.U8(static_cast<std::uint8_t>(cell.y));
}

// A cell of the field.
game::Cell ReadCell(Reader& in) {
  game::Cell cell;
  cell.x = static_cast<std::int16_t>(in.Enum<int>(0, game::kLastColumn));
  cell.y = static_cast<std::int16_t>(in.Enum<int>(0, game::kLastRow));
  return cell;
}

// Messages without fields are a type byte alone. They still need an overload, because the visit in
// Encode must compile for every alternative.
void WriteFields(Writer&, const Welcome&) {}
void WriteFields(Writer&, const StartCommand&) {}
void WriteFields(Writer&, const Goodbye&) {}
void WriteFields(Writer&, const HideBlastBars&) {}
void WriteFields(Writer&, const PlayBlastSound&) {}
void WriteFields(Writer&, const MusicPlayFromStart&) {}
void WriteFields(Writer&, const MusicStop&) {}
void WriteFields(Writer& out, const Hello& m) { out.U16(m.version); }
void WriteFields(Writer& out, const Press& m) {
  out.U8(static_cast<std::uint8_t>(game::IndexOf(m.player)));
  out.U8(m.control);
  out.U8(static_cast<std::uint8_t>(m.facing));
  out.U8(static_cast<std::uint8_t>(m.kind));
}
void WriteFields(Writer& out, const Lift& m) {
  out.U8(static_cast<std::uint8_t>(game::IndexOf(m.player)));
  out.U8(m.control);
  out.U8(static_cast<std::uint8_t>(m.kind));
}
void WriteFields(Writer& out, const Refusal& m) {
  out.U8(static_cast<std::uint8_t>(m.reason));
  out.U16(m.hostVersion);
}
void WriteFields(Writer& out, const MovePicture& m) {
  out.U8(static_cast<std::uint8_t>(m.picture));
  WriteCell(out, m.cell);
}
void WriteFields(Writer& out, const SetFacing& m) {
  out.U8(static_cast<std::uint8_t>(game::IndexOf(m.player)));
  out.U8(static_cast<std::uint8_t>(m.facing));
}
void WriteFields(Writer& out, const SetPlayerVisible& m) {
  out.U8(static_cast<std::uint8_t>(game::IndexOf(m.player)));
  out.U8(m.visible ? 1 : 0);
}
void WriteFields(Writer& out, const ShowBlastBars& m) { WriteCell(out, m.charge); }
void WriteFields(Writer& out, const SetTitle& m) { out.Text(m.title); }
void WriteFields(Writer& out, const SetStartCaption& m) { out.Text(m.caption); }
void WriteFields(Writer& out, const SetSettingsEnabled& m) { out.U8(m.enabled ? 1 : 0); }
void WriteFields(Writer& out, const ShowMessage& m) {
  // Written unchecked, but the reader takes only 0 to kLongestMessageSeconds: with 61 the whole
  // message is refused at the other end.
  out.I16(m.seconds);
  out.Text(m.text);
}
void WriteFields(Writer& out, const ShowResultBox& m) {
  // Text before title, as ReadMessage takes them. Both are strings, so a swap on one side would
  // decode without complaint.
  out.Text(m.text);
  out.Text(m.title);
}
void WriteFields(Writer& out, const SetTimerEnabled& m) {
  out.U8(static_cast<std::uint8_t>(m.timer));
  out.U8(m.enabled ? 1 : 0);
}
void WriteFields(Writer& out, const GameSet& m) { out.U8(static_cast<std::uint8_t>(m.outcome)); }

game::Player ReadPlayer(Reader& in) {
  // Must agree with game::IndexOf, which the writers use. A failed read also gives White, but the
  // message is then dropped by the check of Whole.
  return in.Enum<int>(0, kLastPlayer) == 0 ? game::Player::White : game::Player::Black;
}

// Nothing comes back only for an unknown type. A message with missing or bad fields is still
// returned, filled with zero values, so callers must ask the reader for Whole before using it.
std::optional<Message> ReadMessage(std::uint8_t type, Reader& in) {
  switch (type) {
    case TypeOf<Hello>(): return Hello{in.U16()};
    case TypeOf<Press>(): {
      Press m;
      m.player = ReadPlayer(in);
      // Any value from 0 to 255 passes here; the player, facing and kind around it are held to
      // their ranges.
      m.control = in.U8();
      m.facing = in.Enum<game::Facing>(0, kLastFacing);
      m.kind = in.Enum<ControlKind>(0, kLastControlKind);
      return m;
    }
    case TypeOf<Lift>(): {
      Lift m;
      m.player = ReadPlayer(in);
      m.control = in.U8();
      m.kind = in.Enum<ControlKind>(0, kLastControlKind);
      return m;
    }
    case TypeOf<StartCommand>(): return StartCommand{};
    case TypeOf<Goodbye>(): return Goodbye{};
    case TypeOf<Welcome>(): return Welcome{};
    case TypeOf<Refusal>(): {
      Refusal m;
      // Reasons count from 1, so a zero byte is no reason and fails.
      m.reason = in.Enum<RefusalReason>(1, 2);
      m.hostVersion = in.U16();
      return m;
    }
    case TypeOf<MovePicture>(): {
      MovePicture m;
      m.picture = in.Enum<game::Picture>(0, kLastPicture);
      m.cell = ReadCell(in);
      return m;
    }
    case TypeOf<SetFacing>(): {
      SetFacing m;
      m.player = ReadPlayer(in);
      m.facing = in.Enum<game::Facing>(0, kLastFacing);
      return m;
    }
    case TypeOf<SetPlayerVisible>(): {
      SetPlayerVisible m;
      m.player = ReadPlayer(in);
      m.visible = in.Bool();
      return m;
    }
    case TypeOf<ShowBlastBars>(): {
      return ShowBlastBars{ReadCell(in)};
    }
    case TypeOf<HideBlastBars>(): return HideBlastBars{};
    case TypeOf<PlayBlastSound>(): return PlayBlastSound{};
    case TypeOf<SetTitle>(): return SetTitle{in.Text()};
    case TypeOf<SetStartCaption>(): return SetStartCaption{in.Text()};
    case TypeOf<SetSettingsEnabled>(): return SetSettingsEnabled{in.Bool()};
    case TypeOf<ShowMessage>(): {
      ShowMessage m;
      m.seconds = in.I16(0, kLongestMessageSeconds);
      m.text = in.Text();
      return m;
    }
    case TypeOf<ShowResultBox>(): {
      ShowResultBox m;
      m.text = in.Text();
      m.title = in.Text();
      return m;
    }
    case TypeOf<SetTimerEnabled>(): {
      SetTimerEnabled m;
      m.timer = in.Enum<game::Timer>(0, kLastTimer);
      m.enabled = in.Bool();
      return m;
    }
    case TypeOf<MusicPlayFromStart>(): return MusicPlayFromStart{};
    case TypeOf<MusicStop>(): return MusicStop{};
    case TypeOf<GameSet>(): return GameSet{in.Enum<Outcome>(1, 3)};
    default: return std::nullopt;
  }
}

}  // namespace

std::vector<std::uint8_t> Encode(const Message& message) {
  Writer out;
  std::visit(
      [&out](const auto& m) {
        out.U8(TypeOf<std::decay_t<decltype(m)>>());
        WriteFields(out, m);
      },
      message);
  return out.Take();
}

// Takes the form without a number. A type byte with the top bit set matches no type, so a numbered
// packet gives nothing here.
std::optional<Message> Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > kMaxMessageBytes) return std::nullopt;
  Reader in(bytes.subspan(1));
  std::optional<Message> message = ReadMessage(bytes[0], in);
  if (!message || !in.Whole()) return std::nullopt;
  return message;
}

// The number is not checked against TravelsNumbered; a packet where the two disagree is refused by
// DecodePacket.
std::vector<std::uint8_t> EncodePacket(const Packet& packet) {
  std::vector<std::uint8_t> bytes = Encode(packet.message);
  if (!packet.number) return bytes;
  Writer number;
  number.U32(*packet.number);
  const std::vector<std::uint8_t> numberBytes = number.Take();
  // The type byte stays first and the number's four bytes go between it and the fields. A message
  // of type 5 without fields, numbered 1, becomes 85 01 00 00 00.
  bytes[0] |= kNumberedBit;
  bytes.insert(bytes.begin() + 1, numberBytes.begin(), numberBytes.end());
  return bytes;
}

std::optional<Packet> DecodePacket(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > kMaxPacketBytes) return std::nullopt;
  const bool numbered = (bytes[0] & kNumberedBit) != 0;
  Reader in(bytes.subspan(1));
  Packet packet;
  if (numbered) packet.number = in.U32();
  std::optional<Message> message =
      ReadMessage(static_cast<std::uint8_t>(bytes[0] & ~kNumberedBit), in);
  // The numbering must also suit the message: a Hello with a number is refused, as is a Press
  // without one.
  if (!message || !in.Whole() || TravelsNumbered(*message) != numbered) return std::nullopt;
  packet.message = std::move(*message);
  return packet;
}

// Names the messages that are not view calls, so a type newly added to Message counts as one until
// it is listed here.
bool IsViewCall(const Message& message) {
  return std::visit(
      [](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        return !(std::is_same_v<T, Hello> || std::is_same_v<T, Press> || std::is_same_v<T, Lift> ||
                 std::is_same_v<T, StartCommand> || std::is_same_v<T, Goodbye> ||
                 std::is_same_v<T, Welcome> || std::is_same_v<T, Refusal> ||
                 std::is_same_v<T, GameSet>);
      },
      message);
}

// New types are numbered unless listed here. Both encoding and decoding sides must agree on the
// list, since DecodePacket refuses a message that comes the other way.
bool TravelsNumbered(const Message& message) {
  return !(std::holds_alternative<Hello>(message) || std::holds_alternative<Welcome>(message) ||
           std::holds_alternative<Refusal>(message) || std::holds_alternative<Goodbye>(message));
}

}  // namespace zelkomi::net
