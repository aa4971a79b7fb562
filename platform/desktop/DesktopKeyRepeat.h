#pragma once

#include <chrono>
#include <optional>

namespace zelkomi::platform {

// How the desktop repeats a held key: the first repeat after the delay, then one every
// interval, unless repeating is switched off.
struct KeyRepeat {
  std::chrono::milliseconds delay;
  std::chrono::milliseconds interval;
  bool on = true;
  friend bool operator==(const KeyRepeat&, const KeyRepeat&) = default;
};

// The desktop's key repeat, where it can be asked: under X11 the X server's keyboard controls
// (XKB, over the toolkit's own connection). Nothing on other platforms (a Wayland compositor
// tells its repeat to the toolkit's plugin alone), nor when the server does not answer.
// Needs the Qt application.
std::optional<KeyRepeat> DesktopKeyRepeat();

}  // namespace zelkomi::platform
