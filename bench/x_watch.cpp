// The benchmark's eyes on the X server, through its damage reports (what was drawn, and when)
// and its test extension (keys as a keyboard sends them).
//
//   x_watch start COMMAND...
//     Starts COMMAND and prints "PID FIRST_PAINT_MS": the time from its start to the first
//     drawing after which the middle of the screen shows the field's green (the field painted,
//     not merely the window mapped). COMMAND runs on.
//   x_watch first MS COMMAND...
//     Starts COMMAND, ends it MS milliseconds after its start and prints "FIRST_PAINT_MS
//     CPU_MS": the first painted field as above, and the processor time all its threads used
//     in that span, as the kernel's resource usage of the reaped process tells it (to the
//     microsecond, threads that ended before included).
//   x_watch keys WINDOW KEYCODE KEYCODE COUNT [LIMIT_MS]
//     Presses the two keys in turn, COUNT times in all, each once the window has settled, and
//     prints "MEDIAN_MS P99_MS": the time from a press to the first drawing of the cell the
//     piece moved to. The first key moves the piece from the field's first cell (top left) to
//     the second, the other key back; drawings elsewhere (a blast, a message) do not count.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The field's ground, as the game and the floor paint it.
constexpr unsigned long kGround = 0x00c000;

struct Damage {
  Display* display;
  int eventBase;
};

Damage OpenDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_watch: no X display\n");
    std::exit(2);
  }
  int eventBase = 0;
  int errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "x_watch: the X server has no damage extension\n");
    std::exit(2);
  }
  return {display, eventBase};
}

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Meets(const XRectangle& drawn) const {
    return drawn.x < x + width && x < drawn.x + drawn.width && drawn.y < y + height &&
           y < drawn.y + drawn.height;
  }
};

// Waits up to `limitMs` for the next damage report that meets `area` (any, without one);
// false when none came.
bool NextDamage(const Damage& damage, int limitMs, const Area* area = nullptr) {
  const auto start = Clock::now();
  for (;;) {
    while (XPending(damage.display) > 0) {
      XEvent event;
      XNextEvent(damage.display, &event);
      if (event.type != damage.eventBase + XDamageNotify) continue;
      const auto& report = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (area == nullptr || area->Meets(report.area)) return true;
    }
    const int left = limitMs - static_cast<int>(MillisecondsSince(start));
    if (left <= 0) return false;
    pollfd descriptor{ConnectionNumber(damage.display), POLLIN, 0};
    poll(&descriptor, 1, left);
  }
}

bool ShowsGround(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return pixel == kGround;
}

// Starts the command and waits for its first painted field: the time, or -1 after 10 s.
double StartAndWaitForTheField(char** command, pid_t& pid, Clock::time_point& start) {
  const Damage damage = OpenDisplay();
  Display* display = damage.display;
  const Window root = DefaultRootWindow(display);
  XDamageCreate(display, root, XDamageReportRawRectangles);
  XSync(display, False);
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  // Two points left and right of the middle: ground in the game's field and in the floor's,
  // both centred on the screen, and black before either is drawn.
  const int y = height / 2;
  const int left = width / 2 - 100;
  const int right = width / 2 + 100;

  // A program measured before may still show its field while the server takes its window
  // down.
  for (const auto since = Clock::now();
       ShowsGround(display, left, y) || ShowsGround(display, right, y);) {
    if (MillisecondsSince(since) > 5000) {
      std::fprintf(stderr, "x_watch: the screen shows a field before the start\n");
      std::exit(1);
    }
    usleep(10'000);
  }
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }

  start = Clock::now();
  pid = fork();
  if (pid == 0) {
    // Its output must not hold the caller's reading of ours open: it goes where our errors go.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(command[0], command);
    _exit(127);
  }
  double firstPaint = -1;
  while (MillisecondsSince(start) < 10'000) {
    if (!NextDamage(damage, 100)) continue;
    if (ShowsGround(display, left, y) && ShowsGround(display, right, y)) {
      firstPaint = MillisecondsSince(start);
      break;
    }
  }
  XCloseDisplay(display);
  if (firstPaint < 0) std::fprintf(stderr, "x_watch: no field was painted within 10 s\n");
  return firstPaint;
}

int Start(char** command) {
  pid_t pid = 0;
  Clock::time_point start;
  const double firstPaint = StartAndWaitForTheField(command, pid, start);
  if (firstPaint < 0) return 1;
  std::printf("%d %.1f\n", static_cast<int>(pid), firstPaint);
  return 0;
}

int First(double spanMs, char** command) {
  pid_t pid = 0;
  Clock::time_point start;
  const double firstPaint = StartAndWaitForTheField(command, pid, start);
  const double wait = spanMs - MillisecondsSince(start);
  if (wait > 0) usleep(static_cast<useconds_t>(wait * 1000));
  kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (firstPaint < 0) return 1;
  const auto micros = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e6 + static_cast<double>(time.tv_usec);
  };
  std::printf("%.1f %.3f\n", firstPaint, (micros(usage.ru_utime) + micros(usage.ru_stime)) / 1000);
  return 0;
}

// The field's first two cells in the window: the field's top is the first row of its ground
// down the fourth column of cells (which no blast at the centre covers), its left edge is
// where the field, centred, begins.
constexpr int kCell = 32;
constexpr int kFieldWidth = 13 * kCell;

bool FindFirstCells(Display* display, Window window, Area cells[2]) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const int left = (attributes.width - kFieldWidth) / 2;
  const int column = left + 3 * kCell + kCell / 2;
  int top = -1;
  for (int y = 0; y < attributes.height && top < 0; ++y) {
    if ((XGetPixel(image, column, y) & 0xffffff) == kGround) top = y;
  }
  XDestroyImage(image);
  if (top < 0) return false;
  cells[0] = {left, top, kCell, kCell};
  cells[1] = {left + kCell, top, kCell, kCell};
  return true;
}

int Keys(Window window, const KeyCode keys[2], int count, int limitMs) {
  const Damage damage = OpenDisplay();
  Display* display = damage.display;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "x_watch: the X server has no test extension\n");
    return 2;
  }
  Area cells[2];
  if (!FindFirstCells(display, window, cells)) {
    std::fprintf(stderr, "x_watch: no field in window 0x%lx\n", window);
    return 1;
  }
  const ::Damage report = XDamageCreate(display, window, XDamageReportRawRectangles);
  std::vector<double> latencies;
  for (int i = 0; i < count; ++i) {
    // Settled: nothing drawn for a while, and the report cleared.
    while (NextDamage(damage, 60)) XDamageSubtract(display, report, None, None);
    XDamageSubtract(display, report, None, None);
    XSync(display, False);
    const KeyCode key = keys[i % 2];
    const auto pressed = Clock::now();
    // Released at once, as a quick tap: a key held while nothing is drawn would repeat.
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    // The first key moves the piece onto the second cell, the other back onto the first.
    const bool drawn = NextDamage(damage, limitMs, &cells[i % 2 == 0 ? 1 : 0]);
    const double latency = MillisecondsSince(pressed);
    if (!drawn) {
      std::fprintf(stderr, "x_watch: key %d drew nothing within %d ms\n", key, limitMs);
      return 1;
    }
    latencies.push_back(latency);
  }
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double share) {
    return latencies[std::min(
        latencies.size() - 1,
        static_cast<std::size_t>(share * static_cast<double>(latencies.size())))];
  };
  std::printf("%.2f %.2f\n", at(0.5), at(0.99));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "start" && argc > 2) return Start(argv + 2);
  if (mode == "first" && argc > 3 && std::atoi(argv[2]) > 0) {
    return First(std::atoi(argv[2]), argv + 3);
  }
  if (mode == "keys" && (argc == 6 || argc == 7)) {
    const KeyCode keys[2] = {static_cast<KeyCode>(std::atoi(argv[3])),
                             static_cast<KeyCode>(std::atoi(argv[4]))};
    const int limitMs = argc == 7 ? std::atoi(argv[6]) : 1000;
    return Keys(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), keys, std::atoi(argv[5]),
                limitMs > 0 ? limitMs : 1000);
  }
  std::fprintf(stderr,
               "usage: x_watch start COMMAND...\n"
               "       x_watch first MS COMMAND...\n"
               "       x_watch keys WINDOW KEYCODE KEYCODE COUNT [LIMIT_MS]\n");
  return 2;
}
