// The game's windows on a real X server with its window manager (run inside
// scripts/xvfb_session.sh: a 1280 x 1024 screen and openbox, whose frame is 1, 1, 20, 1 px):
// each window lands with its frame in the middle of the screen, the dialogs ask for a frame
// with the caption alone, and the result boxes are wide enough for their whole titles. The
// picture of each box goes to $E2E_SCREENSHOT_DIR. Held keys as the server repeats them, the
// desktop's repeat changed while the game runs, and modal windows the window manager
// minimises.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/Texts.h"
#include "tests/e2e/X11Frames.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/KeyDialog.h"
#include "ui/PlayerInput.h"
#include "ui/SettingsDialog.h"
#include "ui/Utf8.h"

// Rectangles in failure messages as a person reads them.
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace zelkomi::e2e {
namespace {

using ui::testing::ProcessEventsUntil;

// The frame once the window manager has made it whole around the window and keeps it where
// it is. The frame window itself exists before it is sized and placed, so only a frame that
// fits the window and its extents counts; the deadline only ends the wait.
std::optional<QRect> SettledFrame(const QWidget& window) {
  std::optional<QRect> last;
  std::optional<QRect> now;
  ProcessEventsUntil([&] {
    last = now;
    now = ManagedFrame(window);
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

// As the program places it: by the frame it asked the window manager about while it was built.
TEST_F(DesktopTest, TheMainWindowsFrameLandsInTheMiddleOfTheScreen) {
  window_->PlaceInTheMiddle();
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

// --- Held keys as the X server sends them.

// Runs one of the session's tools (xdotool, xset); true when it did its work.
bool RunTool(const QString& program, const QStringList& arguments) {
  return QProcess::execute(program, arguments) == 0;
}

constexpr int kDownKeycode = 116;
constexpr int kF2Keycode = 68;

// The key events of one X keycode that reach the window, as the toolkit hands them over.
class KeyEventCount : public QObject {
 public:
  explicit KeyEventCount(int keycode) : keycode_(keycode) { qApp->installEventFilter(this); }
  ~KeyEventCount() override { qApp->removeEventFilter(this); }
  int presses = 0;
  int releases = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
        event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (static_cast<int>(key.nativeScanCode()) != keycode_) return false;
    // A shortcut's key comes first as its override; each press is counted once.
    if (event->type() == QEvent::KeyRelease) {
      ++releases;
    } else if (key.timestamp() != lastPress_) {
      lastPress_ = key.timestamp();
      ++presses;
    }
    return false;
  }

 private:
  int keycode_;
  quint64 lastPress_ = 0;
};

class HeldKeyTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Quick repeats, so that a few of them come soon.
    ASSERT_TRUE(RunTool(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"),
                                             QStringLiteral("100"), QStringLiteral("50")}));
    ASSERT_TRUE(ui::testing::ShowActive(*window_));
    ASSERT_TRUE(ManagerMadeActive(*window_) ||
                ProcessEventsUntil([&] { return ManagerMadeActive(*window_); }));
  }
  void TearDown() override {
    for (const int keycode : {kDownKeycode, kF2Keycode}) {
      RunTool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QString::number(keycode)});
    }
    RunTool(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")});
    RunTool(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"),
                                 QStringLiteral("660"), QStringLiteral("25")});
  }
  // Holds a key down until the window has had `presses` presses of it, then lets it go.
  bool HoldFor(int keycode, int presses, KeyEventCount& count, int& releasesWhileHeld) {
    const QString key = QString::number(keycode);
    if (!RunTool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), key})) return false;
    const bool repeated = ProcessEventsUntil([&] { return count.presses >= presses; });
    releasesWhileHeld = count.releases;
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), key});
    return repeated && ProcessEventsUntil([&] { return count.releases > releasesWhileHeld; });
  }
};

// The server sends a held key's repeats as presses alone: however late the program reads
// them, no release comes between, and none of them moves White again or starts the key's
// repeat afresh (the game's own repeat never ticks here: its clock stands still).
TEST_F(HeldKeyTest, AHeldKeysRepeatsComeAsPressesAloneAndMoveNobody) {
  window_->Input().SetClock([] { return game::InputTime(0); });
  window_->Control().OnStartCommand();
  KeyEventCount count(kDownKeycode);
  int releasesWhileHeld = -1;
  ASSERT_TRUE(HoldFor(kDownKeycode, 6, count, releasesWhileHeld)) << count.presses << " presses";
  EXPECT_EQ(releasesWhileHeld, 0) << "the server's repeats came with releases";
  EXPECT_EQ(count.releases, 1);
  EXPECT_EQ(window_->Control().State().players[game::Player::White].cell.y, 1);
}

TEST_F(HeldKeyTest, HoldingF2StartsTheGameOnce) {
  KeyEventCount count(kF2Keycode);
  int releasesWhileHeld = -1;
  ASSERT_TRUE(HoldFor(kF2Keycode, 8, count, releasesWhileHeld)) << count.presses << " presses";
  EXPECT_TRUE(window_->Control().Playing()) << "the repeats of F2 paused the game";
}

// `xset r` while the game runs: a move key pressed next repeats after the new delay at
// once, or not at all with the repeat off.
struct NewRepeat {
  QStringList xset;
  int delayMs;  // 0: no repeat
};

void PrintTo(const NewRepeat& change, std::ostream* out) {
  *out << "xset " << change.xset.join(QLatin1Char(' ')).toStdString();
}

class NewRepeatTest : public HeldKeyTest, public ::testing::WithParamInterface<NewRepeat> {};

TEST_P(NewRepeatTest, TheDesktopsNewRepeatTakesEffectAtOnce) {
  window_->Input().SetClock([] { return game::InputTime(0); });
  window_->Control().OnStartCommand();
  ui::PlayerInput& input = window_->Input();
  const auto repeatsAfter = [&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    input.KeyPressed(press);
    const int delay = input.RepeatTimer().isActive() ? input.RepeatTimer().interval() : 0;
    input.KeyReleased(release);
    return delay;
  };
  ASSERT_EQ(repeatsAfter(), 100);
  ASSERT_TRUE(RunTool(QStringLiteral("xset"), GetParam().xset));
  const int wanted = GetParam().delayMs;
  EXPECT_TRUE(ProcessEventsUntil([&] { return repeatsAfter() == wanted; }))
      << "the key repeats after " << repeatsAfter() << " ms instead of " << wanted;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NewRepeatTest,
    ::testing::Values(
        NewRepeat{{QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("300"),
                   QStringLiteral("20")},
                  300},
        NewRepeat{{QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("450"),
                   QStringLiteral("10")},
                  450},
        NewRepeat{{QStringLiteral("r"), QStringLiteral("off")}, 0}),
    [](const ::testing::TestParamInfo<NewRepeat>& info) {
      return info.param.delayMs == 0 ? std::string("off")
                                     : "delay_" + std::to_string(info.param.delayMs);
    });

// --- A modal window the window manager minimises.

bool Viewable(const QWidget& window) {
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto reply = Owned(xcb_get_window_attributes_reply(
      Connection(), xcb_get_window_attributes(Connection(), id), nullptr));
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Notes that the window went minimised, whatever comes after.
class MinimisedSeen : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange &&
        static_cast<QWidget*>(watched)->isMinimized()) {
      seen = true;
    }
    return false;
  }
};

// openbox draws a minimise button on the dialogs, and minimises the whole program with them;
// the dialog comes back, and the main window with it. `xdotool windowminimize` asks as the
// button does (WM_CHANGE_STATE to iconic).
template <typename Modal>
void ExpectComesBackWhenMinimised(ui::MainWindow& window, const std::function<void()>& open,
                                  const std::function<void(Modal&)>& close) {
  bool opened = false;
  bool minimised = false;
  bool back = false;
  bool closed = false;
  ui::testing::WhenModalOpens<Modal>([&](Modal& modal) {
    opened = true;
    MinimisedSeen watch;
    modal.installEventFilter(&watch);
    ProcessEventsUntil([&] { return Viewable(modal) && ManagerMadeActive(modal); });
    // On a loaded machine openbox may drop a request that comes while it is still at work on
    // the window it has just shown: asked again until it minimises (a second ask of a
    // minimised window does nothing, and the window comes back from any of them).
    const auto minimise = [&] {
      RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("windowminimize"), QString::number(modal.winId())});
    };
    minimise();
    QDeadlineTimer askAgain(1000);
    minimised = ProcessEventsUntil([&] {
      if (!watch.seen && askAgain.hasExpired()) {
        minimise();
        askAgain.setRemainingTime(1000);
      }
      return watch.seen;
    });
    back = ProcessEventsUntil([&] {
      return Viewable(modal) && Viewable(window) && !modal.isMinimized() && !window.isMinimized();
    });
    modal.removeEventFilter(&watch);
    close(modal);
    closed = true;
  });
  open();
  // A dialog runs its own loop until it closes; the result box returns at once and closes later.
  ProcessEventsUntil([&] { return closed; });
  ASSERT_TRUE(opened);
  EXPECT_TRUE(minimised) << "the window manager did not minimise the dialog";
  EXPECT_TRUE(back) << "the dialog or the main window stayed minimised";
}

TEST_F(DesktopTest, AMinimisedSettingsDialogComesBack) {
  ASSERT_TRUE(ui::testing::ShowActive(*window_));
  ExpectComesBackWhenMinimised<ui::SettingsDialog>(
      *window_, [&] { window_->SettingsAction().trigger(); },
      [](ui::SettingsDialog& dialog) { dialog.reject(); });
}

TEST_F(DesktopTest, AMinimisedResultBoxComesBack) {
  ASSERT_TRUE(ui::testing::ShowActive(*window_));
  ExpectComesBackWhenMinimised<QMessageBox>(
      *window_,
      [&] {
        window_->ShowResultBox(std::string(game::kBoxDraw), std::string(game::kBoxTitleGameSet));
      },
      [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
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
