#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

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
// (XKB, over the toolkit's own connection). Asked when made and answered when read, so that
// nothing waits for the server in between: by the time a key is pressed the answer has long
// come. Nothing on other platforms (a Wayland compositor tells its repeat to the toolkit's
// plugin alone), nor when the server does not answer. Needs the Qt application.
class DesktopKeyRepeatQuestion {
 public:
  DesktopKeyRepeatQuestion();
  ~DesktopKeyRepeatQuestion();
  DesktopKeyRepeatQuestion(const DesktopKeyRepeatQuestion&) = delete;
  DesktopKeyRepeatQuestion& operator=(const DesktopKeyRepeatQuestion&) = delete;

  // The repeat as it was when asked; waits for the server's answer if it has not come yet.
  // Once only: the answer is the server's, and a second reading has none.
  std::optional<KeyRepeat> Answer();

 private:
  xcb_connection_t* connection_ = nullptr;  // none: nobody to ask, or asked already
  std::uint32_t sequence_ = 0;
};

}  // namespace zelkomi::platform
