#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkomi::net {

// The UDP port a host waits on unless told another.
inline constexpr std::uint16_t kDefaultPort = 47613;

// A port of 1 .. 65535 in decimal digits, or nothing.
std::optional<std::uint16_t> ParsePort(std::string_view text);

struct HostAddress {
  std::string host;
  std::uint16_t port = kDefaultPort;
  friend bool operator==(const HostAddress&, const HostAddress&) = default;
};

// "HOST" or "HOST:PORT", HOST a name or a dotted IPv4 address (the network library knows no
// other), or nothing when either part is malformed.
std::optional<HostAddress> ParseHostAddress(std::string_view text);

}  // namespace zelkomi::net

namespace zelkomi::net {

// This machine's IPv4 addresses on its up interfaces, loopback last: where a host is reached.
std::vector<std::string> LocalAddresses();

}  // namespace zelkomi::net
