#pragma once

#include <chrono>

namespace zelkomi::platform {

// Whether the Wayland display that WAYLAND_DISPLAY names (in XDG_RUNTIME_DIR) takes a
// connection and answers a first request within `wait`. The toolkit's own connection would
// wait for ever on a compositor that takes the connection and says nothing. Asked over the
// socket itself, so that neither the Wayland library nor anything it would print about a
// display it cannot reach comes into an X11 start.
bool WaylandDisplayAnswers(std::chrono::milliseconds wait);

}  // namespace zelkomi::platform
