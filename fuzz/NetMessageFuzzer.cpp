#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/net/Message.h"
#include "platform/net/ReplayFile.h"

// Four properties of what arrives from the network:
// - any bytes are one message or refused, and a message read from them is exactly those bytes
//   when written again;
// - any message read encodes within the largest size and reads back the same;
// - the same for any bytes as a datagram's packet, numbered or not;
// - any bytes as a replay file are read whole or refused with one line, never in part.

namespace {

void AnyBytesAreOneMessageExactly(std::span<const std::uint8_t> bytes) {
  const auto message = zelkomi::net::Decode(bytes);
  if (!message) return;
  const std::vector<std::uint8_t> again = zelkomi::net::Encode(*message);
  zelkomi::fuzz::Require(again.size() <= zelkomi::net::kMaxMessageBytes, "an encoding too long");
  zelkomi::fuzz::Require(std::vector<std::uint8_t>(bytes.begin(), bytes.end()) == again,
                         "a message written again as other bytes");
  const auto back = zelkomi::net::Decode(again);
  zelkomi::fuzz::Require(back.has_value() && *back == *message, "a message not read back");
}

void AnyBytesAreOnePacketExactly(std::span<const std::uint8_t> bytes) {
  const auto packet = zelkomi::net::DecodePacket(bytes);
  if (!packet) return;
  zelkomi::fuzz::Require(
      packet->number.has_value() == zelkomi::net::TravelsNumbered(packet->message),
      "a packet numbered against its kind");
  const std::vector<std::uint8_t> again = zelkomi::net::EncodePacket(*packet);
  zelkomi::fuzz::Require(again.size() <= zelkomi::net::kMaxPacketBytes, "a packet too long");
  zelkomi::fuzz::Require(std::vector<std::uint8_t>(bytes.begin(), bytes.end()) == again,
                         "a packet written again as other bytes");
  const auto back = zelkomi::net::DecodePacket(again);
  zelkomi::fuzz::Require(back.has_value() && *back == *packet, "a packet not read back");
}

void AnyBytesAreAReplayOrOneLine(std::span<const std::uint8_t> bytes) {
  const auto replay = zelkomi::net::ParseReplay({bytes.begin(), bytes.end()});
  if (replay.problem.empty()) return;
  zelkomi::fuzz::Require(replay.entries.empty(), "a damaged replay read in part");
  zelkomi::fuzz::Require(replay.problem.find('\n') == std::string::npos,
                         "a replay's problem on more than one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  AnyBytesAreOneMessageExactly(bytes);
  AnyBytesAreOnePacketExactly(bytes);
  AnyBytesAreAReplayOrOneLine(bytes);
  return 0;
}
