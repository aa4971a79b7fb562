#include "platform/net/NetAddress.h"

namespace zelkomi::net {

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// A host name's longest form in the resolver.
constexpr std::size_t kLongestHostName = 253;

}  // namespace

std::optional<std::uint16_t> ParsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::optional<HostAddress> ParseHostAddress(std::string_view text) {
  HostAddress address;
  const std::size_t colon = text.find(':');
  std::string_view host = text.substr(0, colon);
  if (colon != text.npos) {
    const auto port = ParsePort(text.substr(colon + 1));
    if (!port) return std::nullopt;
    address.port = *port;
  }
  if (host.empty() || host.size() > kLongestHostName || host.front() == '-' ||
      host.front() == '.') {
    return std::nullopt;
  }
  for (const char c : host) {
    if (!IsNameCharacter(c)) return std::nullopt;
  }
  address.host = std::string(host);
  return address;
}

}  // namespace zelkomi::net
