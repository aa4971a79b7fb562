// The benchmark's eyes on the X server, through its damage reports (what was drawn, and when)
// and its test extension (keys as a keyboard sends them).
//
//   x_watch start COMMAND...
//     Starts COMMAND and prints "PID FIRST_PAINT_MS CPU_FIRST_SECOND_MS": the time from its
//     start to the first drawing after which the middle of the screen shows the field's green
//     (the field painted, not merely the window mapped), and the processor time all its threads
//     used in the first second. COMMAND runs on.
//   x_watch keys WINDOW KEYCODE KEYCODE COUNT [LIMIT_MS]
//     Presses the two keys in turn, COUNT times in all, each once the window has settled, and
//     prints "MEDIAN_MS P99_MS": the time from a press to the first drawing in the window. A
//     press that draws nothing within LIMIT_MS (default 1000) fails the measure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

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

// Waits up to `limitMs` for the next damage report; false when none came.
bool NextDamage(const Damage& damage, int limitMs) {
  const auto start = Clock::now();
  for (;;) {
    while (XPending(damage.display) > 0) {
      XEvent event;
      XNextEvent(damage.display, &event);
      if (event.type == damage.eventBase + XDamageNotify) return true;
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

// Processor time of a process so far, in milliseconds, its threads that have ended included
// (their time only the kernel's clock ticks keep: to 10 ms).
double CpuMilliseconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name, which sits in parentheses and may hold spaces.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);  // user and system time
  }
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int Start(char** command) {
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
      return 1;
    }
    usleep(10'000);
  }
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }

  const auto start = Clock::now();
  const pid_t pid = fork();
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
  if (firstPaint < 0) {
    std::fprintf(stderr, "x_watch: no field was painted within 10 s\n");
    return 1;
  }
  const double wait = 1000 - MillisecondsSince(start);
  if (wait > 0) usleep(static_cast<useconds_t>(wait * 1000));
  std::printf("%d %.1f %.1f\n", static_cast<int>(pid), firstPaint, CpuMilliseconds(pid));
  return 0;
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
  const ::Damage report = XDamageCreate(display, window, XDamageReportNonEmpty);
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
    const bool drawn = NextDamage(damage, limitMs);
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
  if (mode == "keys" && (argc == 6 || argc == 7)) {
    const KeyCode keys[2] = {static_cast<KeyCode>(std::atoi(argv[3])),
                             static_cast<KeyCode>(std::atoi(argv[4]))};
    const int limitMs = argc == 7 ? std::atoi(argv[6]) : 1000;
    return Keys(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), keys, std::atoi(argv[5]),
                limitMs > 0 ? limitMs : 1000);
  }
  std::fprintf(stderr,
               "usage: x_watch start COMMAND...\n"
               "       x_watch keys WINDOW KEYCODE KEYCODE COUNT [LIMIT_MS]\n");
  return 2;
}
