// Every caption and label of the dialogs and the boxes is drawn whole, with a margin: the text
// lies inside its control, clear of a button's frame, and is neither cut nor elided.
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <string>
#include <vector>

#include "game/Texts.h"
#include "tests/ui/TextRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/KeyDialog.h"
#include "ui/SettingsDialog.h"

namespace zelkomi::ui::testing {
namespace {

// A button's frame takes two pixels; its caption keeps two more clear of it.
constexpr int kButtonMargin = 4;

std::string NameOf(const QWidget& control) {
  const QString name = control.objectName().isEmpty()
                           ? QString::fromLatin1(control.metaObject()->className())
                           : control.objectName();
  return (name + QStringLiteral(" \"") +
          (qobject_cast<const QLabel*>(&control) != nullptr
               ? static_cast<const QLabel&>(control).text()
               : static_cast<const QAbstractButton&>(control).text()) +
          QStringLiteral("\""))
      .toStdString();
}

// The text a control draws lies inside it: a button's clear of its frame by the margin, a
// label's within its bounds.
void ExpectTextWithAMargin(QWidget& control) {
  SCOPED_TRACE(NameOf(control));
  const bool button = qobject_cast<QAbstractButton*>(&control) != nullptr;
  const int margin = button ? kButtonMargin : 0;
  TextRecorder recorder(control.size());
  control.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
  ASSERT_FALSE(recorder.Runs().empty()) << "no text drawn";
  EXPECT_FALSE(recorder.Text().contains(QChar(0x2026))) << "elided";
  for (const TextRecorder::Run& run : recorder.Runs()) {
    SCOPED_TRACE(run.text.toStdString());
    EXPECT_GE(run.left, margin);
    EXPECT_LE(run.left + run.width, control.width() - margin);
    EXPECT_GE(run.top, 0);
    EXPECT_LE(run.bottom, control.height());
  }
}

// Every button and every label with text in the window.
void ExpectEveryCaptionWithAMargin(QWidget& window) {
  int checked = 0;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&window)) continue;
    if (auto* label = qobject_cast<QLabel*>(control);
        label != nullptr && !label->text().isEmpty()) {
      ExpectTextWithAMargin(*label);
      ++checked;
    } else if (auto* button = qobject_cast<QPushButton*>(control); button != nullptr) {
      ExpectTextWithAMargin(*button);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "no captions found";
}

class CaptionMarginTest : public WindowFixture {};

TEST_F(CaptionMarginTest, SettingsDialog) {
  SettingsDialog dialog(settings_, window_.get());
  dialog.show();
  ExpectEveryCaptionWithAMargin(dialog);
}

TEST_F(CaptionMarginTest, KeyDialog) {
  KeyDialog dialog(settings_, window_.get());
  dialog.show();
  ExpectEveryCaptionWithAMargin(dialog);
}

TEST_F(CaptionMarginTest, ClearQuestion) {
  SettingsDialog dialog(settings_, window_.get());
  dialog.show();
  bool asked = false;
  WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
    asked = true;
    ExpectEveryCaptionWithAMargin(box);
    box.button(QMessageBox::No)->click();
  });
  ChildOf<QPushButton>(dialog, "Clear_").click();
  EXPECT_TRUE(asked);
}

struct Box {
  const char* name;
  std::string_view text;
  std::string_view title;
};

class ResultBoxCaptionTest : public WindowFixture, public ::testing::WithParamInterface<Box> {};

TEST_P(ResultBoxCaptionTest, EveryCaptionWithAMargin) {
  bool shown = false;
  WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
    ExpectEveryCaptionWithAMargin(box);
    box.button(QMessageBox::Ok)->click();
    shown = true;
  });
  window_->ShowResultBox(std::string(GetParam().text), std::string(GetParam().title));
  ProcessEventsUntil([&] { return shown; });
  EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ResultBoxCaptionTest,
    ::testing::Values(Box{"black_wins", game::kBoxBlackWins, game::kBoxTitleGameSet},
                      Box{"white_wins", game::kBoxWhiteWins, game::kBoxTitleGameSet},
                      Box{"draw", game::kBoxDraw, game::kBoxTitleGameSet},
                      Box{"time_up", game::kBoxTimeUp, game::kBoxTitleTimeUp}),
    [](const ::testing::TestParamInfo<Box>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelkomi::ui::testing
