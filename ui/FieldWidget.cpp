#include "ui/FieldWidget.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zelkomi::ui {

namespace {

constexpr auto kOverlayFace = "ＭＳ ゴシック";
constexpr int kOverlayPixelSize = 48;

QRectF ToPixels(const BarRect& twips) {
  return {platform::TwipsToPixels(twips.left), platform::TwipsToPixels(twips.top),
          platform::TwipsToPixels(twips.width), platform::TwipsToPixels(twips.height)};
}

std::size_t IndexOf(game::Picture picture) {
  switch (picture) {
    case game::Picture::White: return 0;
    case game::Picture::Black: return 1;
    case game::Picture::Charge: return 2;
  }
  return 0;
}

}  // namespace

QFont OverlayFont() {
  // fontconfig knows no "ＭＳ ゴシック" and would hand out a Latin face: name the Japanese
  // Gothic face that stands in for it.
  static const bool substituted = [] {
    QFont::insertSubstitution(QString::fromUtf8(kOverlayFace), QStringLiteral("IPAGothic"));
    return true;
  }();
  (void)substituted;
  QFont font(QString::fromUtf8(kOverlayFace));
  font.setPixelSize(kOverlayPixelSize);
  font.setWeight(QFont::Normal);
  return font;
}

FieldWidget::FieldWidget(QWidget* parent) : QWidget(parent), overlayFont_(OverlayFont()) {
  setFixedSize(kFieldWidthPixels, kFieldHeightPixels);
  setFocusPolicy(Qt::NoFocus);
  // paintEvent covers every pixel, starting with the ground.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

FieldWidget::Piece& FieldWidget::PieceOf(game::Picture picture) {
  return pieces_[IndexOf(picture)];
}

const FieldWidget::Piece& FieldWidget::PieceOf(game::Picture picture) const {
  return pieces_[IndexOf(picture)];
}

// Only the cells a piece leaves and takes are drawn again: a move reaches the screen as two
// cells, not as the whole field.
void FieldWidget::UpdatePiece(const Piece& piece) {
  update(QRectF(piece.topLeft, piece.image.size()).toAlignedRect());
}

void FieldWidget::SetImage(game::Picture picture, const QPixmap& image) {
  Piece& piece = PieceOf(picture);
  if (piece.image.cacheKey() == image.cacheKey()) return;  // a step without a turn
  UpdatePiece(piece);
  piece.image = image;
  UpdatePiece(piece);
}

void FieldWidget::MovePicture(game::Picture picture, QPointF topLeftPixels) {
  Piece& piece = PieceOf(picture);
  UpdatePiece(piece);
  piece.topLeft = topLeftPixels;
  UpdatePiece(piece);
}

void FieldWidget::SetPictureVisible(game::Picture picture, bool visible) {
  Piece& piece = PieceOf(picture);
  piece.visible = visible;
  UpdatePiece(piece);
}

bool FieldWidget::IsPictureVisible(game::Picture picture) const { return PieceOf(picture).visible; }

void FieldWidget::ShowBars(const BlastBars& barsTwips) {
  bars_ = {ToPixels(barsTwips.outerVertical), ToPixels(barsTwips.outerHorizontal),
           ToPixels(barsTwips.innerVertical), ToPixels(barsTwips.innerHorizontal)};
  barsShown_ = true;
  update();
}

void FieldWidget::HideBars() {
  barsShown_ = false;
  update();
}

void FieldWidget::SetOverlay(const QString& text, bool shown) {
  overlayText_ = text;
  overlayShown_ = shown;
  update();
}

void FieldWidget::paintEvent(QPaintEvent*) {
  // No smooth pixmap transform: at a desktop scale of 2 each picture pixel stays a crisp block.
  QPainter painter(this);
  painter.fillRect(rect(), kGroundColour);
  for (game::Picture picture :
       {game::Picture::White, game::Picture::Black, game::Picture::Charge}) {
    const Piece& piece = PieceOf(picture);
    if (piece.visible && !piece.image.isNull()) painter.drawPixmap(piece.topLeft, piece.image);
  }
  if (overlayShown_) {
    // The text starts at the box's fixed corner and grows to the right from there.
    painter.setFont(overlayFont_);
    painter.setPen(kRedColour);
    const QPointF corner(platform::TwipsToPixels(kOverlayLeftTwips),
                         platform::TwipsToPixels(kOverlayTopTwips));
    painter.drawText(corner + QPointF(0, QFontMetricsF(overlayFont_).ascent()), overlayText_);
  }
  if (barsShown_) {
    painter.fillRect(bars_.outerVertical, kRedColour);
    painter.fillRect(bars_.outerHorizontal, kRedColour);
    painter.fillRect(bars_.innerVertical, kOrangeColour);
    painter.fillRect(bars_.innerHorizontal, kOrangeColour);
  }
}

}  // namespace zelkomi::ui
