/*
 * Reads a port or a host address from text and lists the machine's own IPv4 addresses.
 * ParseHostAddress splits at the first colon and leaves the rest to ParsePort, so both take the
 * same ports. A name is checked for its form only; nothing is looked up here.
 */
#include "platform/net/NetAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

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
  // Five digits keep value below 100000, so the sum cannot overflow. Leading zeros pass: 00080 is
  // 80.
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
  // Without a colon, find gives npos and this is the whole text. A second colon lands in the port
  // part and fails there as a non-digit.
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

std::vector<std::string> LocalAddresses() {
  std::vector<std::string> addresses;
  std::vector<std::string> loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface may come without an address, so the null test stands before the family is read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) continue;
    ((entry->ifa_flags & IFF_LOOPBACK) != 0 ? loopback : addresses).emplace_back(text);
  }
  freeifaddrs(list);
  addresses.insert(addresses.end(), loopback.begin(), loopback.end());
  return addresses;
}

}  // namespace zelkomi::net
