#include "platform/pads/Gamepads.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include "diagnostics/Problem.h"
#include "platform/files/ModuleFile.h"
#include "platform/pads/PadsModuleApi.h"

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

// The D-pad's buttons point the ways the players' facings are numbered in.
PadDirection DirectionOf(PadControl dPad) { return static_cast<PadDirection>(dPad); }

std::optional<PadControl> DPadControl(pads::Part part) {
  switch (part) {
    case pads::Part::DPadUp: return PadControl::DPadUp;
    case pads::Part::DPadLeft: return PadControl::DPadLeft;
    case pads::Part::DPadRight: return PadControl::DPadRight;
    case pads::Part::DPadDown: return PadControl::DPadDown;
    default: return std::nullopt;
  }
}

struct LoadedModule {
  const pads::ModuleApi* api = nullptr;
  std::string problem;  // why there is none
};

LoadedModule Load() {
  const files::OpenedModule opened = files::OpenModule(ZELKOMI_PADS_MODULE_NAME);
  const auto entry = opened.library == nullptr
                         ? nullptr
                         : reinterpret_cast<decltype(&ZelkomiPadsModule)>(
                               dlsym(opened.library, kZelkomiPadsModuleSymbol));
  const pads::ModuleApi* api = entry == nullptr ? nullptr : entry();
  if (api != nullptr && api->version == pads::kModuleApiVersion) return {api, {}};
  const char* reason = opened.library == nullptr ? opened.problem.c_str() : dlerror();
  return {nullptr, "no pads module at " + opened.path + " (" +
                       (reason != nullptr ? reason : "another version") + ")"};
}

// Loaded once, by whichever thread comes first; the others wait for it.
const LoadedModule& Module() {
  static const LoadedModule loaded = Load();
  return loaded;
}

}  // namespace

void LoadGamepadsInBackground(QObject& context, std::function<void()> loaded) {
  QThread* thread = QThread::create([] { Module(); });
  QObject::connect(thread, &QThread::finished, &context, std::move(loaded));
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

class Gamepads::Impl {
 public:
  Impl(PadListener& listener, const std::string& deviceFolder);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Update();

 private:
  struct Pad {
    std::int32_t id = -1;
    std::optional<std::size_t> seat;
    int stickX = 0;
    int stickY = 0;
    std::optional<PadDirection> stick;
    FileWatch* watch = nullptr;  // a child of watches_
    bool polled = false;
  };

  void WatchFolder(const std::string& folder);
  void Settle();
  void Handle(const pads::PadEvent& event);
  void Add(std::int32_t deviceIndex);
  void Remove(std::int32_t id);
  void Button(const pads::PadEvent& event);
  void Axis(const pads::PadEvent& event);
  void WatchDevice(Pad& pad, bool isVirtual);
  Pad* Find(std::int32_t id);
  std::optional<std::size_t> FreeSeat() const;

  PadListener& listener_;
  // Owns the file watches; goes last.
  QObject watches_;
  const pads::ModuleApi* sdl_ = nullptr;  // set once SDL's game controllers are up
  // In the order they came: a pad that waits for a seat gets the first one freed.
  std::vector<std::unique_ptr<Pad>> pads_;
  QTimer settle_;
  std::size_t settleStep_ = 0;
  QTimer poll_;
};

Gamepads::Impl::Impl(PadListener& listener, const std::string& deviceFolder) : listener_(listener) {
  const LoadedModule& module = Module();
  if (module.api == nullptr) {
    diagnostics::ReportProblem("no gamepads (" + module.problem + ")");
    return;
  }
  if (const char* problem = module.api->start()) {
    diagnostics::ReportProblem(std::string("no gamepads (") + problem + ")");
    return;
  }
  sdl_ = module.api;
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
  if (sdl_ == nullptr) return;
  pads_.clear();
  sdl_->stop();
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
  if (sdl_ == nullptr) return;
  sdl_->update();
  pads::PadEvent event;
  while (sdl_->nextEvent(&event)) Handle(event);
}

void Gamepads::Impl::Handle(const pads::PadEvent& event) {
  switch (event.kind) {
    case pads::EventKind::Added: Add(event.device); break;
    case pads::EventKind::Removed: Remove(event.device); break;
    case pads::EventKind::Pressed:
    case pads::EventKind::Released: Button(event); break;
    case pads::EventKind::Moved: Axis(event); break;
  }
}

void Gamepads::Impl::Add(std::int32_t deviceIndex) {
  const std::int32_t known = sdl_->idOf(deviceIndex);
  if (known < 0 || Find(known) != nullptr) return;
  const std::int32_t id = sdl_->open(deviceIndex);
  if (id < 0) {
    diagnostics::ReportProblem(std::string("a gamepad cannot be opened (") + sdl_->lastError() +
                               ")");
    return;
  }
  auto pad = std::make_unique<Pad>();
  pad->id = id;
  pad->seat = FreeSeat();
  WatchDevice(*pad, sdl_->isVirtual(deviceIndex));
  pads_.push_back(std::move(pad));
  const bool anyPolled = std::ranges::any_of(pads_, [](const auto& each) { return each->polled; });
  if (anyPolled && !poll_.isActive()) poll_.start();
}

void Gamepads::Impl::WatchDevice(Pad& pad, bool isVirtual) {
  // A virtual pad is moved by the program itself, which then calls Update().
  if (isVirtual) return;
  const char* path = sdl_->devicePath(pad.id);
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

void Gamepads::Impl::Remove(std::int32_t id) {
  const auto found = std::ranges::find_if(pads_, [id](const auto& pad) { return pad->id == id; });
  if (found == pads_.end()) return;
  const std::optional<std::size_t> seat = (*found)->seat;
  sdl_->close(id);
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

void Gamepads::Impl::Button(const pads::PadEvent& event) {
  const Pad* pad = Find(event.device);
  if (pad == nullptr || !pad->seat) return;
  const std::size_t seat = *pad->seat;
  const bool down = event.kind == pads::EventKind::Pressed;
  if (const std::optional<PadControl> dPad = DPadControl(event.part)) {
    if (down) {
      listener_.OnPadMoveDown(seat, *dPad, DirectionOf(*dPad));
    } else {
      listener_.OnPadMoveUp(seat, *dPad);
    }
  } else if (down && event.part == pads::Part::Start) {
    listener_.OnPadButton(seat, PadButton::Start);
  } else if (down && event.part == pads::Part::A) {
    listener_.OnPadButton(seat, PadButton::A);
  }
}

void Gamepads::Impl::Axis(const pads::PadEvent& event) {
  Pad* pad = Find(event.device);
  if (pad == nullptr) return;
  if (event.part == pads::Part::StickX) {
    pad->stickX = event.value;
  } else if (event.part == pads::Part::StickY) {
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

Gamepads::Impl::Pad* Gamepads::Impl::Find(std::int32_t id) {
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

}  // namespace zelkomi::platform
