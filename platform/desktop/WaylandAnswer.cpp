#include "platform/desktop/WaylandAnswer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace zelkomi::platform {

namespace {

// The socket the Wayland client library would connect to: WAYLAND_DISPLAY (wayland-0 when
// unset) in XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when it is an absolute path.
std::optional<std::string> SocketPath() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const std::string display = name != nullptr && *name != '\0' ? name : "wayland-0";
  if (display.front() == '/') return display;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return std::nullopt;
  return std::string(runtime) + "/" + display;
}

// A wl_display.sync request: the display's object (1), opcode 0, 12 bytes in all, asking for
// a callback object (2) that the compositor answers with a done event. The wire carries
// words in the machine's own order.
constexpr std::array<std::uint32_t, 3> kSyncRequest{1, (12u << 16) | 0u, 2};

}  // namespace

bool WaylandDisplayAnswers(std::chrono::milliseconds wait) {
  // A socket passed down by whoever started the game is the compositor's own: it answers.
  if (const char* passed = std::getenv("WAYLAND_SOCKET"); passed != nullptr && *passed != '\0') {
    return true;
  }
  const std::optional<std::string> path = SocketPath();
  sockaddr_un address{};
  if (!path || path->size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path->c_str(), path->size() + 1);

  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  bool answers = false;
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
      send(socket, kSyncRequest.data(), sizeof(kSyncRequest), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(sizeof(kSyncRequest))) {
    pollfd ready{.fd = socket, .events = POLLIN, .revents = 0};
    int polled;
    do {
      polled = poll(&ready, 1, static_cast<int>(wait.count()));
    } while (polled < 0 && errno == EINTR);
    std::array<std::uint32_t, 2> header{};
    answers = polled > 0 && recv(socket, header.data(), sizeof(header), 0) > 0;
  }
  close(socket);
  return answers;
}

}  // namespace zelkomi::platform
