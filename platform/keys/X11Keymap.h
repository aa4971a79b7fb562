#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>

#include "platform/keycodes/XkbKeyboard.h"
#include "platform/keys/KeymapSource.h"

struct xcb_connection_t;

namespace zelkomi::platform {

// The X server's keymap, read over the application's own connection when first needed and
// again after the server reports a new keyboard or keymap (setxkbmap); the layout in use
// follows the server's state events, which Qt asks for on that connection.
class X11Keymap final : public KeymapSource, public QAbstractNativeEventFilter {
 public:
  explicit X11Keymap(xcb_connection_t* connection);
  ~X11Keymap() override;

  std::optional<KeyDescription> Describe(std::uint32_t keycode, std::uint32_t typed) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void Load();

  xcb_connection_t* connection_;
  std::int32_t device_ = -1;
  std::uint8_t firstEvent_ = 0;
  bool stale_ = true;
  XkbKeyboard keyboard_;
};

}  // namespace zelkomi::platform
