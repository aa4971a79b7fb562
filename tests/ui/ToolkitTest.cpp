// The toolkit's parts the game leans on: the exclamation box, the toolkit's own words and the
// interface face.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRawFont>
#include <QTimer>

#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/SettingsDialog.h"
#include "ui/ToolkitTranslation.h"

namespace zelkomi::ui::testing {
namespace {

class ExclamationBoxTest : public WindowFixture {};

// The box opens and the handler that ended the game returns at once; the box's OK then tells
// the game, which goes on from there.
TEST_F(ExclamationBoxTest, AModalWarningWithOneOkWhoseClosingReachesTheGame) {
  settings_.timeLimit = 1;
  window_->show();
  window_->Control().OnStartCommand();
  window_->Control().OnCountdownTick();  // the time is up
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("引き分け"));
  EXPECT_EQ(box->text(), QStringLiteral("時間切れ！"));
  EXPECT_TRUE(box->isModal());
  EXPECT_EQ(window_->Control().Control(), game::ControlState::ResultOnShow);

  const QPointer<QMessageBox> open = box;
  box->button(QMessageBox::Ok)->click();
  EXPECT_EQ(window_->Control().Control(), game::ControlState::Idle);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The box is gone once the loop has run.
  EXPECT_TRUE(ProcessEventsUntil([&] { return open.isNull(); }));
}

TEST(ToolkitTranslationTest, ButtonsReadAsOnAJapaneseDesktop) {
  ASSERT_TRUE(LoadToolkitTranslation(*QCoreApplication::instance()))
      << "qtbase_ja.qm missing (Debian package qt6-translations-l10n)";
  QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")));
  EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")));
}

class InterfaceFontTest : public WindowFixture {};

// The menu bar, its popup and the dialogs draw Latin letters, digits and Japanese in one face,
// IPAGothic at 12 px, whose digits are 6 px wide.
TEST_F(InterfaceFontTest, MenusAndDialogsUseOneJapaneseFaceForBothScripts) {
  SettingsDialog dialog(settings_, window_.get());
  QMenu* menu = window_->menuBar()->actions().at(0)->menu();
  const struct {
    const char* what;
    QFont font;
  } uses[] = {{"menu bar", window_->menuBar()->font()},
              {"game menu", menu->font()},
              {"dialog label", dialog.findChild<QLabel*>(QStringLiteral("WWin"))->font()}};
  for (const auto& use : uses) {
    SCOPED_TRACE(use.what);
    const QRawFont face = QRawFont::fromFont(use.font);
    EXPECT_EQ(face.familyName().toStdString(), "IPAGothic");
    EXPECT_EQ(face.pixelSize(), 12);
    for (const char32_t character : {U'3', U'K', U'ゲ', U'設', U'ｷ', U'：'}) {
      EXPECT_TRUE(face.supportsCharacter(character)) << static_cast<unsigned>(character);
    }
    EXPECT_EQ(QFontMetrics(use.font).horizontalAdvance(QStringLiteral("32767")), 30);
  }
}

}  // namespace
}  // namespace zelkomi::ui::testing
