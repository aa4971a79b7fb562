#include "platform/desktop/DesktopKeyRepeat.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/desktop/XkbConnection.h"
#include "platform/desktop/XkbProtocol.h"

namespace zelkomi::platform {

DesktopKeyRepeatQuestion::DesktopKeyRepeatQuestion() {
  xcb_connection_t* connection = XkbConnection();
  if (connection == nullptr) return;
  connection_ = connection;
  sequence_ = xcb_xkb_get_controls(connection, XCB_XKB_ID_USE_CORE_KBD).sequence;
  xcb_flush(connection);
}

DesktopKeyRepeatQuestion::~DesktopKeyRepeatQuestion() {
  // An answer nobody read is not left in the connection's queue.
  if (connection_ != nullptr) xcb_discard_reply(connection_, sequence_);
}

std::optional<KeyRepeat> DesktopKeyRepeatQuestion::Answer() {
  if (connection_ == nullptr) return std::nullopt;
  xcb_connection_t* connection = std::exchange(connection_, nullptr);
  // An error comes back here rather than to the toolkit's handler of stray errors.
  xcb_generic_error_t* error = nullptr;
  const std::unique_ptr<xcb_xkb_get_controls_reply_t, decltype(&std::free)> controls(
      xcb_xkb_get_controls_reply(connection, {sequence_}, &error), &std::free);
  std::free(error);
  if (controls == nullptr) return std::nullopt;
  // A server that claims to repeat with no pause between repeats says nothing usable.
  if (controls->repeatInterval == 0) return std::nullopt;
  return KeyRepeat{
      .delay = std::chrono::milliseconds(controls->repeatDelay),
      .interval = std::chrono::milliseconds(controls->repeatInterval),
      .on = (controls->enabledControls & XCB_XKB_BOOL_CTRL_REPEAT_KEYS) != 0};
}

}  // namespace zelkomi::platform
