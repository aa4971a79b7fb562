/*
 * Keeps an XkbKeyboard in step with the compositor through a seat and keyboard bound on the
 * application's connection. The listeners pass events to the WaylandKeymap they get as data: the
 * registry leads to the seat, the seat's capabilities to the keyboard, and the keyboard to the
 * keymap and modifiers. These objects inherit the private queue from the display wrapper, so their
 * handlers run only while the constructor or Describe dispatches that queue.
 */
#include "platform/keys/WaylandKeymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace zelkomi::platform {

namespace {

// Version 3 brings wl_keyboard.release; nothing newer is needed.
constexpr std::uint32_t kSeatVersion = 3;

WaylandKeymap& Self(void* data) { return *static_cast<WaylandKeymap*>(data); }

void RegistryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version) {
  Self(data).OnRegistryGlobal(registry, name, interface, version);
}
// Events of no use here still need a function, as libwayland aborts when an event meets a null
// listener entry.
void RegistryGlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistryListener{RegistryGlobal, RegistryGlobalRemove};

void SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  Self(data).OnSeatCapabilities(capabilities);
}
void SeatName(void*, wl_seat*, const char*) {}
constexpr wl_seat_listener kSeatListener{SeatCapabilities, SeatName};

void Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
  Self(data).OnKeymap(format, fd, size);
}
void Enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void Leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
               std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  Self(data).OnModifiers(depressed, latched, locked, group);
}
void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
constexpr wl_keyboard_listener kKeyboardListener{Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

}  // namespace

WaylandKeymap::WaylandKeymap(wl_display* display) : display_(display) {
  queue_ = wl_display_create_queue(display_);
  // Setting the queue on a wrapper leaves the application's own display proxy as it is. The
  // registry made through the wrapper is on the queue from the start, so none of its events can
  // land in another one.
  wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
  registry_ = wl_display_get_registry(wrapper_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The seat, then its keyboard, then the keymap sent to it.
  for (int step = 0; step < 3; ++step) wl_display_roundtrip_queue(display_, queue_);
}

WaylandKeymap::~WaylandKeymap() {
  // The objects go before the queue, which must have no proxies attached when it is destroyed.
  ReleaseKeyboard();
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  wl_registry_destroy(registry_);
  wl_proxy_wrapper_destroy(wrapper_);
  wl_event_queue_destroy(queue_);
}

void WaylandKeymap::OnRegistryGlobal(wl_registry* registry, std::uint32_t name,
                                     const char* interface, std::uint32_t version) {
  // The first seat announced is kept and later ones are passed over.
  if (seat_ != nullptr || std::strcmp(interface, wl_seat_interface.name) != 0) return;
  // Binding above the version on offer is a protocol error: an offer of 7 is bound as 3, an offer
  // of 2 as 2.
  seatVersion_ = std::min(version, kSeatVersion);
  seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, seatVersion_));
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

void WaylandKeymap::OnSeatCapabilities(std::uint32_t capabilities) {
  // A keyboard that comes and goes (a key sender's, for one) is bound afresh each time.
  ReleaseKeyboard();
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0) return;
  keyboard_ = wl_seat_get_keyboard(seat_);
  wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
}

void WaylandKeymap::ReleaseKeyboard() {
  if (keyboard_ == nullptr) return;
  // The release request tells the compositor that the keyboard is done with, but exists only from
  // version 3; on an older seat just the client's proxy can be destroyed.
  if (seatVersion_ >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard_);
  } else {
    wl_keyboard_destroy(keyboard_);
  }
  keyboard_ = nullptr;
  xkb_.Forget();
}

void WaylandKeymap::OnKeymap(std::uint32_t format, int fd, std::uint32_t size) {
  // Dropped first, so that an unknown format or a failed mapping leaves no keymap instead of an
  // outdated one.
  xkb_.Forget();
  // The size test also keeps size - 1 below from wrapping round to a huge length.
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      // The text ends in a NUL within its size.
      xkb_.SetKeymap(xkb_keymap_new_from_buffer(xkb_.Context(), static_cast<const char*>(text),
                                                size - 1, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS));
      // The compiled keymap does not point into the text, so the mapping can go at once.
      munmap(text, size);
    }
  }
  // The descriptor is ours once the event arrives, so it is closed whatever the format.
  close(fd);
}

void WaylandKeymap::OnModifiers(std::uint32_t depressed, std::uint32_t latched,
                                std::uint32_t locked, std::uint32_t group) {
  // Wayland sends one group already worked out, while xkb adds up three layout parts. Given as the
  // locked part beside two zeros, group 1 stays 1, the second layout.
  xkb_.UpdateState(depressed, latched, locked, 0, 0, static_cast<std::int32_t>(group));
}

std::optional<KeyDescription> WaylandKeymap::Describe(std::uint32_t keycode, std::uint32_t typed) {
  // What the compositor sent before the key has been read with it: take it in.
  wl_display_dispatch_queue_pending(display_, queue_);
  // A key the present keymap explains returns here; only a miss pays for the round trip, which
  // blocks until the compositor answers.
  if (auto key = xkb_.Describe(keycode, typed)) return key;
  // A keyboard bound just now gets its keymap only when the compositor has answered.
  if (wl_display_roundtrip_queue(display_, queue_) < 0) return std::nullopt;
  // The round trip may have run OnKeymap, so the same question can now succeed. After a second
  // miss VirtualKeyCode goes by the keysym alone.
  return xkb_.Describe(keycode, typed);
}

}  // namespace zelkomi::platform
