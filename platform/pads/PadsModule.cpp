// The pads module: SDL's game-controller layer behind the table of PadsModuleApi.h.
#include <SDL.h>

#include <map>
#include <optional>

#include "platform/pads/PadsModuleApi.h"

namespace zelkomi::platform::pads {
namespace {

// The pads open now, by their ids. Only the game's main thread calls the module.
std::map<SDL_JoystickID, SDL_GameController*>& OpenPads() {
  // Open adds entries, Close and Stop take them out. The map holds bare pointers, so erasing an
  // entry does not close its pad: SDL has to close it first.
  static std::map<SDL_JoystickID, SDL_GameController*> pads;
  return pads;
}

const char* Start() {
  // The window closes itself on SIGINT and SIGTERM and saves the settings: SDL must not take
  // those signals over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The reason is text in SDL's own buffer, which a later SDL error may overwrite.
  return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? nullptr : SDL_GetError();
}

// The pads are closed while their subsystem is still up. Clearing the map then makes Close or
// DevicePath find nothing for an old id, rather than a dead pointer.
void Stop() {
  for (const auto& [id, controller] : OpenPads()) SDL_GameControllerClose(controller);
  OpenPads().clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Update() { SDL_GameControllerUpdate(); }

std::optional<Part> ButtonPart(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Part::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Part::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Part::DPadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Part::DPadDown;
    case SDL_CONTROLLER_BUTTON_START: return Part::Start;
    case SDL_CONTROLLER_BUTTON_A: return Part::A;
    default: return std::nullopt;
  }
}

std::optional<Part> AxisPart(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return Part::StickX;
    case SDL_CONTROLLER_AXIS_LEFTY: return Part::StickY;
    default: return std::nullopt;
  }
}

// The game's view of one of SDL's controller events; none for a part the game does not read.
std::optional<PadEvent> Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: return PadEvent{EventKind::Added, event.cdevice.which};
    case SDL_CONTROLLERDEVICEREMOVED: return PadEvent{EventKind::Removed, event.cdevice.which};
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const std::optional<Part> part = ButtonPart(event.cbutton.button);
      if (!part) return std::nullopt;
      const EventKind kind =
          event.type == SDL_CONTROLLERBUTTONDOWN ? EventKind::Pressed : EventKind::Released;
      // The value keeps its default: A pressed on pad 3 gives {Pressed, 3, A, 0}, while the left
      // stick at -20000 across gives {Moved, 3, StickX, -20000}.
      return PadEvent{kind, event.cbutton.which, *part};
    }
    case SDL_CONTROLLERAXISMOTION: {
      const std::optional<Part> part = AxisPart(event.caxis.axis);
      if (!part) return std::nullopt;
      return PadEvent{EventKind::Moved, event.caxis.which, *part, event.caxis.value};
    }
    default: return std::nullopt;
  }
}

// Events that Translate turns down are taken off the queue and skipped, so false means the queue
// ran out, not that one event was of no use. `next` is then left as it was.
bool NextEvent(PadEvent* next) {
  SDL_Event event;
  // This takes only what is already queued and gathers nothing itself, so Update has to run first.
  // An error, which is negative, ends the loop as an empty queue does.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                        SDL_CONTROLLERSENSORUPDATE) > 0) {
    if (const std::optional<PadEvent> translated = Translate(event)) {
      *next = *translated;
      return true;
    }
  }
  // The rest of SDL's queue (the joystick layer's own copies, above all) is nobody's here.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_CONTROLLERAXISMOTION - 1);
  // Both ends of a flush are inclusive, hence the one less and one more: controller events stay
  // queued for the next call.
  SDL_FlushEvents(SDL_CONTROLLERSENSORUPDATE + 1, SDL_LASTEVENT);
  return false;
}

std::int32_t IdOf(std::int32_t deviceIndex) { return SDL_JoystickGetDeviceInstanceID(deviceIndex); }

bool IsVirtual(std::int32_t deviceIndex) { return SDL_JoystickIsVirtual(deviceIndex) == SDL_TRUE; }

std::int32_t Open(std::int32_t deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return -1;
  // A device index can shift as pads come and go, while the instance id stays with the pad, so the
  // map goes by the id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  OpenPads()[id] = controller;
  return id;
}

void Close(std::int32_t id) {
  const auto found = OpenPads().find(id);
  // An id that was never opened, or is closed already, is ignored.
  if (found == OpenPads().end()) return;
  SDL_GameControllerClose(found->second);
  OpenPads().erase(found);
}

const char* DevicePath(std::int32_t id) {
  const auto found = OpenPads().find(id);
  return found != OpenPads().end() ? SDL_GameControllerPath(found->second) : nullptr;
}

const char* LastError() { return SDL_GetError(); }

constexpr ModuleApi kApi{
    .version = kModuleApiVersion,
    .start = Start,
    .stop = Stop,
    .update = Update,
    .nextEvent = NextEvent,
    .idOf = IdOf,
    .isVirtual = IsVirtual,
    .open = Open,
    .close = Close,
    .devicePath = DevicePath,
    .lastError = LastError,
};

}  // namespace
}  // namespace zelkomi::platform::pads

// C linkage keeps the name unmangled, so a lookup by kZelkomiPadsModuleSymbol finds it.
extern "C" __attribute__((visibility("default"))) const zelkomi::platform::pads::ModuleApi*
ZelkomiPadsModule() {
  return &zelkomi::platform::pads::kApi;
}
