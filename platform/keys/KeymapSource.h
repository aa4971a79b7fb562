#pragma once

#include <cstdint>
#include <optional>

#include "platform/keycodes/KeyDescription.h"

namespace zelkomi::platform {

// The keymap of the display the program runs on, as its server describes it now.
class KeymapSource {
 public:
  virtual ~KeymapSource() = default;
  // The key of a key event: its keycode and the keysym it typed. Nothing when the keymap is
  // not known or does not type that keysym on that key.
  virtual std::optional<KeyDescription> Describe(std::uint32_t keycode, std::uint32_t typed) = 0;
};

// The keymap of the application's display (X11 or Wayland), made on first use and gone with
// the application; nothing on other platforms and before the application exists.
KeymapSource* DisplayKeymap();

}  // namespace zelkomi::platform
