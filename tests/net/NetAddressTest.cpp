/*
 * Checks that text for a port or a host becomes a value only when the whole of it is valid, and
 * that the machine's own addresses pass the same parser.
 */
#include "platform/net/NetAddress.h"

#include <gtest/gtest.h>

namespace zelkomi::net {
namespace {

TEST(NetAddressTest, PortsAreOneTo65535InDigits) {
  EXPECT_EQ(ParsePort("1"), 1);
  EXPECT_EQ(ParsePort("47613"), 47613);
  EXPECT_EQ(ParsePort("65535"), 65535);
  // 65536 is one past the range and would wrap to 0 in sixteen bits; signs, spaces and trailing
  // letters are refused too.
  for (const char* bad : {"", "0", "65536", "99999999", "-1", "+5", "12a", " 80", "0x50"}) {
    EXPECT_FALSE(ParsePort(bad).has_value()) << bad;
  }
}

TEST(NetAddressTest, AHostWithOrWithoutItsPort) {
  EXPECT_EQ(ParseHostAddress("127.0.0.1"), (HostAddress{"127.0.0.1", kDefaultPort}));
  EXPECT_EQ(ParseHostAddress("localhost:5000"), (HostAddress{"localhost", 5000}));
  EXPECT_EQ(ParseHostAddress("game-box.lan"), (HostAddress{"game-box.lan", kDefaultPort}));
  for (const char* bad : {"", ":5000", "host:", "host:0", "host:70000", "a b", "-host", "::1",
                          "host:1:2", "ho$t", ".host"}) {
    EXPECT_FALSE(ParseHostAddress(bad).has_value()) << bad;
  }
}

TEST(NetAddressTest, TheMachinesAddressesEndWithLoopback) {
  const std::vector<std::string> addresses = LocalAddresses();
  // back() needs a non-empty list, so this has to stop the test.
  ASSERT_FALSE(addresses.empty());
  EXPECT_TRUE(addresses.back().starts_with("127.")) << addresses.back();
  for (const std::string& address : addresses) EXPECT_TRUE(ParseHostAddress(address)) << address;
}

}  // namespace
}  // namespace zelkomi::net
