// Sends random datagrams at a UDP port of a loopback address, as fast as the socket takes
// them: junk for a host's port in the tests. Refuses any address outside 127.0.0.0/8.
// Usage: udp_junk ADDRESS PORT COUNT SEED
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: udp_junk ADDRESS PORT COUNT SEED\n");
    return 2;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  const long port = std::strtol(argv[2], nullptr, 10);
  const long count = std::strtol(argv[3], nullptr, 10);
  if (inet_pton(AF_INET, argv[1], &to.sin_addr) != 1 || (ntohl(to.sin_addr.s_addr) >> 24) != 127 ||
      port < 1 || port > 65535 || count < 1 || count > 1000000) {
    std::fprintf(stderr, "udp_junk: a loopback address, a port and a count of 1 to 1000000\n");
    return 2;
  }
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  const int sender = socket(AF_INET, SOCK_DGRAM, 0);
  if (sender < 0) return 1;
  std::mt19937 random(static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10)));
  std::vector<unsigned char> datagram;
  long sent = 0;
  for (long i = 0; i < count; ++i) {
    datagram.resize(random() % 1400 + 1);
    for (unsigned char& byte : datagram) byte = static_cast<unsigned char>(random());
    // A quarter looks like the start of a connection: no peer yet, then a command.
    if (i % 4 == 0 && datagram.size() > 4) {
      datagram[0] = 0xff;
      datagram[1] = 0x0f;
    }
    if (sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof to) >= 0) {
      ++sent;
    }
  }
  close(sender);
  std::printf("%ld\n", sent);
  return 0;
}
