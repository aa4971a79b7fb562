#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

namespace zelkomi::platform {

// The desktop's key repeat as it is and as it changes, where the desktop tells it: under X11
// the X server is asked to send the repeats of a held key as presses alone, without the
// release before each (XKB's detectable auto-repeat, for this program's connection), so a
// repeat can never pass for a release and a new press however late the events are read; and
// `onChange` runs whenever the keyboard's controls change (`xset r rate`, a desktop's keyboard
// settings). Elsewhere it does nothing. Needs the Qt application; one at a time.
class DesktopRepeatWatch : private QAbstractNativeEventFilter {
 public:
  explicit DesktopRepeatWatch(std::function<void()> onChange);
  ~DesktopRepeatWatch() override;
  DesktopRepeatWatch(const DesktopRepeatWatch&) = delete;
  DesktopRepeatWatch& operator=(const DesktopRepeatWatch&) = delete;

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  std::function<void()> onChange_;
  int xkbEventBase_ = -1;  // none: nothing to watch
};

}  // namespace zelkomi::platform
