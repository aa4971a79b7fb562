/*
 * Sends messages through Encode and Decode, and packets through EncodePacket and DecodePacket, and
 * expects them back equal. A packet is a message with or without a number; a numbered one has the
 * top bit of its type byte set and four bytes of number behind it. Bytes that break the format
 * have to give an empty optional. Those rows are put together by hand from the helpers below, as
 * they need forms that the encoders are not asked for.
 */
#include "platform/net/Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkomi::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One byte of length, then the bytes as they are. The length counts bytes, not characters, and
// nothing is checked, so that broken UTF-8 can be put in a row. A text above 255 bytes would wrap
// the length.
Bytes Text(const std::string& text) {
  Bytes bytes{static_cast<std::uint8_t>(text.size())};
  for (const char c : text) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Taken from a real encoding, so that the tables need not repeat the type numbers.
std::uint8_t TypeByte(const Message& message) { return Encode(message).front(); }

TEST(MessageTest, EveryKindComesBackAsItWent) {
  const std::vector<Message> messages{
      Hello{kProtocolVersion},
      Press{game::Player::Black, 80, game::Facing::Left},
      Press{game::Player::Black, 9, game::Facing::Down, ControlKind::Pad},
      Lift{game::Player::Black, 255},
      Lift{game::Player::Black, 6, ControlKind::Pad},
      StartCommand{},
      Goodbye{},
      Welcome{},
      Refusal{RefusalReason::OtherVersion, 7},
      MovePicture{game::Picture::Charge, {12, 8}},
      SetFacing{game::Player::White, game::Facing::Down},
      SetPlayerVisible{game::Player::Black, false},
      ShowBlastBars{{6, 4}},
      HideBlastBars{},
      PlayBlastSound{},
      SetTitle{"残り 59 秒"},
      SetStartCaption{"一時停止(&P&ﾎ)"},
      SetSettingsEnabled{true},
      ShowMessage{" 9", 1},
      ShowResultBox{"白の勝ち\n二行目", "ゲームセット"},
      SetTimerEnabled{game::Timer::MusicWatch, true},
      MusicPlayFromStart{},
      MusicStop{},
      GameSet{Outcome::BlackWins}};
  for (const Message& message : messages) {
    const Bytes bytes = Encode(message);
    EXPECT_LE(bytes.size(), kMaxMessageBytes);
    const auto decoded = Decode(bytes);
    // Stops the test here, since the next line reads the optional, which must not be done when it
    // is empty.
    ASSERT_TRUE(decoded.has_value()) << "type " << int(bytes.front());
    EXPECT_EQ(*decoded, message) << "type " << int(bytes.front());
  }
}

TEST(MessageTest, ATooLongTextIsCutAtACharacterStart) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "あ";  // 300 bytes
  const auto decoded = Decode(Encode(SetTitle{text}));
  ASSERT_TRUE(decoded.has_value());
  const std::string& cut = std::get<SetTitle>(*decoded).title;
  // Each character takes three bytes, so the cut falls on the largest multiple of three within the
  // limit. A limit of 100, say, would leave 99.
  EXPECT_EQ(cut.size(), kMaxTextBytes - kMaxTextBytes % 3);
  EXPECT_EQ(cut, text.substr(0, cut.size()));
}

struct Malformed {
  const char* what;
  Bytes bytes;
};

TEST(MessageTest, EachMalformedKindIsRefused) {
  // The values of these default messages do not matter; only their type bytes are used.
  const std::uint8_t press = TypeByte(Press{});
  const std::uint8_t lift = TypeByte(Lift{});
  const std::uint8_t picture = TypeByte(MovePicture{});
  const std::uint8_t visible = TypeByte(SetPlayerVisible{});
  const std::uint8_t bars = TypeByte(ShowBlastBars{});
  const std::uint8_t title = TypeByte(SetTitle{});
  const std::uint8_t message = TypeByte(ShowMessage{});
  const std::uint8_t box = TypeByte(ShowResultBox{});
  const std::uint8_t timer = TypeByte(SetTimerEnabled{});
  const std::uint8_t refusal = TypeByte(Refusal{});
  const std::uint8_t set = TypeByte(GameSet{});
  const std::uint8_t hello = TypeByte(Hello{});
  const std::uint8_t start = TypeByte(StartCommand{});

  Bytes tooBig(kMaxMessageBytes + 1, 0);
  // A known type in front, so that the row is not refused merely for its type.
  tooBig[0] = title;

  // A press is its type, player, key, facing and kind, one byte each, so {press, 1, 80, 4, 0} is
  // wrong in its facing alone. The seconds of a message take two bytes, the lower first: 61, 0 is
  // 61 and 0xff, 0xff is -1. The text with a NUL is given its length, as a plain literal would end
  // at the NUL.
  const std::vector<Malformed> table{
      {"nothing at all", {}},
      {"type 0", {0}},
      {"a type of no message", {0xee, 1, 2}},
      {"a size short of its type's", {hello, 1}},
      {"a byte past its type's size", {start, 0}},
      {"a press's facing past Down", {press, 1, 80, 4, 0}},
      {"a press's player past Black", {press, 2, 80, 0, 0}},
      {"a press without its facing", {press, 1, 80}},
      {"a press without its kind", {press, 1, 80, 0}},
      {"a press of a kind past the pads", {press, 1, 80, 0, 2}},
      {"a lift's player past Black", {lift, 2, 80, 0}},
      {"a lift of a kind past the pads", {lift, 1, 80, 2}},
      {"a picture past the charge", {picture, 3, 0, 0}},
      {"a picture right of the field", {picture, 0, 13, 0}},
      {"a picture below the field", {picture, 0, 0, 9}},
      {"a picture at a negative cell", {picture, 0, 0xff, 0}},
      {"a flag of 2", {visible, 0, 2}},
      {"a blast past the last column", {bars, 13, 4}},
      {"a blast past the last row", {bars, 6, 9}},
      {"a text longer than its bytes", {title, 5, 'a', 'b'}},
      {"a text claiming more than the most", Join({{title, 255}, Bytes(255, 'a')})},
      {"a text that is not UTF-8", Join({{title}, Text("\xff\xfe")})},
      {"a text cut inside a character", Join({{title}, Text("\xe3\x81")})},
      {"an overlong UTF-8 form", Join({{title}, Text("\xc0\xaf")})},
      {"a surrogate", Join({{title}, Text("\xed\xa0\x80")})},
      {"a control character", Join({{title}, Text("a\x1b[2J")})},
      {"a NUL inside a text", Join({{title}, Text(std::string("a\0b", 3))})},
      {"a message shown for -1 s", Join({{message, 0xff, 0xff}, Text("a")})},
      {"a message shown for 61 s", Join({{message, 61, 0}, Text("a")})},
      {"a box without its title", Join({{box}, Text("text")})},
      {"a timer past the blink timer", {timer, 4, 1}},
      {"a refusal of no reason", {refusal, 0, 1, 0}},
      {"an outcome of none", {set, 0}},
      {"more bytes than any message", tooBig},
  };
  for (const Malformed& entry : table) {
    EXPECT_FALSE(Decode(entry.bytes).has_value()) << entry.what;
  }
}

TEST(MessageTest, TheGamesMessagesTravelNumberedTheGreetingAndGoodbyeNot) {
  const std::vector<Packet> packets{
      {std::nullopt, Hello{kProtocolVersion}},
      {std::nullopt, Welcome{}},
      {std::nullopt, Refusal{RefusalReason::Busy, kProtocolVersion}},
      {std::nullopt, Goodbye{}},
      {1, Press{game::Player::Black, 80, game::Facing::Left}},
      {0xfffffffe, Lift{game::Player::Black, 3, ControlKind::Pad}},
      {70000, StartCommand{}},
      {2, SetTitle{"残り 59 秒"}},
      {3, MovePicture{game::Picture::Black, {1, 2}}},
      {4, GameSet{Outcome::Draw}},
  };
  // The numbers 70000 and 0xfffffffe do not fit in two bytes, so they show that all four are
  // carried.
  for (const Packet& packet : packets) {
    const Bytes bytes = EncodePacket(packet);
    EXPECT_LE(bytes.size(), kMaxPacketBytes);
    // Whether a message has a number follows from its kind alone, and each row has to agree with
    // that.
    EXPECT_EQ(TravelsNumbered(packet.message), packet.number.has_value());
    const auto decoded = DecodePacket(bytes);
    ASSERT_TRUE(decoded.has_value()) << "type " << int(bytes.front());
    EXPECT_EQ(*decoded, packet) << "type " << int(bytes.front());
  }
  // The hello keeps the form of every version: its type, then the version.
  EXPECT_EQ(EncodePacket({std::nullopt, Hello{0x1234}}), (Bytes{1, 0x34, 0x12}));
  // A number sits between the type and the fields, least significant byte first.
  const Bytes press = Encode(Press{game::Player::Black, 80, game::Facing::Left});
  // 0x04030201 has to appear as 1, 2, 3, 4. The fields after it are the same bytes as in the plain
  // encoding.
  EXPECT_EQ(EncodePacket({0x04030201, Press{game::Player::Black, 80, game::Facing::Left}}),
            Join({{static_cast<std::uint8_t>(press[0] | 0x80), 1, 2, 3, 4},
                  Bytes(press.begin() + 1, press.end())}));
}

TEST(MessageTest, EachMalformedPacketIsRefused) {
  // The number itself is of no matter to these rows, so it defaults to 5.
  const auto numbered = [](const Message& message, std::uint32_t number = 5) {
    return EncodePacket({number, message});
  };
  const Bytes press = numbered(Press{game::Player::Black, 80, game::Facing::Left});
  const Bytes hello = Encode(Hello{});
  Bytes numberedHello = hello;
  // Marked and numbered by hand: the top bit goes into the type, and 5 in four bytes goes between
  // the type and the version.
  numberedHello[0] |= 0x80;
  numberedHello.insert(numberedHello.begin() + 1, {5, 0, 0, 0});
  Bytes tooBig(kMaxPacketBytes + 1, 0);
  tooBig[0] = static_cast<std::uint8_t>(TypeByte(SetTitle{}) | 0x80);

  // A numbered press has its type at 0, the number at 1 to 4, the player at 5, the key at 6, the
  // facing at 7 and the kind at 8. So the first three bytes hold half the number, the first five
  // hold all of it but no field, and the first seven end just before the facing, where 4 is put
  // in.
  const std::vector<Malformed> table{
      {"nothing at all", {}},
      {"a numbered type of no message", {0xee, 1, 0, 0, 0}},
      {"a numbered type 0", {0x80, 1, 0, 0, 0}},
      {"a game's message without its number", Encode(Press{})},
      {"a view call without its number", Encode(SetTitle{"x"})},
      {"a hello with a number", numberedHello},
      {"a goodbye with a number",
       {static_cast<std::uint8_t>(TypeByte(Goodbye{}) | 0x80), 5, 0, 0, 0}},
      {"a number cut short", Bytes(press.begin(), press.begin() + 3)},
      {"a number and no fields", Bytes(press.begin(), press.begin() + 5)},
      {"a byte past the fields", Join({press, {0}})},
      {"a numbered press's facing past Down",
       Join({Bytes(press.begin(), press.begin() + 7), {4, 0}})},
      {"more bytes than any packet", tooBig},
  };
  for (const Malformed& entry : table) {
    EXPECT_FALSE(DecodePacket(entry.bytes).has_value()) << entry.what;
  }
}

// Travelling numbered does not make a message a view call: Press, Lift, StartCommand and GameSet
// have numbers in the packets above, yet the answer for them is no.
TEST(MessageTest, ViewCallsAreTheHostsOnly) {
  EXPECT_TRUE(IsViewCall(SetTitle{"x"}));
  EXPECT_TRUE(IsViewCall(MusicStop{}));
  EXPECT_FALSE(IsViewCall(Press{}));
  EXPECT_FALSE(IsViewCall(Lift{}));
  EXPECT_FALSE(IsViewCall(StartCommand{}));
  EXPECT_FALSE(IsViewCall(Hello{}));
  EXPECT_FALSE(IsViewCall(GameSet{}));
}

}  // namespace
}  // namespace zelkomi::net
