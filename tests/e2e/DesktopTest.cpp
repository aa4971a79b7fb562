// The game's windows on a real X server with its window manager (run inside
// scripts/xvfb_session.sh: a 1280 x 1024 screen and openbox, whose frame is 1, 1, 20, 1 px):
// each window lands with its frame in the middle of the screen, the dialogs ask for a frame
// with the caption alone, and the result boxes are wide enough for their whole titles. The
// picture of each box goes to $E2E_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/Texts.h"
#include "tests/e2e/X11Frames.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/CentreOnScreen.h"
#include "ui/KeyDialog.h"
#include "ui/SettingsDialog.h"
#include "ui/Utf8.h"

// Rectangles in failure messages as a person reads them.
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace zelkomi::e2e {
namespace {

using ui::testing::ProcessEventsUntil;

// The frame once the window manager has put one around the window and keeps it where it is.
std::optional<QRect> SettledFrame(const QWidget& window) {
  std::optional<QRect> last;
  std::optional<QRect> now;
  ProcessEventsUntil([&] {
    last = now;
    now = FrameOnScreen(window);
    return now.has_value() && now == last;
  });
  return now;
}

void ExpectCentredFrame(const QWidget& window, const QRect& expected) {
  const std::optional<QRect> frame = SettledFrame(window);
  ASSERT_TRUE(frame.has_value()) << "the window got no frame";
  EXPECT_EQ(frame->size(), expected.size());
  EXPECT_LE(std::abs(frame->left() - expected.left()), 1)
      << frame->left() << " instead of " << expected.left();
  EXPECT_LE(std::abs(frame->top() - expected.top()), 1)
      << frame->top() << " instead of " << expected.top();
}

// Shown where it was placed: the window never moves once it is on screen. Qt learns where
// the window manager put it from events that may still be on their way when the frame has
// settled on the server (on a loaded machine, an event with the place inside the frame comes
// first).
void ExpectShownWherePlaced(const QWidget& window, const QRect& placed) {
  ProcessEventsUntil([&] { return window.geometry() == placed; });
  EXPECT_EQ(window.geometry(), placed);
}

class DesktopTest : public ui::testing::WindowFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
  }
};

TEST_F(DesktopTest, TheMainWindowsFrameLandsInTheMiddleOfTheScreen) {
  ui::CentreOnScreen(*window_);
  const QRect placed = window_->geometry();
  window_->show();
  // The field and an 18 px menu bar, 416 x 306, in the frame: 418 x 327.
  ExpectCentredFrame(*window_, QRect(431, 349, 418, 327));
  ExpectShownWherePlaced(*window_, placed);
}

TEST_F(DesktopTest, TheDialogsFramesLandInTheMiddleOfTheScreen) {
  ui::SettingsDialog settingsDialog(settings_, window_.get());
  const QRect placed = settingsDialog.geometry();
  settingsDialog.show();
  {
    SCOPED_TRACE("settings dialog");
    ExpectCentredFrame(settingsDialog, QRect(505, 398, 269, 228));  // 267 x 207 inside
    ExpectShownWherePlaced(settingsDialog, placed);
  }
  ui::KeyDialog keyDialog(settings_, &settingsDialog);
  keyDialog.show();
  SCOPED_TRACE("key dialog");
  ExpectCentredFrame(keyDialog, QRect(542, 445, 196, 133));  // 194 x 112 inside
}

// The Motif hints: which fields count, what the frame lets the user do, what it draws.
constexpr std::uint32_t kFunctionsField = 1u << 0, kDecorationsField = 1u << 1;
constexpr std::uint32_t kFunctionAll = 1u << 0, kFunctionResize = 1u << 1, kFunctionMove = 1u << 2,
                        kFunctionMinimise = 1u << 3, kFunctionMaximise = 1u << 4,
                        kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorAll = 1u << 0, kDecorBorder = 1u << 1, kDecorTitle = 1u << 3,
                        kDecorMenu = 1u << 4, kDecorMinimise = 1u << 5, kDecorMaximise = 1u << 6;

TEST_F(DesktopTest, TheDialogsAskForATitleBarWithTheCaptionAlone) {
  ui::SettingsDialog settingsDialog(settings_, window_.get());
  ui::KeyDialog keyDialog(settings_, &settingsDialog);
  for (QWidget* dialog :
       {static_cast<QWidget*>(&settingsDialog), static_cast<QWidget*>(&keyDialog)}) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    dialog->show();
    ASSERT_TRUE(SettledFrame(*dialog).has_value());
    const std::vector<std::uint32_t> types = Property32(*dialog, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(AtomName(types.front()), "_NET_WM_WINDOW_TYPE_DIALOG");

    const std::vector<std::uint32_t> hints = Property32(*dialog, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3u);
    const std::uint32_t fields = hints[0], functions = hints[1], decorations = hints[2];
    ASSERT_EQ(fields & (kFunctionsField | kDecorationsField), kFunctionsField | kDecorationsField);
    EXPECT_EQ(functions & (kFunctionAll | kFunctionResize | kFunctionMinimise | kFunctionMaximise |
                           kFunctionClose),
              0u);
    EXPECT_NE(functions & kFunctionMove, 0u);
    EXPECT_EQ(decorations & (kDecorAll | kDecorMenu | kDecorMinimise | kDecorMaximise), 0u);
    EXPECT_EQ(decorations & (kDecorBorder | kDecorTitle), kDecorBorder | kDecorTitle);
    dialog->hide();
  }
}

// --- The result boxes' titles.

// The title bar of a framed, shown window, as the screen shows it.
QImage TitleBarOf(const QWidget& window) {
  const std::optional<QRect> frame = FrameOnScreen(window);
  const std::optional<int> top = TopOnScreen(window);
  if (!frame || !top) return {};
  return ScreenPicture(QRect(frame->left(), frame->top(), frame->width(), *top - frame->top()));
}

// The caption as the window manager draws it in the title bar of a window far wider than the
// caption: the columns that differ from the bar's empty stretch right of the window's icon,
// across the whole height of the bar.
QImage CaptionIn(const QImage& titleBar) {
  constexpr int kEmptyColumn = 60;    // right of the icon, left of any short caption
  constexpr int kButtonsWidth = 100;  // the buttons at the right end
  const auto differs = [&](int x) {
    for (int y = 0; y < titleBar.height(); ++y) {
      if (titleBar.pixel(x, y) != titleBar.pixel(kEmptyColumn, y)) return true;
    }
    return false;
  };
  int first = -1;
  int last = -1;
  for (int x = kEmptyColumn; x < titleBar.width() - kButtonsWidth; ++x) {
    if (!differs(x)) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return {};
  return titleBar.copy(first, 0, last - first + 1, titleBar.height());
}

bool Shows(const QImage& titleBar, const QImage& caption) {
  if (caption.isNull() || titleBar.height() != caption.height()) return false;
  for (int x = 0; x + caption.width() <= titleBar.width(); ++x) {
    if (titleBar.copy(x, 0, caption.width(), caption.height()) == caption) return true;
  }
  return false;
}

// The whole title as the window manager draws it on an active window, from a wide one.
QImage WholeCaption(const QString& title) {
  QWidget wide;
  wide.setWindowTitle(title);
  wide.setFixedSize(600, 40);
  wide.move(100, 100);
  if (!ui::testing::ShowActive(wide) || !SettledFrame(wide)) return {};
  QImage caption;
  QImage before;
  // The frame is drawn active once the window manager has caught up with the focus.
  ProcessEventsUntil([&] {
    if (!ManagerMadeActive(wide)) return false;
    const QImage bar = TitleBarOf(wide);
    const bool settled = !bar.isNull() && bar == before;
    before = bar;
    if (settled) caption = CaptionIn(bar);
    return settled && !caption.isNull();
  });
  return caption;
}

QString ScreenshotPath(const char* name) {
  const QString folder = qEnvironmentVariable("E2E_SCREENSHOT_DIR", QDir::tempPath());
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
}

struct ResultBox {
  const char* picture;
  std::string_view text;
  std::string_view title;
};

void PrintTo(const ResultBox& box, std::ostream* out) { *out << box.picture; }

class ResultBoxTitleTest : public DesktopTest, public ::testing::WithParamInterface<ResultBox> {};

TEST_P(ResultBoxTitleTest, TheWholeTitleShowsBesideTheFramesButtons) {
  const ResultBox& result = GetParam();
  const QString title = ui::FromUtf8(result.title);
  const QImage caption = WholeCaption(title);
  ASSERT_FALSE(caption.isNull()) << "no caption drawn on a wide window";
  window_->show();

  bool opened = false;
  bool shown = false;
  bool answered = false;
  ui::testing::WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
    opened = true;
    QImage bar;
    shown = ProcessEventsUntil([&] {
      if (!ManagerMadeActive(box) || !SettledFrame(box)) return false;
      bar = TitleBarOf(box);
      return Shows(bar, caption);
    });
    if (const std::optional<QRect> frame = FrameOnScreen(box)) {
      ScreenPicture(*frame).save(ScreenshotPath(result.picture));
    }
    box.button(QMessageBox::Ok)->click();
    answered = true;
  });
  window_->ShowResultBox(std::string(result.text), std::string(result.title));
  ProcessEventsUntil([&] { return answered; });
  ASSERT_TRUE(opened);
  EXPECT_TRUE(shown) << "the title bar does not show the whole title; see "
                     << ScreenshotPath(result.picture).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ResultBoxTitleTest,
    ::testing::Values(ResultBox{"game_set_black_wins", game::kBoxBlackWins, game::kBoxTitleGameSet},
                      ResultBox{"game_set_white_wins", game::kBoxWhiteWins, game::kBoxTitleGameSet},
                      ResultBox{"game_set_draw", game::kBoxDraw, game::kBoxTitleGameSet},
                      ResultBox{"time_up", game::kBoxTimeUp, game::kBoxTitleTimeUp}),
    [](const ::testing::TestParamInfo<ResultBox>& info) {
      return std::string(info.param.picture);
    });

}  // namespace
}  // namespace zelkomi::e2e
