// The game with one of SDL's virtual pads connected from its start, for bench/pad_cpu.sh: what
// a connected pad costs. The pad is plugged in before the game looks for pads, as a pad that
// is there when the game starts.
#include <SDL.h>

#include <cstdio>

#include "ui/Program.h"

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0 ||
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                SDL_CONTROLLER_BUTTON_MAX, 0) < 0) {
    std::fprintf(stderr, "virtual_pad_game: no virtual pad (%s)\n", SDL_GetError());
    return 1;
  }
  return zelkomi::ui::RunGame(argc, argv);
}
