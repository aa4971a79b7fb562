// The toolkit's parts the game leans on: the exclamation box, the toolkit's own words and the
// interface face.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRawFont>
#include <QTimer>

#include "tests/ui/WindowFixture.h"
#include "ui/SettingsDialog.h"
#include "ui/ToolkitTranslation.h"

namespace zelkomi::ui::testing {
namespace {

class ExclamationBoxTest : public WindowFixture {};

TEST_F(ExclamationBoxTest, ModalWarningBoxWithOneOkButtonReturnsWhenClosed) {
  window_->show();
  struct Seen {
    bool found = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString title, text;
    bool modal = false;
  } seen;
  // Runs inside the box's own event loop, once the box is up.
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {true,        box->icon(),   box->standardButtons(), box->windowTitle(),
            box->text(), box->isModal()};
    box->button(QMessageBox::Ok)->click();
  });
  window_->ShowExclamationBox("黒の勝ちです！", "ゲームセット");
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(seen.title, QStringLiteral("ゲームセット"));
  EXPECT_EQ(seen.text, QStringLiteral("黒の勝ちです！"));
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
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
