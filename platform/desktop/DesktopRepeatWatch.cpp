#include "platform/desktop/DesktopRepeatWatch.h"

#include <QCoreApplication>
#include <cstdint>

#include "platform/desktop/XkbConnection.h"
#include "platform/desktop/XkbProtocol.h"

namespace zelkomi::platform {

DesktopRepeatWatch::DesktopRepeatWatch(std::function<void()> onChange)
    : onChange_(std::move(onChange)) {
  xcb_connection_t* connection = XkbConnection();
  if (connection == nullptr) return;
  // Neither request is waited for: the server takes them before any key the window can get.
  // A refusal is dropped with the reply; the toolkit's handler of stray errors never sees it.
  xcb_discard_reply(connection,
                    xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                             XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                             XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                        .sequence);
  // Only the controls' notices are added; the toolkit's own choice of XKB events stays.
  const xcb_xkb_select_events_details_t noDetails{};
  xcb_discard_reply(connection, xcb_xkb_select_events_aux_checked(
                                    connection, XCB_XKB_ID_USE_CORE_KBD,
                                    XCB_XKB_EVENT_TYPE_CONTROLS_NOTIFY, 0,
                                    XCB_XKB_EVENT_TYPE_CONTROLS_NOTIFY, 0, 0, &noDetails)
                                    .sequence);
  xcb_flush(connection);
  xkbEventBase_ = XkbEventCode(connection);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

DesktopRepeatWatch::~DesktopRepeatWatch() {
  if (xkbEventBase_ >= 0 && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool DesktopRepeatWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != QByteArrayLiteral("xcb_generic_event_t") || message == nullptr) return false;
  // Every XKB event has the extension's one event code, and its own kind in the second byte.
  const auto* bytes = static_cast<const std::uint8_t*>(message);
  constexpr std::uint8_t kSentByAClient = 0x80;
  if ((bytes[0] & ~kSentByAClient) == xkbEventBase_ && bytes[1] == XCB_XKB_CONTROLS_NOTIFY) {
    if (onChange_) onChange_();
  }
  return false;  // the toolkit sees the event too
}

}  // namespace zelkomi::platform
