// A display server's socket that takes every connection and never says a word, for as long
// as the test that starts it lives (at most the seconds given).
// Usage: silent_socket PATH SECONDS
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: silent_socket PATH SECONDS\n", stderr);
    return 2;
  }
  const int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, argv[1], sizeof(address.sun_path) - 1);
  if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(server, 8) != 0) {
    std::perror("silent_socket");
    return 1;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[2]));
  std::vector<int> held;
  while (std::chrono::steady_clock::now() < end) {
    pollfd ready{.fd = server, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, 100) > 0) {
      const int client = accept(server, nullptr, nullptr);
      if (client >= 0) held.push_back(client);
    }
  }
  for (const int client : held) close(client);
  close(server);
  unlink(argv[1]);
  return 0;
}
