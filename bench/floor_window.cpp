// The benchmark's floor: the least a program can be that looks like the game to the X
// server. A bare Qt Widgets window with a menu bar and a 416 x 288 field painted green, a
// piece the cursor keys move a cell at a time, and a result box once the piece reaches the
// eighth column, as the game's box comes after the same keys. No sound, no timers, nothing
// read from the disk.
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int kCell = 32;
constexpr int kColumns = 13;
constexpr int kRows = 9;
constexpr int kBoxColumn = 7;

class Field : public QWidget {
 public:
  Field() { setFixedSize(kColumns * kCell, kRows * kCell); }

  void Move(int dx, int dy) {
    const QPoint next(std::clamp(piece_.x() + dx, 0, kColumns - 1),
                      std::clamp(piece_.y() + dy, 0, kRows - 1));
    if (next == piece_) return;
    update(Cell(piece_));
    piece_ = next;
    update(Cell(piece_));
    if (piece_.x() == kBoxColumn) {
      QMessageBox::warning(this, QStringLiteral("ゲームセット"), QStringLiteral("白の勝ち"));
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 192, 0));
    painter.fillRect(Cell(piece_), QColor(242, 242, 242));
  }

 private:
  static QRect Cell(QPoint cell) { return {cell.x() * kCell, cell.y() * kCell, kCell, kCell}; }

  QPoint piece_{0, 0};
};

class FloorWindow : public QMainWindow {
 public:
  FloorWindow() {
    setWindowTitle(QStringLiteral("floor"));
    menuBar()
        ->addMenu(QStringLiteral("ゲーム(&G)"))
        ->addAction(QStringLiteral("終了(&X)"), this, &QWidget::close);
    setCentralWidget(field_ = new Field);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left: field_->Move(-1, 0); break;
      case Qt::Key_Right: field_->Move(1, 0); break;
      case Qt::Key_Up: field_->Move(0, -1); break;
      case Qt::Key_Down: field_->Move(0, 1); break;
      default: QMainWindow::keyPressEvent(event);
    }
  }

 private:
  Field* field_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FloorWindow window;
  window.adjustSize();
  window.move(window.screen()->geometry().center() - window.rect().center());
  window.show();
  return QApplication::exec();
}
