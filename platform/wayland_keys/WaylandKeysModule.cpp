// The Wayland keymap module: the compositor's keymap behind the table of WaylandKeysModuleApi.h.
#include "platform/wayland_keys/WaylandKeysModuleApi.h"
#include "platform/wayland_keys/WaylandKeymap.h"

namespace zelkomi::platform::wayland_keys {
namespace {

KeymapSource* MakeKeymap(wl_display* display) { return new WaylandKeymap(display); }

constexpr ModuleApi kApi{.version = kModuleApiVersion, .makeKeymap = MakeKeymap};

}  // namespace
}  // namespace zelkomi::platform::wayland_keys

extern "C" __attribute__((visibility("default"))) const zelkomi::platform::wayland_keys::ModuleApi*
ZelkomiWaylandKeysModule() {
  return &zelkomi::platform::wayland_keys::kApi;
}
