/*
 * Finds the X connection Qt itself uses, provided the server offers the keyboard extension on it,
 * and reads that extension's event code.
 */
#include "platform/desktop/XkbConnection.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

#include "platform/desktop/XkbProtocol.h"

namespace zelkomi::platform {

xcb_connection_t* XkbConnection() {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return nullptr;
  // Known since the toolkit's start: no round trip.
  const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
  return xkb != nullptr && xkb->present ? connection : nullptr;
}

// Takes only a connection that XkbConnection has returned: the extension data is dereferenced
// unchecked, since that call has already found it present.
int XkbEventCode(xcb_connection_t* connection) {
  return xcb_get_extension_data(connection, &xcb_xkb_id)->first_event;
}

}  // namespace zelkomi::platform
