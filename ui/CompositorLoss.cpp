#include "ui/CompositorLoss.h"

#include <QMessageLogContext>
#include <QString>
#include <QStringView>
#include <atomic>

namespace zelkomi::ui {

namespace {

std::atomic<void (*)()> saveOnLoss{nullptr};
QtMessageHandler nextHandler = nullptr;

// The plugin's two last words before it ends the process: the connection broke, or it failed
// in any other way.
bool TellsOfALostCompositor(const QString& text) {
  return text.startsWith(QStringView(u"The Wayland connection broke")) ||
         text.startsWith(QStringView(u"The Wayland connection experienced a fatal error"));
}

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && TellsOfALostCompositor(text)) {
    if (void (*const save)() = saveOnLoss.load()) save();
  }
  if (nextHandler != nullptr) nextHandler(type, context, text);
}

}  // namespace

void SaveWhenTheCompositorGoes(void (*save)()) {
  saveOnLoss.store(save);
  nextHandler = qInstallMessageHandler(WatchMessages);
}

}  // namespace zelkomi::ui
