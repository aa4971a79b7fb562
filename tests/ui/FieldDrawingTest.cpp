// What the field shows: its size, the pieces on their cells, the ground, the stacking of
// pieces, overlay and blast bars, and crisp pictures at a desktop scale of 2.
#include <QMenuBar>
#include <QPainter>
#include <string>
#include <vector>

#include "game/Field.h"
#include "platform/Twips.h"
#include "tests/ui/WindowFixture.h"
#include "ui/FieldGeometry.h"

namespace zelkomi::ui::testing {
namespace {

using game::Facing;
using game::Picture;
using game::Player;

constexpr int kCell = 32;

// What the field must show where one picture lies over whatever lies beneath.
QRgb Over(const QImage& picture, int x, int y, QRgb beneath) {
  const QRgb pixel = picture.pixel(x, y);
  return qAlpha(pixel) == 255 ? pixel : beneath;
}

// Checks a 32 x 32 square of the field against the pictures stacked there, back to front,
// over the ground.
void ExpectSquare(const QImage& field, QPoint topLeft, const std::vector<QImage>& backToFront) {
  int wrong = 0;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      QRgb expected = kGround;
      for (const QImage& picture : backToFront) expected = Over(picture, x, y, expected);
      if (field.pixel(topLeft.x() + x, topLeft.y() + y) != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels differ in the square at " << topLeft.x() << "," << topLeft.y();
}

class FieldDrawingTest : public WindowFixture {
 protected:
  void MoveToCell(Picture picture, int column, int row) {
    window_->MovePicture(
        picture, game::Cell{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
  }
  // The cross of a blast on a cell: red bars 28 px thick 2 px in, orange ones 24 px 4 px in.
  void ShowCrossOn(std::int16_t column, std::int16_t row) {
    window_->ShowBlastBars(game::Cell{column, row});
  }
};

// In twips, as the field is measured: 15 to the pixel.
TEST(BlastBarsTest, TheCrossLiesInTheChargesRowAndColumn) {
  const BlastBars expected{.outerVertical = {1470, 0, 420, 4320},
                           .innerVertical = {1500, 0, 360, 4320},
                           .outerHorizontal = {0, 3390, 6240, 420},
                           .innerHorizontal = {0, 3420, 6240, 360}};
  EXPECT_EQ(BarsAround(game::Cell{3, 7}), expected);
}

TEST_F(FieldDrawingTest, FieldBelowTheMenuBarIsExactly416By288Pixels) {
  window_->show();
  const QWidget& field = window_->Field();
  EXPECT_EQ(field.size(), QSize(416, 288));
  EXPECT_EQ(field.geometry().top(), window_->menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(window_->size(), QSize(416, window_->menuBar()->height() + 288));
  // A fixed size: the user cannot resize the window, and it offers no maximise button.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zelkomi"));
  EXPECT_FALSE(window_->windowIcon().isNull());
}

TEST_F(FieldDrawingTest, PiecesStartOnTheirCellsFacingDown) {
  const QImage field = GrabField();
  ExpectSquare(field, {0, 0}, {PictureOf(Picture::White)});
  ExpectSquare(field, {384, 256}, {PictureOf(Picture::Black)});
  ExpectSquare(field, {192, 128}, {PictureOf(Picture::Charge)});
}

TEST_F(FieldDrawingTest, GroundIsExactlyGreenWhereNothingLies) {
  const QImage field = GrabField();
  const QRect pieces[] = {{0, 0, 32, 32}, {384, 256, 32, 32}, {192, 128, 32, 32}};
  int wrong = 0;
  for (int y = 0; y < field.height(); ++y) {
    for (int x = 0; x < field.width(); ++x) {
      const bool underPiece = std::any_of(std::begin(pieces), std::end(pieces),
                                          [&](const QRect& piece) { return piece.contains(x, y); });
      if (!underPiece && field.pixel(x, y) != kGround) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

struct FacingCase {
  Player player;
  Facing facing;
};

class FacingTest : public FieldDrawingTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, EachFacingShowsItsOwnPicture) {
  const auto [player, facing] = GetParam();
  const Picture picture = player == Player::White ? Picture::White : Picture::Black;
  window_->SetFacing(player, facing);
  MoveToCell(picture, 3, 2);
  ExpectSquare(GrabField(), {3 * kCell, 2 * kCell}, {PictureOf(picture, facing)});
}

INSTANTIATE_TEST_SUITE_P(AllFacings, FacingTest,
                         ::testing::Values(FacingCase{Player::White, Facing::Up},
                                           FacingCase{Player::White, Facing::Left},
                                           FacingCase{Player::White, Facing::Right},
                                           FacingCase{Player::White, Facing::Down},
                                           FacingCase{Player::Black, Facing::Up},
                                           FacingCase{Player::Black, Facing::Left},
                                           FacingCase{Player::Black, Facing::Right},
                                           FacingCase{Player::Black, Facing::Down}));

TEST_F(FieldDrawingTest, BlackLiesOverWhiteAndTheChargeOverBoth) {
  window_->SetFacing(Player::White, Facing::Left);
  window_->SetFacing(Player::Black, Facing::Right);
  for (Picture picture : {Picture::White, Picture::Black, Picture::Charge}) {
    MoveToCell(picture, 4, 5);
  }
  ExpectSquare(GrabField(), {4 * kCell, 5 * kCell},
               {PictureOf(Picture::White, Facing::Left), PictureOf(Picture::Black, Facing::Right),
                PictureOf(Picture::Charge)});
}

TEST_F(FieldDrawingTest, HiddenPlayerShowsWhatLiesBeneath) {
  MoveToCell(Picture::Black, 0, 0);
  window_->SetPlayerVisible(Player::Black, false);
  EXPECT_FALSE(window_->Field().IsPictureVisible(Picture::Black));
  ExpectSquare(GrabField(), {0, 0}, {PictureOf(Picture::White)});
}

TEST_F(FieldDrawingTest, OverlayTextLiesOverTheCharge) {
  // The charge on (5, 4) lies under the text's first letters.
  MoveToCell(Picture::Charge, 5, 4);
  const QImage charge = PictureOf(Picture::Charge);
  window_->ShowMessage("タイムアップ", 3);
  const QImage field = GrabField();
  int redOverCharge = 0;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      const QRgb own = charge.pixel(x, y);
      if (qAlpha(own) == 255 && own != kRed && field.pixel(5 * kCell + x, 4 * kCell + y) == kRed) {
        ++redOverCharge;
      }
    }
  }
  // Drawn the other way round, not one pixel of the charge would be red.
  EXPECT_GT(redOverCharge, 10);
}

TEST_F(FieldDrawingTest, BlastBarsShowTheirBandsAcrossTheField) {
  ShowCrossOn(6, 4);
  const QImage field = GrabField();
  // Across a cell of each arm: 2 px ground, 2 px red, 24 px orange, 2 px red, 2 px ground.
  std::vector<QRgb> band;
  for (int i = 0; i < kCell; ++i) {
    band.push_back(i < 2 || i >= 30 ? kGround : (i < 4 || i >= 28) ? kRed : kOrange);
  }
  for (int i = 0; i < kCell; ++i) {
    EXPECT_EQ(field.pixel(6 * kCell + i, 80), band[i]) << "vertical arm, x offset " << i;
    EXPECT_EQ(field.pixel(100, 4 * kCell + i), band[i]) << "horizontal arm, y offset " << i;
  }
  // The arms run the whole width and height of the field.
  EXPECT_EQ(field.pixel(6 * kCell + 10, 0), kOrange);
  EXPECT_EQ(field.pixel(6 * kCell + 10, 287), kOrange);
  EXPECT_EQ(field.pixel(0, 4 * kCell + 10), kOrange);
  EXPECT_EQ(field.pixel(415, 4 * kCell + 10), kOrange);
}

TEST_F(FieldDrawingTest, OrangeBarsLieOverRedAndBarsOverEverything) {
  // Both players, the charge and the overlay under the cross on (6, 4).
  MoveToCell(Picture::White, 6, 4);
  MoveToCell(Picture::Black, 6, 7);
  window_->ShowMessage("タイムアップ", 3);
  ShowCrossOn(6, 4);
  const QImage field = GrabField();
  const QPoint cell(6 * kCell, 4 * kCell);
  // Where a red band crosses an orange arm, the orange is on top.
  EXPECT_EQ(field.pixel(cell + QPoint(10, 2)), kOrange);
  EXPECT_EQ(field.pixel(cell + QPoint(2, 10)), kOrange);
  EXPECT_EQ(field.pixel(cell + QPoint(2, 2)), kRed);
  // Over the pieces and the text the orange arms are unbroken.
  int notOrange = 0;
  for (int y = 0; y < 288; ++y) {
    for (int x = 4; x < 28; ++x) notOrange += field.pixel(6 * kCell + x, y) != kOrange;
  }
  for (int x = 0; x < 416; ++x) {
    for (int y = 4; y < 28; ++y) notOrange += field.pixel(x, 4 * kCell + y) != kOrange;
  }
  EXPECT_EQ(notOrange, 0);
}

TEST_F(FieldDrawingTest, HiddenBarsLeaveTheGround) {
  ShowCrossOn(3, 2);
  window_->HideBlastBars();
  const QImage field = GrabField();
  for (int i = 0; i < kCell; ++i) {
    EXPECT_EQ(field.pixel(3 * kCell + i, 200), kGround);
    EXPECT_EQ(field.pixel(300, 2 * kCell + i), kGround);
  }
}

TEST_F(FieldDrawingTest, PicturesStayCrispAtDoubleScale) {
  QImage doubled(832, 576, QImage::Format_ARGB32);
  doubled.setDevicePixelRatio(2);
  window_->Field().render(&doubled);
  const QImage single = GrabField();
  int blurred = 0;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      const QRgb expected = single.pixel(x, y);
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) blurred += doubled.pixel(2 * x + dx, 2 * y + dy) != expected;
      }
    }
  }
  EXPECT_EQ(blurred, 0);
}

}  // namespace
}  // namespace zelkomi::ui::testing
