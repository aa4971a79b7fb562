#pragma once

#include <chrono>

namespace zelkomi::platform {

// Whether the Wayland display that WAYLAND_DISPLAY names (in XDG_RUNTIME_DIR) takes a
// connection and answers a first request within `wait`. The toolkit's own connection would
// wait for ever on a compositor that takes the connection and says nothing. Whatever the
// Wayland library would print about a display it cannot reach stays unsaid.
bool WaylandDisplayAnswers(std::chrono::milliseconds wait);

}  // namespace zelkomi::platform
