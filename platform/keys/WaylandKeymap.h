#pragma once

#include <cstdint>

#include "platform/keycodes/XkbKeyboard.h"
#include "platform/keys/KeymapSource.h"

struct wl_display;
struct wl_event_queue;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;

namespace zelkomi::platform {

// The compositor's keymap, as it sends it to a keyboard of our own on the application's
// Wayland connection: the same keymap and layout Qt's keys come through, replaced whenever
// the seat's keyboard changes (a key sender such as wtype brings a keymap of its own). Its
// events wait in a queue of their own until a key is described, so Qt never runs our code.
class WaylandKeymap final : public KeymapSource {
 public:
  explicit WaylandKeymap(wl_display* display);
  ~WaylandKeymap() override;

  std::optional<KeyDescription> Describe(std::uint32_t keycode, std::uint32_t typed) override;

  // For the listeners of the Wayland objects.
  void OnRegistryGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version);
  void OnSeatCapabilities(std::uint32_t capabilities);
  void OnKeymap(std::uint32_t format, int fd, std::uint32_t size);
  void OnModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                   std::uint32_t group);

 private:
  void ReleaseKeyboard();

  wl_display* display_;
  wl_event_queue* queue_ = nullptr;
  wl_display* wrapper_ = nullptr;  // the display with our queue
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  std::uint32_t seatVersion_ = 0;
  wl_keyboard* keyboard_ = nullptr;
  XkbKeyboard xkb_;
};

}  // namespace zelkomi::platform
