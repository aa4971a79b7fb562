#include "ui/SettingsDialog.h"

#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <string_view>

#include "assets/pictures/Pictures.h"
#include "game/Wins.h"
#include "settings/TimeLimit.h"
#include "ui/CentreOnScreen.h"
#include "ui/DialogFrame.h"
#include "ui/DialogTexts.h"
#include "ui/KeyDialog.h"
#include "ui/PlayerPictures.h"
#include "ui/Utf8.h"
#include "ui/ValueBar.h"

namespace zelkomi::ui {

namespace {

constexpr QSize kClientSize{267, 207};

// One bar of the dialog with the label above it. The label's access key leads to the bar.
struct BarLayout {
  SettingsDialog::Bar bar;
  const char* labelName;
  const char* barName;
  int labelTop;  // the bar lies 24 px below its label's top
  int minimum;
  int maximum;
  int largeStep;
  int initialValue;  // what the bar holds before the settings are loaded into it
  std::string_view caption;
  std::string_view unit;
  std::int16_t settings::SettingsRecord::*setting;
};

// The time bar's minimum of 0 is only where it starts: the other two bars set it.
constexpr std::array<BarLayout, 3> kBars{{
    {SettingsDialog::Bar::Timing, "LTiming", "STiming", 8, 5, 10, 1, 5, kTimingCaption,
     kSecondsUnit, &settings::SettingsRecord::blastInterval},
    {SettingsDialog::Bar::Stock, "LStock", "SStock", 56, 1, 30, 5, 5, kStockCaption, "",
     &settings::SettingsRecord::stock},
    {SettingsDialog::Bar::Time, "LTime", "STime", 104, 0, 1000, 100, 600, kTimeCaption,
     kSecondsUnit, &settings::SettingsRecord::timeLimit},
}};

constexpr const BarLayout& LayoutOf(SettingsDialog::Bar bar) {
  return kBars[static_cast<std::size_t>(bar)];
}

QString LabelText(const BarLayout& layout, int value) {
  return FromUtf8(layout.caption) + QString::number(value) + FromUtf8(layout.unit);
}

// A label of the dialog; the texts are shown as they are, never read as markup.
QLabel* MakeLabel(QWidget& parent, const char* name, const QRect& place, const QString& text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
  auto* label = new QLabel(text, &parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment);
  Place(*label, name, place);
  return label;
}

QPushButton* MakeButton(QWidget& parent, const char* name, const QRect& place,
                        std::string_view caption) {
  auto* button = new QPushButton(FromUtf8(caption), &parent);
  Place(*button, name, place);
  return button;
}

QLabel* MakePicture(QWidget& parent, const char* name, const QRect& place,
                    assets::XpmPicture image) {
  auto* picture = new QLabel(&parent);
  picture->setPixmap(QPixmap(image));
  Place(*picture, name, place);
  return picture;
}

}  // namespace

SettingsDialog::SettingsDialog(settings::SettingsRecord& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  MakeFixedDialog(*this, kClientSize);
  setWindowTitle(FromUtf8(kSettingsTitle));
  setWindowIcon(QIcon(QPixmap(assets::kChargePicture)));
  BuildControls();
  Load();
}

QScrollBar& SettingsDialog::BarOf(Bar bar) const { return *bars_[static_cast<std::size_t>(bar)]; }

// The controls in the order the focus visits them; the labels pass an access key on to the
// bar below them.
void SettingsDialog::BuildControls() {
  for (const BarLayout& layout : kBars) {
    const auto index = static_cast<std::size_t>(layout.bar);
    labels_[index] = MakeLabel(*this, layout.labelName, {8, layout.labelTop, 185, 26},
                               LabelText(layout, layout.initialValue));
    auto* bar =
        new ValueBar(layout.minimum, layout.maximum, layout.largeStep, layout.initialValue, this);
    Place(*bar, layout.barName, {8, layout.labelTop + 24, 185, 18});
    labels_[index]->setBuddy(bar);
    bars_[index] = bar;
    connect(bar, &QScrollBar::valueChanged, this,
            [this, which = layout.bar] { OnBarChanged(which); });
  }

  QLabel* record = MakeLabel(*this, "Label1", {8, 152, 257, 25}, FromUtf8(kMatchRecord));
  record->adjustSize();  // the label fits itself to its text, keeping its corner
  MakePicture(*this, "W", {72, 152, 32, 32},
              PlayerPicture(game::Player::White, game::Facing::Down));
  MakePicture(*this, "B", {120, 152, 32, 32},
              PlayerPicture(game::Player::Black, game::Facing::Down));
  wins_[game::Player::White] = MakeLabel(*this, "WWin", {72, 184, 33, 17}, QStringLiteral("0"),
                                         Qt::AlignRight | Qt::AlignTop);
  MakeLabel(*this, "Label3", {104, 184, 17, 17}, FromUtf8(kWinsSeparator));
  wins_[game::Player::Black] = MakeLabel(*this, "BWin", {120, 184, 33, 17}, QStringLiteral("0"));

  // The buttons are as wide as the longest caption, ｷｰｶｽﾀﾏｲｽﾞ, needs to keep clear of its frame.
  QPushButton* ok = MakeButton(*this, "OK", {197, 8, 63, 33}, kOkCaption);
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(*this, "Cancel", {197, 48, 63, 33}, kCancelCaption);
  QPushButton* clear = MakeButton(*this, "Clear_", {197, 88, 63, 33}, kClearCaption);
  QPushButton* customize =
      MakeButton(*this, "Customize", {197, 128, 63, 33}, kCustomizeCaption);

  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  // Escape rejects the dialog as this button does.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
  connect(customize, &QPushButton::clicked, this, [this] { OnCustomize(); });
}

// The time bar's minimum comes first, from the bars' initial values; the interval and the
// stock then raise it to its final value before the time limit goes in, so a stored time
// limit that fits its game is taken as it is. A value outside a bar's range ends up at the
// nearer end of the bar.
void SettingsDialog::Load() {
  UpdateTimeMinimum();
  ShowBarsAndWins();
  BarOf(Bar::Timing).setFocus(Qt::OtherFocusReason);
  CentreOnScreen(*this);
}

// The bars in the order of the table (interval, stock, time limit), each change running its
// handler; then the win counts.
void SettingsDialog::ShowBarsAndWins() {
  for (const BarLayout& layout : kBars) BarOf(layout.bar).setValue(settings_.*layout.setting);
  for (const game::Player player : game::kPlayers) {
    wins_[player]->setText(QString::number(game::WinsOf(settings_, player)));
  }
}

void SettingsDialog::OnBarChanged(Bar bar) {
  labels_[static_cast<std::size_t>(bar)]->setText(LabelText(LayoutOf(bar), BarOf(bar).value()));
  if (bar != Bar::Time) UpdateTimeMinimum();
}

// A minimum above the limit pulls the limit up with it (and its label follows); a lower one
// leaves it alone.
void SettingsDialog::UpdateTimeMinimum() {
  BarOf(Bar::Time).setMinimum(
      settings::MinimumTimeLimit(BarOf(Bar::Timing).value(), BarOf(Bar::Stock).value()));
}

void SettingsDialog::OnOk() {
  for (const BarLayout& layout : kBars) {
    settings_.*layout.setting = static_cast<std::int16_t>(BarOf(layout.bar).value());
  }
  accept();
}

void SettingsDialog::OnClear() {
  QMessageBox question(QMessageBox::Question, FromUtf8(kClearBoxTitle), FromUtf8(kClearBoxText),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.setDefaultButton(QMessageBox::Yes);
  if (question.exec() != QMessageBox::Yes) return;
  // The whole record goes back to its first state at once: Cancel cannot bring it back.
  settings::ResetSettings(settings_);
  ShowBarsAndWins();
}

void SettingsDialog::OnCustomize() {
  KeyDialog keys(settings_, this);
  keys.exec();
}

}  // namespace zelkomi::ui
