// The yardstick for the CPU benchmark: a window of the game's size whose loop never waits,
// handing out pending events and starting over at once.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("busy loop"));
  window.setFixedSize(416, 307);
  window.show();
  for (;;) QCoreApplication::processEvents();
}
