#include "platform/desktop/DesktopKeyRepeat.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>
#include <memory>

// After Qt's headers: Xlib defines macros (Bool, Status) that Qt's own names would clash with.
#include <X11/XKBlib.h>

namespace zelkomi::platform {

std::optional<KeyRepeat> DesktopKeyRepeat() {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return std::nullopt;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return std::nullopt;

  const auto freeKeyboard = [](XkbDescPtr keyboard) {
    XkbFreeKeyboard(keyboard, XkbAllComponentsMask, True);
  };
  const std::unique_ptr<XkbDescRec, decltype(freeKeyboard)> keyboard(XkbAllocKeyboard(),
                                                                     freeKeyboard);
  if (!keyboard || XkbGetControls(display, XkbRepeatKeysMask | XkbControlsEnabledMask,
                                  keyboard.get()) != Success) {
    return std::nullopt;
  }
  const XkbControlsRec& controls = *keyboard->ctrls;
  // A server that claims to repeat with no pause between repeats says nothing usable.
  if (controls.repeat_interval == 0) return std::nullopt;
  return KeyRepeat{.delay = std::chrono::milliseconds(controls.repeat_delay),
                   .interval = std::chrono::milliseconds(controls.repeat_interval),
                   .on = (controls.enabled_ctrls & XkbRepeatKeysMask) != 0};
}

}  // namespace zelkomi::platform
