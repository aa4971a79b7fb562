#include "platform/keys/KeymapSource.h"

#include <qpa/qplatformnativeinterface.h>

#include <QGuiApplication>
#include <memory>

#include "platform/keys/WaylandKeymap.h"
#include "platform/keys/X11Keymap.h"

namespace zelkomi::platform {

namespace {

// Made once per application, when a key is first described.
struct Made {
  bool tried = false;
  std::unique_ptr<KeymapSource> keymap;
};

Made& Current() {
  static Made made;
  return made;
}

std::unique_ptr<KeymapSource> MakeDisplayKeymap() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
      return std::make_unique<X11Keymap>(x11->connection());
    }
  } else if (platform == QLatin1String("wayland")) {
    // Qt 6.4 offers the Wayland connection only through its platform interface.
    if (QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface()) {
      if (auto* display = static_cast<wl_display*>(
              native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))) {
        return std::make_unique<WaylandKeymap>(display);
      }
    }
  }
  return nullptr;
}

}  // namespace

KeymapSource* DisplayKeymap() {
  Made& made = Current();
  if (!made.tried) {
    if (qGuiApp == nullptr) return nullptr;
    made.tried = true;
    made.keymap = MakeDisplayKeymap();
    // Gone while the application still holds its display connection.
    qAddPostRoutine([] { Current() = Made{}; });
  }
  return made.keymap.get();
}

}  // namespace zelkomi::platform
