#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/GameView.h"
#include "game/Player.h"

namespace zelkomi::net {

// Raised whenever a message changes its form or meaning: copies of two versions refuse to play.
inline constexpr std::uint16_t kProtocolVersion = 2;
// The longest text a message carries, in UTF-8 bytes: the game's longest is far shorter.
inline constexpr std::size_t kMaxTextBytes = 200;
// The longest encoded message; anything longer is refused before it is read.
inline constexpr std::size_t kMaxMessageBytes = 1 + 2 * (1 + kMaxTextBytes);

// From the joining copy to the host: who it is, then the player's input. A hello keeps its form
// in every version, so that a copy of another one is told so.
struct Hello {
  std::uint16_t version = kProtocolVersion;
  friend bool operator==(const Hello&, const Hello&) = default;
};
// A player's key (or other control) goes down and holds a move, and comes up again: the host
// repeats a held move as it repeats its own keys. `control` tells the joined copy's keys apart,
// and its pads' parts, each of its kind.
enum class ControlKind : std::uint8_t { Key = 0, Pad = 1 };
struct Press {
  game::Player player = game::Player::Black;
  std::uint8_t control = 0;
  game::Facing facing = game::Facing::Up;
  ControlKind kind = ControlKind::Key;
  friend bool operator==(const Press&, const Press&) = default;
};
struct Lift {
  game::Player player = game::Player::Black;
  std::uint8_t control = 0;
  ControlKind kind = ControlKind::Key;
  friend bool operator==(const Lift&, const Lift&) = default;
};
// F2: start, pause or resume.
struct StartCommand {
  friend bool operator==(const StartCommand&, const StartCommand&) = default;
};
// Either side, before it closes.
struct Goodbye {
  friend bool operator==(const Goodbye&, const Goodbye&) = default;
};

// From the host to the joining copy: yes or no to its hello.
struct Welcome {
  friend bool operator==(const Welcome&, const Welcome&) = default;
};
enum class RefusalReason : std::uint8_t { Busy = 1, OtherVersion = 2 };
struct Refusal {
  RefusalReason reason = RefusalReason::Busy;
  std::uint16_t hostVersion = kProtocolVersion;
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

// The host's view calls, one message each. The view's question (has the tune stopped) is
// answered by the host's own window, so it never travels.
struct MovePicture {
  game::Picture picture = game::Picture::White;
  game::Cell cell;
  friend bool operator==(const MovePicture&, const MovePicture&) = default;
};
struct SetFacing {
  game::Player player = game::Player::White;
  game::Facing facing = game::Facing::Up;
  friend bool operator==(const SetFacing&, const SetFacing&) = default;
};
struct SetPlayerVisible {
  game::Player player = game::Player::White;
  bool visible = true;
  friend bool operator==(const SetPlayerVisible&, const SetPlayerVisible&) = default;
};
struct ShowBlastBars {
  game::Cell charge;
  friend bool operator==(const ShowBlastBars&, const ShowBlastBars&) = default;
};
struct HideBlastBars {
  friend bool operator==(const HideBlastBars&, const HideBlastBars&) = default;
};
struct PlayBlastSound {
  friend bool operator==(const PlayBlastSound&, const PlayBlastSound&) = default;
};
struct SetTitle {
  std::string title;
  friend bool operator==(const SetTitle&, const SetTitle&) = default;
};
struct SetStartCaption {
  std::string caption;
  friend bool operator==(const SetStartCaption&, const SetStartCaption&) = default;
};
struct SetSettingsEnabled {
  bool enabled = true;
  friend bool operator==(const SetSettingsEnabled&, const SetSettingsEnabled&) = default;
};
struct ShowMessage {
  std::string text;
  std::int16_t seconds = 0;
  friend bool operator==(const ShowMessage&, const ShowMessage&) = default;
};
struct ShowResultBox {
  std::string text;
  std::string title;
  friend bool operator==(const ShowResultBox&, const ShowResultBox&) = default;
};
struct SetTimerEnabled {
  game::Timer timer = game::Timer::Countdown;
  bool enabled = false;
  friend bool operator==(const SetTimerEnabled&, const SetTimerEnabled&) = default;
};
struct MusicPlayFromStart {
  friend bool operator==(const MusicPlayFromStart&, const MusicPlayFromStart&) = default;
};
struct MusicStop {
  friend bool operator==(const MusicStop&, const MusicStop&) = default;
};
// A game set, so that the joining copy counts it in its own wins.
enum class Outcome : std::uint8_t { WhiteWins = 1, BlackWins = 2, Draw = 3 };
struct GameSet {
  Outcome outcome = Outcome::Draw;
  friend bool operator==(const GameSet&, const GameSet&) = default;
};

using Message =
    std::variant<Hello, Press, Lift, StartCommand, Goodbye, Welcome, Refusal, MovePicture, SetFacing,
                 SetPlayerVisible, ShowBlastBars, HideBlastBars, PlayBlastSound, SetTitle,
                 SetStartCaption, SetSettingsEnabled, ShowMessage, ShowResultBox,
                 SetTimerEnabled, MusicPlayFromStart, MusicStop, GameSet>;

// The bytes of a message: its type, then its fields, little-endian, texts with a one-byte
// length. A text longer than kMaxTextBytes is cut at a character's start.
std::vector<std::uint8_t> Encode(const Message& message);

// The message in the bytes, or nothing when they are not exactly one well-formed message:
// an unknown type, a size other than its type's, a value out of its range, a text that is not
// UTF-8 or holds control characters other than the line end.
std::optional<Message> Decode(std::span<const std::uint8_t> bytes);

// Whether a message is a view call of the host's game (what the joining copy shows).
bool IsViewCall(const Message& message);

// On the network the game's messages (everything but the greeting and the goodbye) carry a
// number, each side counting its own from 1: one message may come more than once, by more
// than one way and out of turn, and its number puts it in its place. The greeting (Hello,
// Welcome, Refusal) and the goodbye go unnumbered, by the one reliable way.
bool TravelsNumbered(const Message& message);

// One datagram's message as the network carries it: numbered exactly when the message
// travels numbered.
struct Packet {
  std::optional<std::uint32_t> number;
  Message message;
  friend bool operator==(const Packet&, const Packet&) = default;
};
inline constexpr std::size_t kMaxPacketBytes = kMaxMessageBytes + 4;

// An unnumbered packet is its message's bytes; a numbered one sets the top bit of the type
// byte and puts the number (4 bytes) between it and the fields.
std::vector<std::uint8_t> EncodePacket(const Packet& packet);
// The packet in the bytes, or nothing when they are not exactly one well-formed message,
// numbered when and only when its kind travels numbered.
std::optional<Packet> DecodePacket(std::span<const std::uint8_t> bytes);

}  // namespace zelkomi::net
