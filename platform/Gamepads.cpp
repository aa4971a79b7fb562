#include "platform/Gamepads.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include "diagnostics/Problem.h"

namespace zelkomi::platform {

namespace {

// SDL may learn of a device that came or went a little after the folder shows it (the
// device manager sets it up in between): it is asked again after these waits, one after
// the other, and then no more.
constexpr std::array kSettleWaitsMs{100, 400, 1500};
// SDL reaches a few pads without a device file of their own; while one of those is
// connected, it is read this often.
constexpr int kPollMs = 10;

// A file descriptor that wakes the event loop when it can be read. The reads are thrown
// away: they only say that SDL, which reads the same device on its own descriptor, has
// something new. A descriptor that can no longer be read (its device went away) stops.
// A pad may go away while its own watch is telling of it, so a watch that is done with is
// stopped at once and deleted later, by the event loop.
class FileWatch : public QObject {
 public:
  FileWatch(int fd, std::function<void(bool gone)> onActivity, QObject* owner)
      : QObject(owner),
        fd_(fd),
        notifier_(fd, QSocketNotifier::Read),
        onActivity_(std::move(onActivity)) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
  }
  ~FileWatch() override { Stop(); }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  void Stop() {
    if (fd_ < 0) return;
    notifier_.setEnabled(false);
    close(fd_);
    fd_ = -1;
  }

 private:
  void Drain() {
    std::array<char, 4096> buffer{};
    ssize_t got = 0;
    while (fd_ >= 0 && (got = read(fd_, buffer.data(), buffer.size())) > 0) {
    }
    const bool gone = got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
    if (gone) notifier_.setEnabled(false);
    onActivity_(gone);
  }

  int fd_;
  QSocketNotifier notifier_;
  std::function<void(bool gone)> onActivity_;
};

std::optional<PadControl> DPadControl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadControl::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadControl::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadControl::DPadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadControl::DPadDown;
    default: return std::nullopt;
  }
}

// The D-pad's buttons point the ways the players' facings are numbered in.
PadDirection DirectionOf(PadControl dPad) { return static_cast<PadDirection>(dPad); }

}  // namespace

class Gamepads::Impl {
 public:
  Impl(PadListener& listener, const std::string& deviceFolder);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Update();
  std::size_t Seated() const;

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::optional<std::size_t> seat;
    int stickX = 0;
    int stickY = 0;
    std::optional<PadDirection> stick;
    FileWatch* watch = nullptr;  // a child of watches_
    bool polled = false;
  };

  void WatchFolder(const std::string& folder);
  void Settle();
  void Handle(const SDL_Event& event);
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id);
  void Button(const SDL_ControllerButtonEvent& event, bool down);
  void Axis(const SDL_ControllerAxisEvent& event);
  void WatchDevice(Pad& pad, bool isVirtual);
  Pad* Find(SDL_JoystickID id);
  std::optional<std::size_t> FreeSeat() const;

  PadListener& listener_;
  // Owns the file watches; goes last.
  QObject watches_;
  bool ready_ = false;
  // In the order they came: a pad that waits for a seat gets the first one freed.
  std::vector<std::unique_ptr<Pad>> pads_;
  QTimer settle_;
  std::size_t settleStep_ = 0;
  QTimer poll_;
};

Gamepads::Impl::Impl(PadListener& listener, const std::string& deviceFolder) : listener_(listener) {
  // The window closes itself on SIGINT and SIGTERM and saves the settings: SDL must not take
  // those signals over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    diagnostics::ReportProblem(std::string("no gamepads (") + SDL_GetError() + ")");
    return;
  }
  ready_ = true;
  settle_.setSingleShot(true);
  QObject::connect(&settle_, &QTimer::timeout, &settle_, [this] {
    Update();
    if (++settleStep_ < kSettleWaitsMs.size()) settle_.start(kSettleWaitsMs[settleStep_]);
  });
  poll_.setInterval(kPollMs);
  QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Update(); });
  WatchFolder(deviceFolder);
  // The pads already connected.
  Update();
}

Gamepads::Impl::~Impl() {
  if (!ready_) return;
  for (const auto& pad : pads_) SDL_GameControllerClose(pad->controller);
  pads_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Impl::WatchFolder(const std::string& folder) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return;
  // A device file made, removed, or given its owner and mode once it is set up.
  constexpr std::uint32_t kChanges =
      IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;
  // A machine without the folder (a container) has no pads to come.
  if (inotify_add_watch(fd, folder.c_str(), kChanges) < 0) {
    close(fd);
    return;
  }
  new FileWatch(
      fd,
      [this](bool) {
        Update();
        Settle();
      },
      &watches_);
}

void Gamepads::Impl::Settle() {
  settleStep_ = 0;
  settle_.start(kSettleWaitsMs[0]);
}

void Gamepads::Impl::Update() {
  if (!ready_) return;
  // Reads the open pads' devices and looks for pads that came or went.
  SDL_GameControllerUpdate();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                        SDL_CONTROLLERSENSORUPDATE) > 0) {
    Handle(event);
  }
  // The rest of SDL's queue (the joystick layer's own copies, above all) is nobody's here.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_CONTROLLERAXISMOTION - 1);
  SDL_FlushEvents(SDL_CONTROLLERSENSORUPDATE + 1, SDL_LASTEVENT);
}

std::size_t Gamepads::Impl::Seated() const {
  return static_cast<std::size_t>(
      std::ranges::count_if(pads_, [](const auto& pad) { return pad->seat.has_value(); }));
}

void Gamepads::Impl::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Add(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Remove(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN: Button(event.cbutton, true); break;
    case SDL_CONTROLLERBUTTONUP: Button(event.cbutton, false); break;
    case SDL_CONTROLLERAXISMOTION: Axis(event.caxis); break;
    default: break;
  }
}

void Gamepads::Impl::Add(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || Find(id) != nullptr) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    diagnostics::ReportProblem(std::string("a gamepad cannot be opened (") + SDL_GetError() + ")");
    return;
  }
  auto pad = std::make_unique<Pad>();
  pad->controller = controller;
  pad->id = id;
  pad->seat = FreeSeat();
  WatchDevice(*pad, SDL_JoystickIsVirtual(deviceIndex) == SDL_TRUE);
  pads_.push_back(std::move(pad));
  const bool anyPolled = std::ranges::any_of(pads_, [](const auto& each) { return each->polled; });
  if (anyPolled && !poll_.isActive()) poll_.start();
}

void Gamepads::Impl::WatchDevice(Pad& pad, bool isVirtual) {
  // A virtual pad is moved by the program itself, which then calls Update().
  if (isVirtual) return;
  const char* path = SDL_GameControllerPath(pad.controller);
  const int fd = path != nullptr ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (fd < 0) {
    pad.polled = true;
    return;
  }
  pad.watch = new FileWatch(
      fd,
      [this](bool gone) {
        Update();
        // SDL drops a pad whose device went away when it hears of it from the device manager.
        if (gone) Settle();
      },
      &watches_);
}

void Gamepads::Impl::Remove(SDL_JoystickID id) {
  const auto found = std::ranges::find_if(pads_, [id](const auto& pad) { return pad->id == id; });
  if (found == pads_.end()) return;
  const std::optional<std::size_t> seat = (*found)->seat;
  SDL_GameControllerClose((*found)->controller);
  if (FileWatch* watch = (*found)->watch) {
    watch->Stop();
    watch->deleteLater();
  }
  pads_.erase(found);
  if (std::ranges::none_of(pads_, [](const auto& pad) { return pad->polled; })) poll_.stop();
  if (!seat) return;
  const auto waiting =
      std::ranges::find_if(pads_, [](const auto& pad) { return !pad->seat.has_value(); });
  if (waiting != pads_.end()) (*waiting)->seat = seat;
  listener_.OnPadGone(*seat);
}

void Gamepads::Impl::Button(const SDL_ControllerButtonEvent& event, bool down) {
  const Pad* pad = Find(event.which);
  if (pad == nullptr || !pad->seat) return;
  const std::size_t seat = *pad->seat;
  if (const std::optional<PadControl> dPad = DPadControl(event.button)) {
    if (down) {
      listener_.OnPadMoveDown(seat, *dPad, DirectionOf(*dPad));
    } else {
      listener_.OnPadMoveUp(seat, *dPad);
    }
  } else if (down && event.button == SDL_CONTROLLER_BUTTON_START) {
    listener_.OnPadButton(seat, PadButton::Start);
  } else if (down && event.button == SDL_CONTROLLER_BUTTON_A) {
    listener_.OnPadButton(seat, PadButton::A);
  }
}

void Gamepads::Impl::Axis(const SDL_ControllerAxisEvent& event) {
  Pad* pad = Find(event.which);
  if (pad == nullptr) return;
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    pad->stickX = event.value;
  } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    pad->stickY = event.value;
  } else {
    return;
  }
  const std::optional<PadDirection> direction =
      StickDirection(pad->stickX, pad->stickY, pad->stick);
  if (direction == pad->stick) return;
  pad->stick = direction;
  if (!pad->seat) return;
  if (direction) {
    listener_.OnPadMoveDown(*pad->seat, PadControl::Stick, *direction);
  } else {
    listener_.OnPadMoveUp(*pad->seat, PadControl::Stick);
  }
}

Gamepads::Impl::Pad* Gamepads::Impl::Find(SDL_JoystickID id) {
  const auto found = std::ranges::find_if(pads_, [id](const auto& pad) { return pad->id == id; });
  return found != pads_.end() ? found->get() : nullptr;
}

std::optional<std::size_t> Gamepads::Impl::FreeSeat() const {
  for (std::size_t seat = 0; seat < kPadSeats; ++seat) {
    const bool taken =
        std::ranges::any_of(pads_, [seat](const auto& pad) { return pad->seat == seat; });
    if (!taken) return seat;
  }
  return std::nullopt;
}

Gamepads::Gamepads(PadListener& listener, const std::string& deviceFolder)
    : impl_(std::make_unique<Impl>(listener, deviceFolder)) {}

Gamepads::~Gamepads() = default;

void Gamepads::Update() { impl_->Update(); }

std::size_t Gamepads::Seated() const { return impl_->Seated(); }

}  // namespace zelkomi::platform
