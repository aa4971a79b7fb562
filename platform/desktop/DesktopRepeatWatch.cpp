#include "platform/desktop/DesktopRepeatWatch.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>
#include <cstdint>

// After Qt's headers: Xlib defines macros (Bool, Status) that Qt's own names would clash with.
#include <X11/XKBlib.h>

namespace zelkomi::platform {

namespace {

Display* QtDisplay() {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->display() : nullptr;
}

}  // namespace

DesktopRepeatWatch::DesktopRepeatWatch(std::function<void()> onChange)
    : onChange_(std::move(onChange)) {
  Display* display = QtDisplay();
  if (display == nullptr) return;
  int opcode = 0;
  int eventBase = 0;
  int errorBase = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) return;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  repeatsComeAsPresses_ = supported;
  // Only the controls' notices are added; the toolkit's own choice of XKB events stays.
  if (XkbSelectEvents(display, XkbUseCoreKbd, XkbControlsNotifyMask, XkbControlsNotifyMask)) {
    xkbEventBase_ = eventBase;
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  XFlush(display);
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
  if ((bytes[0] & ~kSentByAClient) == xkbEventBase_ && bytes[1] == XkbControlsNotify) {
    if (onChange_) onChange_();
  }
  return false;  // the toolkit sees the event too
}

}  // namespace zelkomi::platform
