#include "ui/ToolkitStart.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "diagnostics/Problem.h"
#include "platform/desktop/WaylandAnswer.h"

namespace zelkomi::ui {

namespace {

// A message of the toolkit with its category, kept until the toolkit has started.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The toolkit gives up only when no platform could start; it would abort right after.
    diagnostics::ReportProblem(NoDisplayText(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                             std::getenv("QT_QPA_PLATFORM")));
    std::_Exit(EXIT_FAILURE);
  }
  const std::scoped_lock lock(heldMutex);
  held.push_back({type, QByteArray(context.category ? context.category : ""), text});
}

// Long enough for a compositor on a loaded machine; a silent one is not waited for longer.
constexpr std::chrono::seconds kWaylandAnswerWait{5};

// The toolkit takes the Wayland display when WAYLAND_DISPLAY is set and no other platform is
// named.
bool WaylandChosen(const char* platform) {
  if (Set(platform)) return QByteArray(platform).startsWith("wayland");
  return Set(std::getenv("WAYLAND_DISPLAY"));
}

// A Wayland display that does not answer would leave the toolkit waiting for ever. With an
// X display beside it the window opens there, as the toolkit does for a Wayland display it
// cannot reach; without one the player gets one line and the process ends.
void LeaveASilentWaylandDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!WaylandChosen(platform) || platform::WaylandDisplayAnswers(kWaylandAnswerWait)) return;
  const char* display = std::getenv("DISPLAY");
  const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  if (!Set(platform) && Set(display)) {
    diagnostics::ReportProblem("no answer from the Wayland display (WAYLAND_DISPLAY=" +
                               std::string(Set(waylandDisplay) ? waylandDisplay : "") +
                               "): the window opens on DISPLAY=" + display);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return;
  }
  diagnostics::ReportProblem(NoDisplayText(nullptr, waylandDisplay, platform));
  std::exit(EXIT_FAILURE);
}

}  // namespace

std::string NoDisplayText(const char* display, const char* waylandDisplay, const char* platform) {
  const bool anyDisplay = Set(display) || Set(waylandDisplay);
  std::string text = "cannot open the game's window: ";
  if (Set(platform)) {
    text += "the display platform \"" + std::string(platform) + "\" did not start";
  } else {
    text += anyDisplay ? "no answer from the display" : "no display";
  }
  if (!anyDisplay) return text + " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  if (Set(display)) text += " (DISPLAY=" + std::string(display) + ")";
  if (Set(waylandDisplay)) text += " (WAYLAND_DISPLAY=" + std::string(waylandDisplay) + ")";
  return text;
}

std::unique_ptr<QApplication> StartToolkitOrExit(int& argc, char** argv) {
  LeaveASilentWaylandDisplay();
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  const std::scoped_lock lock(heldMutex);
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
  held.clear();
  return app;
}

}  // namespace zelkomi::ui
