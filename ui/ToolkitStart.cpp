#include "ui/ToolkitStart.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "diagnostics/Problem.h"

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
