// A relay for the network benchmark: UDP between a joining copy and a host, both on loopback,
// each datagram delayed, jittered or dropped by a seeded schedule, as a far network would.
//
//   net_relay LISTEN_PORT HOST_PORT DELAY_MS JITTER_MS DROP_PERCENT SEED SECONDS
//
// The joining copy sends to 127.0.0.1:LISTEN_PORT; the relay passes its datagrams on to
// 127.0.0.1:HOST_PORT and the host's answers back. Each datagram, each way, is dropped with
// DROP_PERCENT % or held DELAY_MS +- JITTER_MS (uniform), so datagrams may overtake each
// other. After SECONDS, or at SIGTERM, it prints "TO_HOST_BYTES FROM_HOST_BYTES SECONDS" (UDP
// payloads) and ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopped = 0;

struct Held {
  Clock::time_point due;
  bool toHost;
  std::vector<unsigned char> bytes;
  std::uint64_t order;
  bool operator>(const Held& other) const {
    return due != other.due ? due > other.due : order > other.order;
  }
};

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr,
                 "usage: net_relay LISTEN_PORT HOST_PORT DELAY_MS JITTER_MS DROP_PERCENT SEED SECONDS\n");
    return 2;
  }
  const int listenPort = std::atoi(argv[1]);
  const int hostPort = std::atoi(argv[2]);
  const int delayMs = std::atoi(argv[3]);
  const int jitterMs = std::atoi(argv[4]);
  const int dropPercent = std::atoi(argv[5]);
  std::mt19937 random(static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10)));
  const int seconds = std::atoi(argv[7]);
  if (listenPort < 1 || listenPort > 65535 || hostPort < 1 || hostPort > 65535 || delayMs < 0 ||
      jitterMs < 0 || jitterMs > delayMs || dropPercent < 0 || dropPercent > 100 || seconds < 1 ||
      seconds > 3600) {
    std::fprintf(stderr, "net_relay: bad arguments\n");
    return 2;
  }
  std::signal(SIGTERM, [](int) { stopped = 1; });
  std::signal(SIGINT, [](int) { stopped = 1; });

  // One socket faces the joining copy, another the host, so the host sees one peer.
  const int guestSide = socket(AF_INET, SOCK_DGRAM, 0);
  const int hostSide = socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in listen = Loopback(listenPort);
  if (guestSide < 0 || hostSide < 0 ||
      bind(guestSide, reinterpret_cast<const sockaddr*>(&listen), sizeof listen) != 0) {
    std::perror("net_relay");
    return 1;
  }
  const sockaddr_in host = Loopback(hostPort);
  sockaddr_in guest{};
  bool guestKnown = false;

  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> jitter(-jitterMs, jitterMs);
  std::priority_queue<Held, std::vector<Held>, std::greater<>> held;
  std::uint64_t order = 0;
  std::uint64_t toHostBytes = 0;
  std::uint64_t fromHostBytes = 0;
  const auto start = Clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  std::vector<unsigned char> buffer(65536);

  while (!stopped && Clock::now() < end) {
    const auto now = Clock::now();
    while (!held.empty() && held.top().due <= now) {
      const Held& next = held.top();
      if (next.toHost) {
        sendto(hostSide, next.bytes.data(), next.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&host), sizeof host);
      } else if (guestKnown) {
        sendto(guestSide, next.bytes.data(), next.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&guest), sizeof guest);
      }
      held.pop();
    }
    int waitMs = 100;
    if (!held.empty()) {
      waitMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    held.top().due - Clock::now())
                                    .count());
      waitMs = std::max(0, std::min(waitMs, 100));
    }
    pollfd fds[2] = {{guestSide, POLLIN, 0}, {hostSide, POLLIN, 0}};
    if (poll(fds, 2, waitMs) <= 0) continue;
    for (int side = 0; side < 2; ++side) {
      if ((fds[side].revents & POLLIN) == 0) continue;
      sockaddr_in from{};
      socklen_t fromSize = sizeof from;
      const ssize_t got = recvfrom(fds[side].fd, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &fromSize);
      if (got < 0) continue;
      const bool toHost = side == 0;
      if (toHost) {
        guest = from;
        guestKnown = true;
        toHostBytes += static_cast<std::uint64_t>(got);
      } else {
        fromHostBytes += static_cast<std::uint64_t>(got);
      }
      if (percent(random) < dropPercent) continue;
      const int delay = delayMs + (jitterMs > 0 ? jitter(random) : 0);
      held.push({Clock::now() + std::chrono::milliseconds(delay), toHost,
                 std::vector<unsigned char>(buffer.begin(), buffer.begin() + got), order++});
    }
  }
  const double ran = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%llu %llu %.1f\n", static_cast<unsigned long long>(toHostBytes),
              static_cast<unsigned long long>(fromHostBytes), ran);
  return 0;
}
