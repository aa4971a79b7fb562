#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>

#include "game/GameView.h"
#include "platform/Twips.h"
#include "ui/FieldGeometry.h"

namespace zelkomi::ui {

inline constexpr QColor kGroundColour{0, 192, 0};
inline constexpr QColor kRedColour{255, 0, 0};
inline constexpr QColor kOrangeColour{255, 128, 0};

// The field in pixels: 13 x 9 cells of 32 px, 416 x 288.
inline constexpr int kFieldWidthPixels = kFieldWidthTwips / platform::kTwipsPerPixel;
inline constexpr int kFieldHeightPixels = kFieldHeightTwips / platform::kTwipsPerPixel;
static_assert(kFieldWidthPixels * platform::kTwipsPerPixel == kFieldWidthTwips);
static_assert(kFieldHeightPixels * platform::kTwipsPerPixel == kFieldHeightTwips);

// Every message starts at one fixed corner, (123.5, 120) px: where a box of 2535 x 720 twips
// (the size of "Message" in the overlay's font) sits centred on the field. Short texts so
// stand left of the centre and long ones reach further right; none is centred afresh.
inline constexpr double kOverlayLeftTwips = (kFieldWidthTwips - 2535) / 2.0;
inline constexpr double kOverlayTopTwips = (kFieldHeightTwips - 720) / 2.0;

// The overlay's red letters: 36 points of the Japanese Gothic face at 96 dpi, set in pixels
// so that the desktop's dpi does not change them.
QFont OverlayFont();

// The whole field on one surface, back to front: the green ground, White, Black, the charge,
// the overlay text and the four blast bars (red under orange).
class FieldWidget : public QWidget {
 public:
  explicit FieldWidget(QWidget* parent = nullptr);

  void SetImage(game::Picture picture, const QPixmap& image);
  void MovePicture(game::Picture picture, QPointF topLeftPixels);
  void SetPictureVisible(game::Picture picture, bool visible);
  bool IsPictureVisible(game::Picture picture) const;

  // The bars come in twips, the way the game lays them out.
  void ShowBars(const BlastBars& barsTwips);
  void HideBars();

  void SetOverlay(const QString& text, bool shown);
  const QString& OverlayText() const { return overlayText_; }
  bool IsOverlayShown() const { return overlayShown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Piece {
    QPixmap image;
    QPointF topLeft;
    bool visible = true;
  };
  Piece& PieceOf(game::Picture picture);
  const Piece& PieceOf(game::Picture picture) const;
  void UpdatePiece(const Piece& piece);

  std::array<Piece, 3> pieces_;
  struct BarRects {
    QRectF outerVertical, outerHorizontal, innerVertical, innerHorizontal;
  } bars_;
  bool barsShown_ = false;
  QString overlayText_;
  bool overlayShown_ = false;
  QFont overlayFont_;
};

}  // namespace zelkomi::ui
