// The key dialog: the list of actions, the capture box and its prompt, what a key press
// stores (Enter and Escape too, but never a key without a code nor the start key), closing, and how
// the stored keys live on through the settings dialog's Cancel and go with its Clear.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/VirtualKey.h"
#include "settings/SettingsRecord.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/KeyDialog.h"
#include "ui/ObjectNames.h"
#include "ui/SettingsDialog.h"

namespace zelkomi::ui::testing {
namespace {

using settings::SettingsRecord;

const QString kPrompt = QStringLiteral("キーを押してください");

class KeyDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = std::make_unique<KeyDialog>(settings_);
    ASSERT_TRUE(ShowActive(*dialog_));
  }

  QComboBox& Combo() const { return ChildOf<QComboBox>(*dialog_, kKeyActionsName); }
  QPushButton& Close() const { return ChildOf<QPushButton>(*dialog_, kKeyCloseName); }
  QWidget& Box() const { return ChildOf<QWidget>(*dialog_, kKeyBoxName); }
  QLabel& BoxLabel() const { return ChildOf<QLabel>(Box(), kKeyBoxLabelName); }

  // A click on the box's label, the way a player brings the box the focus.
  void ClickBox() const { QTest::mouseClick(&BoxLabel(), Qt::LeftButton); }

  SettingsRecord settings_ = settings::kDefaultSettings;
  std::unique_ptr<KeyDialog> dialog_;
};

TEST_F(KeyDialogTest, OpensOnWhiteUpWithItsCodeAndTheFocusOnTheList) {
  const QStringList expected{QStringLiteral("白　上"), QStringLiteral("白　左"),
                             QStringLiteral("白　右"), QStringLiteral("白　下"),
                             QStringLiteral("黒　上"), QStringLiteral("黒　左"),
                             QStringLiteral("黒　右"), QStringLiteral("黒　下")};
  ASSERT_EQ(Combo().count(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Combo().itemText(i), expected[i]);
    EXPECT_EQ(Combo().itemText(i).at(1), QChar(0x3000));
  }
  EXPECT_FALSE(Combo().isEditable());
  EXPECT_EQ(Combo().currentIndex(), 0);
  EXPECT_EQ(Box().accessibleName(), QStringLiteral("KeyCode:38"));
  EXPECT_EQ(BoxLabel().text(), QStringLiteral("KeyCode:38"));
  EXPECT_EQ(QApplication::focusWidget(), &Combo());
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("ｷｰｶｽﾀﾏｲｽﾞ"));
  EXPECT_EQ(Close().text(), QStringLiteral("閉じる(&C)"));
}

TEST_F(KeyDialogTest, ChoosingAnActionShowsItsCodeAndChangesNoKey) {
  const int codes[] = {38, 37, 39, 40, 104, 100, 102, 98};
  for (int index : {7, 3, 4, 0, 6, 1, 5, 2}) {
    Combo().setCurrentIndex(index);
    EXPECT_EQ(Box().accessibleName(), QStringLiteral("KeyCode:") + QString::number(codes[index]));
  }
  // Chosen with the keyboard: the list moves one item down.
  QTest::keyClick(&Combo(), Qt::Key_Down);
  EXPECT_EQ(Combo().currentIndex(), 3);
  EXPECT_EQ(Box().accessibleName(), QStringLiteral("KeyCode:40"));
  Combo().setCurrentIndex(7);
  EXPECT_EQ(Combo().currentText(), QStringLiteral("黒　下"));
  EXPECT_EQ(Box().accessibleName(), QStringLiteral("KeyCode:98"));
  EXPECT_EQ(settings_, settings::kDefaultSettings);
}

TEST_F(KeyDialogTest, TheBoxAsksForAKeyWhileItHasTheFocus) {
  ClickBox();
  EXPECT_EQ(QApplication::focusWidget(), &Box());
  EXPECT_EQ(Box().accessibleName(), QStringLiteral("KeyCode:38\n\rキーを押してください"));
  // Shown on two lines: the code, then the prompt below it.
  EXPECT_EQ(BoxLabel().text(), QStringLiteral("KeyCode:38\nキーを押してください"));
  EXPECT_EQ(BoxLabel().geometry(), QRect(0, 0, 177, 33));

  // Leaving without a key: back to the code alone, nothing stored.
  QTest::keyClick(&Box(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), &Combo());
  EXPECT_EQ(Box().accessibleName(), QStringLiteral("KeyCode:38"));
  EXPECT_EQ(settings_, settings::kDefaultSettings);
}

TEST_F(KeyDialogTest, TabGoesFromTheListToTheButtonToTheBox) {
  for (const char* next : {kKeyCloseName, kKeyBoxName, kKeyActionsName}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
  }
}

TEST_F(KeyDialogTest, AKeyPressedInTheBoxIsStoredAndTheFocusGoesBackToTheList) {
  ClickBox();
  QTest::keyClick(&Box(), Qt::Key_A);
  SettingsRecord expected = settings::kDefaultSettings;
  expected.keys[0] = 65;
  EXPECT_EQ(settings_, expected);
  EXPECT_EQ(Box().accessibleName(), QStringLiteral("KeyCode:65"));
  EXPECT_FALSE(BoxLabel().text().contains(kPrompt));
  EXPECT_EQ(QApplication::focusWidget(), &Combo());
}

// The list shows the focus when the dialog opens and again once a key is stored, as the arrow
// keys then choose the next action.
TEST_F(KeyDialogTest, TheListShowsTheFocusAtTheOpeningAndAfterAKeyIsStored) {
  ASSERT_TRUE(Combo().hasFocus());
  const QImage focused = Combo().grab().toImage();
  ClickBox();
  ASSERT_FALSE(Combo().hasFocus());
  const QImage unfocused = Combo().grab().toImage();
  EXPECT_NE(focused, unfocused);
  QTest::keyClick(&Box(), Qt::Key_A);
  ASSERT_TRUE(Combo().hasFocus());
  EXPECT_EQ(Combo().grab().toImage(), focused);
}

TEST_F(KeyDialogTest, EnterEscapeAndLoneModifiersAreKeysLikeAnyOther) {
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::int16_t code;
  };
  const Press presses[] = {
      {Qt::Key_Escape, {}, 27},
      {Qt::Key_Return, {}, 13},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Shift, {}, 16},
      {Qt::Key_Control, {}, 17},
      {Qt::Key_Alt, {}, 18},
      {Qt::Key_8, Qt::KeypadModifier, 104},
      {Qt::Key_Up, Qt::KeypadModifier, 104},
      {Qt::Key_F5, {}, 116},
  };
  int index = 0;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.code);
    Combo().setCurrentIndex(index);
    ClickBox();
    QTest::keyClick(&Box(), p.key, p.modifiers);
    EXPECT_EQ(settings_.keys[static_cast<std::size_t>(index)], p.code);
    EXPECT_EQ(Box().accessibleName(), QStringLiteral("KeyCode:") + QString::number(p.code));
    EXPECT_TRUE(dialog_->isVisible());
    index = (index + 1) % 8;
  }
}

TEST_F(KeyDialogTest, OneKeyMayServeSeveralActions) {
  for (int index : {1, 5, 6}) {
    Combo().setCurrentIndex(index);
    ClickBox();
    QTest::keyClick(&Box(), Qt::Key_Space);
  }
  const settings::KeyTable expected{38, 32, 39, 40, 104, 32, 32, 98};
  EXPECT_EQ(settings_.keys, expected);
}

// Keys the dialog never stores: one without a code, and F2, which starts the game. The box
// keeps waiting, and the next key is taken as usual.
struct RefusedKeyCase {
  const char* name;
  Qt::Key key;
  std::int16_t code;
  int action;
  const char* waiting;
};

class RefusedKeyTest : public KeyDialogTest,
                       public ::testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(RefusedKeyTest, IsNotStoredAndTheBoxKeepsWaiting) {
  const RefusedKeyCase& c = GetParam();
  ASSERT_EQ(platform::VirtualKeyCode(c.key, {}), c.code);
  Combo().setCurrentIndex(c.action);
  ClickBox();
  QTest::keyClick(&Box(), c.key);
  EXPECT_EQ(settings_, settings::kDefaultSettings);
  EXPECT_EQ(QApplication::focusWidget(), &Box());
  EXPECT_EQ(Box().accessibleName(), QString::fromUtf8(c.waiting));
  QTest::keyClick(&Box(), Qt::Key_F3);
  EXPECT_EQ(settings_.keys[static_cast<std::size_t>(c.action)], 114);
}

INSTANTIATE_TEST_SUITE_P(Keys, RefusedKeyTest,
                         ::testing::Values(RefusedKeyCase{"WithoutACode", Qt::Key_VolumeUp, 0, 2,
                                                          "KeyCode:39\n\rキーを押してください"},
                                           RefusedKeyCase{"TheStartKey", Qt::Key_F2, 113, 4,
                                                          "KeyCode:104\n\rキーを押してください"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyDialogTest, EscapeOnTheListOrTheButtonAndEnterOnTheListLeaveTheDialogOpen) {
  for (QWidget* focus : {static_cast<QWidget*>(&Combo()), static_cast<QWidget*>(&Close())}) {
    SCOPED_TRACE(focus->objectName().toStdString());
    focus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_TRUE(dialog_->isVisible());
  }
  Combo().setFocus(Qt::TabFocusReason);
  QTest::keyClick(&Combo(), Qt::Key_Return);
  QTest::keyClick(&Combo(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(settings_, settings::kDefaultSettings);
}

// As on any desktop, the button with the focus is pressed by Enter as well as by Space.
TEST_F(KeyDialogTest, EnterOrSpaceOnTheFocusedCloseButtonPressesIt) {
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Press& p : {Press{Qt::Key_Return, {}}, Press{Qt::Key_Enter, Qt::KeypadModifier},
                         Press{Qt::Key_Space, {}}}) {
    SCOPED_TRACE(p.key);
    dialog_ = std::make_unique<KeyDialog>(settings_);
    ASSERT_TRUE(ShowActive(*dialog_));
    QTest::keyClick(&Combo(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &Close());
    QTest::keyClick(&Close(), p.key, p.modifiers);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  }
  EXPECT_EQ(settings_, settings::kDefaultSettings);
}

// In the box a key is only ever a key to record: with Alt already held when the box was
// clicked, C is Close's access key, and still it does not press Close.
TEST_F(KeyDialogTest, AnAccessKeyPressedInTheBoxIsRecorded) {
  ClickBox();
  QTest::keyClick(&Box(), Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(settings_.keys[0], 67);
  EXPECT_FALSE(Close().isDown());
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &Combo());
}

TEST_F(KeyDialogTest, CloseAtOnceChangesNothing) {
  QTest::mouseClick(&Close(), Qt::LeftButton);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(settings_, settings::kDefaultSettings);
}

TEST_F(KeyDialogTest, ControlsSitWhereTheyWereDrawn) {
  EXPECT_EQ(dialog_->size(), QSize(194, 112));
  EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
  EXPECT_EQ(Combo().geometry(), QRect(8, 8, 177, 20));
  EXPECT_EQ(Close().geometry(), QRect(8, 72, 177, 41));
  EXPECT_EQ(Box().geometry(), QRect(8, 32, 177, 33));
  EXPECT_EQ(BoxLabel().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const Qt::WindowFlags flags = dialog_->windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// Through the settings dialog, as a player gets there.
class KeysThroughSettingsTest : public ::testing::Test {
 protected:
  // Customize, then in the key dialog: White down gets the key, then Close.
  void AssignWhiteDown(SettingsDialog& settingsDialog, Qt::Key key) {
    bool opened = false;
    WhenModalOpens<KeyDialog>([&](KeyDialog& keys) {
      opened = true;
      EXPECT_EQ(keys.parentWidget(), &settingsDialog);
      EXPECT_TRUE(keys.isModal());
      ChildOf<QComboBox>(keys, kKeyActionsName).setCurrentIndex(3);
      QWidget& box = ChildOf<QWidget>(keys, kKeyBoxName);
      box.setFocus(Qt::MouseFocusReason);
      QTest::keyClick(&box, key);
      ChildOf<QPushButton>(keys, kKeyCloseName).click();
    });
    ChildOf<QPushButton>(settingsDialog, "Customize").click();
    EXPECT_TRUE(opened);
  }

  SettingsRecord settings_ = settings::kDefaultSettings;
};

TEST_F(KeysThroughSettingsTest, StoredKeysOutliveCancelAndGoWithClear) {
  {
    SettingsDialog dialog(settings_);
    dialog.show();
    AssignWhiteDown(dialog, Qt::Key_S);
    EXPECT_EQ(settings_.keys[3], 83);
    ChildOf<QPushButton>(dialog, "Cancel").click();
  }
  EXPECT_EQ(settings_.keys[3], 83);

  SettingsDialog dialog(settings_);
  dialog.show();
  WhenModalOpens<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  ChildOf<QPushButton>(dialog, "Clear_").click();
  EXPECT_EQ(settings_.keys, (settings::KeyTable{38, 37, 39, 40, 104, 100, 102, 98}));
}

}  // namespace
}  // namespace zelkomi::ui::testing
