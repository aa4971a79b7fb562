#include "platform/net/Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkomi::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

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

std::uint8_t TypeByte(const Message& message) { return Encode(message).front(); }

TEST(MessageTest, EveryKindComesBackAsItWent) {
  const game::BlastBars bars{{750, 0, 420, 4320}, {780, 0, 360, 4320}, {0, 510, 6240, 420},
                             {0, 540, 6240, 360}};
  const std::vector<Message> messages{
      Hello{kProtocolVersion}, Move{game::Player::Black, game::Facing::Left}, StartCommand{},
      Goodbye{}, Welcome{}, Refusal{RefusalReason::OtherVersion, 7},
      MovePicture{game::Picture::Charge, 5760, 3840},
      SetFacing{game::Player::White, game::Facing::Down},
      SetPlayerVisible{game::Player::Black, false}, ShowBlastBars{bars}, HideBlastBars{},
      PlayBlastSound{}, SetTitle{"残り 59 秒"}, SetStartCaption{"一時停止(&P&ﾎ)"},
      SetSettingsEnabled{true}, ShowMessage{" 9", 1},
      ShowResultBox{"白の勝ち\n二行目", "ゲームセット"},
      SetTimerEnabled{game::Timer::MusicWatch, true}, MusicPlayFromStart{}, MusicStop{},
      GameSet{Outcome::BlackWins}};
  for (const Message& message : messages) {
    const Bytes bytes = Encode(message);
    EXPECT_LE(bytes.size(), kMaxMessageBytes);
    const auto decoded = Decode(bytes);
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
  EXPECT_EQ(cut.size(), kMaxTextBytes - kMaxTextBytes % 3);
  EXPECT_EQ(cut, text.substr(0, cut.size()));
}

struct Malformed {
  const char* what;
  Bytes bytes;
};

TEST(MessageTest, EachMalformedKindIsRefused) {
  const std::uint8_t move = TypeByte(Move{});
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
  tooBig[0] = title;
  Bytes wholeBars{bars};
  for (int i = 0; i < 16; ++i) wholeBars.insert(wholeBars.end(), {0, 0});
  Bytes barPastField = wholeBars;
  barPastField[1] = 0x61;  // outer vertical bar's left 6241
  barPastField[2] = 0x18;
  Bytes barTooWide = wholeBars;
  barTooWide[5] = 0x61;  // left 0, width 6241
  barTooWide[6] = 0x18;

  const std::vector<Malformed> table{
      {"nothing at all", {}},
      {"type 0", {0}},
      {"a type of no message", {0xee, 1, 2}},
      {"a size short of its type's", {hello, 1}},
      {"a byte past its type's size", {start, 0}},
      {"a move's facing past Down", {move, 1, 4}},
      {"a move's player past Black", {move, 2, 0}},
      {"a picture past the charge", {picture, 3, 0, 0, 0, 0}},
      {"a picture left of the field", {picture, 0, 0xff, 0xff, 0, 0}},
      {"a picture right of the field", {picture, 0, 0x61, 0x18, 0, 0}},
      {"a flag of 2", {visible, 0, 2}},
      {"a blast bar past the field", barPastField},
      {"a blast bar wider than the field", barTooWide},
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
      {"a timer past the music watch", {timer, 3, 1}},
      {"a refusal of no reason", {refusal, 0, 1, 0}},
      {"an outcome of none", {set, 0}},
      {"more bytes than any message", tooBig},
  };
  for (const Malformed& entry : table) {
    EXPECT_FALSE(Decode(entry.bytes).has_value()) << entry.what;
  }
}

TEST(MessageTest, ViewCallsAreTheHostsOnly) {
  EXPECT_TRUE(IsViewCall(SetTitle{"x"}));
  EXPECT_TRUE(IsViewCall(MusicStop{}));
  EXPECT_FALSE(IsViewCall(Move{}));
  EXPECT_FALSE(IsViewCall(StartCommand{}));
  EXPECT_FALSE(IsViewCall(Hello{}));
  EXPECT_FALSE(IsViewCall(GameSet{}));
}

}  // namespace
}  // namespace zelkomi::net
