// The toolkit's parts the game leans on: the exclamation box and the toolkit's own words.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "tests/ui/WindowFixture.h"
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

}  // namespace
}  // namespace zelkomi::ui::testing
