#pragma once

#include "platform/keys/KeymapSource.h"

struct wl_display;

// What the Wayland keymap module (libzelkomi_wayland_keys.so, which alone links the Wayland
// client library) offers the game. The game loads it only on a Wayland display, where the
// toolkit has brought that library already, so an X11 start loads none of it.
namespace zelkomi::platform::wayland_keys {

// Bumped whenever the table below changes, so a stale module beside a newer game is refused.
inline constexpr int kModuleApiVersion = 1;

struct ModuleApi {
  int version;
  // The compositor's keymap, through a keyboard of our own on the application's connection.
  KeymapSource* (*makeKeymap)(wl_display* display);
};

}  // namespace zelkomi::platform::wayland_keys

// The one symbol the module exports.
extern "C" const zelkomi::platform::wayland_keys::ModuleApi* ZelkomiWaylandKeysModule();
inline constexpr const char* kZelkomiWaylandKeysModuleSymbol = "ZelkomiWaylandKeysModule";
