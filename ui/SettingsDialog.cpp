#include "ui/SettingsDialog.h"

#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include "assets/pictures/Pictures.h"
#include "ui/CentreOnScreen.h"
#include "ui/DialogFrame.h"
#include "ui/KeyDialog.h"
#include "ui/ValueBar.h"

namespace zelkomi::ui {

namespace {

constexpr QSize kClientSize{267, 207};

// The bars as they were drawn, before the settings are loaded into them.
constexpr int kTimingMinimum = 5;
constexpr int kTimingMaximum = 10;
constexpr int kTimingLargeStep = 1;
constexpr int kDesignedTiming = 5;
constexpr int kStockMinimum = 1;
constexpr int kStockMaximum = 30;
constexpr int kStockLargeStep = 5;
constexpr int kDesignedStock = 5;
constexpr int kDesignedTimeMinimum = 0;
constexpr int kTimeMaximum = 1000;
constexpr int kTimeLargeStep = 100;
constexpr int kDesignedTime = 600;

QString TimingText(int seconds) {
  return QStringLiteral("爆発までの時間(&T&ﾀ)：") + QString::number(seconds) + QStringLiteral("秒");
}

QString StockText(int stock) {
  return QStringLiteral("ストック数(&S&ｽ)：") + QString::number(stock);
}

QString TimeText(int seconds) {
  return QStringLiteral("制限時間(&I&ｾ)：") + QString::number(seconds) + QStringLiteral("秒");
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
                        const QString& caption) {
  auto* button = new QPushButton(caption, &parent);
  Place(*button, name, place);
  return button;
}

QLabel* MakePicture(QWidget& parent, const char* name, const QRect& place, const char* image) {
  auto* picture = new QLabel(&parent);
  picture->setPixmap(QPixmap(QString::fromLatin1(image)));
  Place(*picture, name, place);
  return picture;
}

std::int16_t ToSetting(int barValue) { return static_cast<std::int16_t>(barValue); }

}  // namespace

FoskSet::FoskSet(settings::SettingsRecord& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  MakeFixedDialog(*this, kClientSize);
  setWindowTitle(QStringLiteral("設定"));
  setWindowIcon(QIcon(QPixmap(QString::fromLatin1(assets::kChargePicture))));
  BuildControls();
  Load();
}

// The controls in the order the focus visits them; the labels pass an access key on to the
// bar below them.
void FoskSet::BuildControls() {
  timingLabel_ = MakeLabel(*this, "LTiming", {8, 8, 185, 26}, TimingText(kDesignedTiming));
  timing_ = new ValueBar(kTimingMinimum, kTimingMaximum, kTimingLargeStep, kDesignedTiming, this);
  Place(*timing_, "STiming", {8, 32, 185, 18});
  timingLabel_->setBuddy(timing_);

  stockLabel_ = MakeLabel(*this, "LStock", {8, 56, 185, 26}, StockText(kDesignedStock));
  stock_ = new ValueBar(kStockMinimum, kStockMaximum, kStockLargeStep, kDesignedStock, this);
  Place(*stock_, "SStock", {8, 80, 185, 18});
  stockLabel_->setBuddy(stock_);

  timeLabel_ = MakeLabel(*this, "LTime", {8, 104, 185, 26}, TimeText(kDesignedTime));
  time_ = new ValueBar(kDesignedTimeMinimum, kTimeMaximum, kTimeLargeStep, kDesignedTime, this);
  Place(*time_, "STime", {8, 128, 185, 18});
  timeLabel_->setBuddy(time_);

  QLabel* record = MakeLabel(*this, "Label1", {8, 152, 257, 25}, QStringLiteral("対戦成績"));
  record->adjustSize();  // the label fits itself to its text, keeping its corner
  MakePicture(*this, "W", {72, 152, 32, 32}, assets::PlayerPicture(false, assets::kFacingDown));
  MakePicture(*this, "B", {120, 152, 32, 32}, assets::PlayerPicture(true, assets::kFacingDown));
  whiteWins_ = MakeLabel(*this, "WWin", {72, 184, 33, 17}, QStringLiteral("0"),
                         Qt::AlignRight | Qt::AlignTop);
  MakeLabel(*this, "Label3", {104, 184, 17, 17}, QStringLiteral("："));
  blackWins_ = MakeLabel(*this, "BWin", {120, 184, 33, 17}, QStringLiteral("0"));

  QPushButton* ok = MakeButton(*this, "OK", {200, 8, 57, 33}, QStringLiteral("&OK"));
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(*this, "Cancel", {200, 48, 57, 33}, QStringLiteral("&ｷｬﾝｾﾙ"));
  QPushButton* clear = MakeButton(*this, "Clear_", {200, 88, 57, 33}, QStringLiteral("&ｸﾘｱ"));
  QPushButton* customize =
      MakeButton(*this, "Customize", {200, 128, 57, 33}, QStringLiteral("ｷｰ&ｶｽﾀﾏｲｽﾞ"));

  connect(timing_, &QScrollBar::valueChanged, this, [this] { OnTimingChanged(); });
  connect(stock_, &QScrollBar::valueChanged, this, [this] { OnStockChanged(); });
  connect(time_, &QScrollBar::valueChanged, this, [this] { OnTimeChanged(); });
  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  // Escape rejects the dialog as this button does.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
  connect(customize, &QPushButton::clicked, this, [this] { OnCustomize(); });
}

// The time bar's minimum comes first, from the bars as drawn; the interval and the stock
// then raise it to its final value before the time limit goes in, so a stored time limit
// that fits its game is taken as it is. A value outside a bar's range ends up at the
// nearer end of the bar.
void FoskSet::Load() {
  UpdateTimeMinimum();
  ShowBarsAndWins();
  timing_->setFocus(Qt::OtherFocusReason);
  CentreOnScreen(*this);
}

void FoskSet::ShowBarsAndWins() {
  timing_->setValue(settings_.BlastInterval);
  stock_->setValue(settings_.Stock);
  time_->setValue(settings_.TimeLimit);
  whiteWins_->setText(QString::number(settings_.WhiteWins));
  blackWins_->setText(QString::number(settings_.BlackWins));
}

void FoskSet::OnTimingChanged() {
  timingLabel_->setText(TimingText(timing_->value()));
  UpdateTimeMinimum();
}

void FoskSet::OnStockChanged() {
  stockLabel_->setText(StockText(stock_->value()));
  UpdateTimeMinimum();
}

void FoskSet::OnTimeChanged() { timeLabel_->setText(TimeText(time_->value())); }

// The time limit leaves room for two blasts for every life of the stock. A minimum above the
// limit pulls the limit up with it (and its label follows); a lower one leaves it alone.
void FoskSet::UpdateTimeMinimum() { time_->setMinimum(timing_->value() * stock_->value() * 2); }

void FoskSet::OnOk() {
  settings_.BlastInterval = ToSetting(timing_->value());
  settings_.Stock = ToSetting(stock_->value());
  settings_.TimeLimit = ToSetting(time_->value());
  accept();
}

void FoskSet::OnClear() {
  QMessageBox question(QMessageBox::Question, QStringLiteral("データクリア"),
                       QStringLiteral("データと設定が最初の状態に戻ります。") + QLatin1Char('\n') +
                           QStringLiteral("初期化してもよろしいですか？"),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.setDefaultButton(QMessageBox::Yes);
  if (question.exec() != QMessageBox::Yes) return;
  // The whole record goes back to its first state at once: Cancel cannot bring it back.
  settings::ResetSettings(settings_);
  ShowBarsAndWins();
}

void FoskSet::OnCustomize() {
  FoskKey keys(settings_, this);
  keys.exec();
}

}  // namespace zelkomi::ui
