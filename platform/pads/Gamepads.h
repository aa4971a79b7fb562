#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/pads/StickDirection.h"

class QObject;

namespace zelkomi::platform {

// The parts of a pad that move a player. The four D-pad buttons can be held together, each
// on its own; the left stick points one way at a time.
enum class PadControl { DPadUp, DPadLeft, DPadRight, DPadDown, Stick };
inline constexpr int kPadControlCount = 5;

enum class PadButton { Start, A };

// The first pad connected takes seat 0, the second seat 1; a further pad waits until a seat
// is free.
inline constexpr std::size_t kPadSeats = 2;

// What the pads do, told while Gamepads::Update() runs.
class PadListener {
 public:
  virtual ~PadListener() = default;
  virtual void OnPadMoveDown(std::size_t seat, PadControl control, PadDirection direction) = 0;
  virtual void OnPadMoveUp(std::size_t seat, PadControl control) = 0;
  virtual void OnPadButton(std::size_t seat, PadButton button) = 0;
  // The pad of the seat went away: whatever it held is let go.
  virtual void OnPadGone(std::size_t seat) = 0;
};

// SDL's game-controller layer lives in a module of its own, loaded on first need: SDL's
// library tree (sound servers, Wayland, graphics drivers) stays off the way to the window's
// first picture. This loads it on a thread of its own; `loaded` runs afterwards on the
// caller's thread, through its event loop, unless `context` has gone by then.
void LoadGamepadsInBackground(QObject& context, std::function<void()> loaded);

// The gamepads, through SDL's game-controller layer (its own SDL subsystem, apart from the
// sound's). Nothing is polled: a watch on the device folder wakes it when a device comes or
// goes, and one on each pad's device file when the pad has something to say. So with no pad
// there is nothing to do, and with one only what it sends. SDL's virtual pads have no device
// file: whatever changes them calls Update().
// Needs a running Qt event loop for the watches. Loads the module here unless it was loaded
// before; without it, or without SDL's game controllers, it does nothing and says so once on
// standard error.
class Gamepads {
 public:
  explicit Gamepads(PadListener& listener, const std::string& deviceFolder = "/dev/input");
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes in what SDL has from the pads: pads that came or went, buttons, the stick.
  void Update();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zelkomi::platform
