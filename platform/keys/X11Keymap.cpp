/*
 * Describes keys through the server's keymap, reading it lazily: keyboard and map events only mark
 * it stale, and the next Describe reloads it, so a burst of them costs one reload. State events go
 * straight to the held keyboard. A negative device number, left when the extension could not be
 * set up, keeps both loading and event handling off.
 */
#include "platform/keys/X11Keymap.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <QCoreApplication>

#include "platform/desktop/XkbProtocol.h"

namespace zelkomi::platform {

X11Keymap::X11Keymap(xcb_connection_t* connection) : connection_(connection) {
  std::uint8_t firstEvent = 0;
  if (xkb_x11_setup_xkb_extension(
          connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
          XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr) == 1) {
    firstEvent_ = firstEvent;
    device_ = xkb_x11_get_core_keyboard_device_id(connection_);
  }
  QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Keymap::~X11Keymap() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeNativeEventFilter(this);
  }
}

void X11Keymap::Load() {
  // Cleared before the load is tried, so a failed load is not repeated at each key but waits for
  // the next keyboard or map event.
  stale_ = false;
  keyboard_.Forget();
  if (device_ < 0) return;
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(keyboard_.Context(), connection_, device_,
                                                      XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return;
  // The state is fetched afresh along with the keymap, as earlier state events were applied to the
  // one just forgotten.
  keyboard_.SetKeymap(keymap, xkb_x11_state_new_from_device(keymap, connection_, device_));
}

std::optional<KeyDescription> X11Keymap::Describe(std::uint32_t keycode, std::uint32_t typed) {
  if (stale_) Load();
  return keyboard_.Describe(keycode, typed);
}

bool X11Keymap::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (device_ < 0 || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by a client and is masked off; XKB events share one code and
  // differ in xkbType.
  if ((event->response_type & 0x7f) != firstEvent_) return false;
  // Every XKB event has its kind in the second byte and its keyboard in the ninth.
  const auto* any = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event);
  if (any->deviceID != device_) return false;
  switch (any->xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY: stale_ = true; break;
    case XCB_XKB_STATE_NOTIFY: {
      const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
      keyboard_.UpdateState(state->baseMods, state->latchedMods, state->lockedMods,
                            state->baseGroup, state->latchedGroup, state->lockedGroup);
      break;
    }
    default: break;
  }
  return false;  // Qt needs the same events for its own keymap
}

}  // namespace zelkomi::platform
