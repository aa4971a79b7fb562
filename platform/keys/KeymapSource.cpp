#include "platform/keys/KeymapSource.h"

#include <dlfcn.h>
#include <qpa/qplatformnativeinterface.h>

#include <QGuiApplication>
#include <memory>
#include <string>

#include "diagnostics/Problem.h"
#include "platform/files/ModuleFile.h"
#include "platform/keys/X11Keymap.h"
#include "platform/wayland_keys/WaylandKeysModuleApi.h"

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

std::unique_ptr<KeymapSource> MakeWaylandKeymap(wl_display* display) {
  const files::OpenedModule opened = files::OpenModule(ZELKOMI_WAYLAND_KEYS_MODULE_NAME);
  const auto entry = opened.library == nullptr
                         ? nullptr
                         : reinterpret_cast<decltype(&ZelkomiWaylandKeysModule)>(
                               dlsym(opened.library, kZelkomiWaylandKeysModuleSymbol));
  const wayland_keys::ModuleApi* module = entry == nullptr ? nullptr : entry();
  if (module != nullptr && module->version == wayland_keys::kModuleApiVersion) {
    return std::unique_ptr<KeymapSource>(module->makeKeymap(display));
  }
  const char* reason = opened.library == nullptr ? opened.problem.c_str() : dlerror();
  diagnostics::ReportProblem("no Wayland keymap module at " + opened.path + " (" +
                             (reason != nullptr ? reason : "another version") +
                             "); keys are told by the keysyms they type alone");
  return nullptr;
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
        return MakeWaylandKeymap(display);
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
