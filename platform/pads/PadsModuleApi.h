#pragma once

#include <cstdint>

// What the pads module (libzelkomi_pads.so, which alone links SDL for the gamepads) offers the
// game. The game loads it once the window has shown itself, so SDL and its library tree cost
// nothing on the way to the first picture of the window.
namespace zelkomi::platform::pads {

// Bumped whenever the table below changes, so a stale module beside a newer game is refused.
inline constexpr int kModuleApiVersion = 1;

// The parts of a pad the game reads; the module tells of no others.
enum class Part : std::int32_t { DPadUp, DPadLeft, DPadRight, DPadDown, Start, A, StickX, StickY };

enum class EventKind : std::int32_t { Added, Removed, Pressed, Released, Moved };

struct PadEvent {
  EventKind kind = EventKind::Added;
  // Added: the index of the device, to open it by; otherwise the id of the pad.
  std::int32_t device = -1;
  Part part = Part::DPadUp;
  // Moved: where the stick stands on the part's axis, -32768 to 32767.
  std::int32_t value = 0;
};

struct ModuleApi {
  int version;
  // SDL's game controllers up, without its signal handlers: nullptr, or why they are not.
  const char* (*start)();
  // Every pad closed, the game controllers down.
  void (*stop)();
  // Reads the open pads' devices and looks for pads that came or went.
  void (*update)();
  // The next of what the updates found, in order; false when none is left.
  bool (*nextEvent)(PadEvent* event);
  // The id the pad at a device index has, or -1.
  std::int32_t (*idOf)(std::int32_t deviceIndex);
  // Whether the device is one of SDL's virtual pads, which no device file stands behind.
  bool (*isVirtual)(std::int32_t deviceIndex);
  // Opens the pad at a device index: its id, or -1 with the reason in lastError().
  std::int32_t (*open)(std::int32_t deviceIndex);
  void (*close)(std::int32_t id);
  // An open pad's device file, or nullptr.
  const char* (*devicePath)(std::int32_t id);
  const char* (*lastError)();
};

}  // namespace zelkomi::platform::pads

// The one symbol the module exports.
extern "C" const zelkomi::platform::pads::ModuleApi* ZelkomiPadsModule();
inline constexpr const char* kZelkomiPadsModuleSymbol = "ZelkomiPadsModule";
