#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace zelkomi::testsupport {

// A game controller that is no hardware: SDL's virtual joystick with a standard layout of
// buttons and axes. Its state changes at once; the game sees it at its next update of the
// pads. It goes away (as if unplugged) at Unplug() or at the end of its scope. SDL's game
// controllers must be up (a Gamepads object exists) before one is made.
class VirtualPad {
 public:
  VirtualPad() {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) throw std::runtime_error(std::string("no virtual pad: ") + SDL_GetError());
    joystick_ = SDL_JoystickOpen(index);
    if (joystick_ == nullptr) {
      SDL_JoystickDetachVirtual(index);
      throw std::runtime_error(std::string("virtual pad not opened: ") + SDL_GetError());
    }
    id_ = SDL_JoystickInstanceID(joystick_);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Press(SDL_GameControllerButton button) { SetButton(button, SDL_PRESSED); }
  void Release(SDL_GameControllerButton button) { SetButton(button, SDL_RELEASED); }
  // The left stick, each axis from -32768 to 32767 (negative: left, up).
  void Stick(Sint16 x, Sint16 y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, y);
  }

  // Whether the game has opened the pad as a game controller: it has found it.
  bool FoundByTheGame() const { return SDL_GameControllerFromInstanceID(id_) != nullptr; }

  void Unplug() {
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // Other pads that came and went may have moved it to another index.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id_) {
        SDL_JoystickDetachVirtual(index);
        return;
      }
    }
  }

 private:
  void SetButton(SDL_GameControllerButton button, Uint8 state) {
    SDL_JoystickSetVirtualButton(joystick_, button, state);
  }

  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

}  // namespace zelkomi::testsupport
