/*
 * Loads the charge picture and the eight player pictures with QImage and checks them pixel by
 * pixel: size, mask, number of colours, outline, and where faces and the spark lie. Pixel checks
 * run on the ARGB32 copy that Load makes. Opaque is the base of the geometry: OnRim builds on it,
 * and CountFeatures uses both to tell a face from the outline. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/pictures/Pictures.h"

namespace {

using zelkomi::assets::kChargePicture;
using zelkomi::assets::XpmPicture;

// A player's picture: Black's or White's, facing up, left, right or down (0-3).
XpmPicture PlayerPicture(bool black, int facing) {
  // The facing is used as an index unchecked, so callers must keep it within 0-3.
  return black ? zelkomi::assets::kBlackPictures[facing] : zelkomi::assets::kWhitePictures[facing];
}

constexpr int kSize = 32;
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// QImage treats images of different formats as unequal, so a common format makes == depend on the
// pixels alone.
QImage Load(XpmPicture picture) { return QImage(picture).convertToFormat(QImage::Format_ARGB32); }

// A position outside the image counts as not opaque, which lets OnRim ask for neighbours at -1 or
// 32 without reading past the edge.
bool Opaque(const QImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
         qAlpha(image.pixel(x, y)) == 255;
}

// The outline: opaque pixels that touch the transparent surround or the image's border.
bool OnRim(const QImage& image, int x, int y) {
  // Only the four direct neighbours count, not the diagonal ones. An opaque pixel at (13, 31) is
  // on the rim because (13, 32) lies outside the image.
  return Opaque(image, x, y) && (!Opaque(image, x - 1, y) || !Opaque(image, x + 1, y) ||
                                 !Opaque(image, x, y - 1) || !Opaque(image, x, y + 1));
}

// Eyes and mouth are drawn in the colour of the other player: black on White, white on Black.
struct Features {
  int left = 0;   // in columns 0-15
  int right = 0;  // in columns 16-31
};

Features CountFeatures(const QImage& image, bool black) {
  const QRgb featureColour = black ? kWhite : kBlack;
  Features features;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The rim is left out because White's outline is black, the same colour as its features;
      // counted in, it would give White a face in every facing.
      if (Opaque(image, x, y) && !OnRim(image, x, y) && image.pixel(x, y) == featureColour) {
        // The conditional yields the member itself, so the increment lands in it: x = 15 counts as
        // left, x = 16 as right.
        ++(x < kSize / 2 ? features.left : features.right);
      }
    }
  }
  return features;
}

struct NamedPicture {
  std::string name;
  XpmPicture picture;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const NamedPicture& named, std::ostream* os) { *os << named.name; }

std::vector<NamedPicture> AllPictures() {
  // The charge, then White's four and Black's four: 1 + 2 * 4 = 9 entries.
  std::vector<NamedPicture> pictures{{"charge", kChargePicture}};
  for (const bool black : {false, true}) {
    for (int facing = 0; facing < 4; ++facing) {
      // The order must match the facing index, or the test names would point to the wrong picture.
      constexpr const char* kFacings[] = {"up", "left", "right", "down"};
      pictures.push_back({std::string(black ? "black_" : "white_") + kFacings[facing],
                          PlayerPicture(black, facing)});
    }
  }
  return pictures;
}

class EveryPicture : public testing::TestWithParam<NamedPicture> {};

TEST_P(EveryPicture, Is32By32WithTransparentCornersAndAnOpaqueCentre) {
  // The picture is examined before conversion, because ARGB32 has an alpha channel whatever the
  // source had, and the check below would then pass for any picture.
  const QImage original(GetParam().picture);
  ASSERT_FALSE(original.isNull());
  EXPECT_EQ(original.size(), QSize(kSize, kSize));
  EXPECT_TRUE(original.hasAlphaChannel());

  const QImage image = Load(GetParam().picture);
  const std::pair<int, int> corners[] = {
      {0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}};
  for (const auto& [x, y] : corners) {
    EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << "corner " << x << "," << y;
  }
  for (int y = 14; y < 18; ++y) {
    for (int x = 14; x < 18; ++x) {
      EXPECT_TRUE(Opaque(image, x, y)) << "centre " << x << "," << y;
    }
  }
}

TEST_P(EveryPicture, UsesAtMostSixteenColoursCountingTransparency) {
  const QImage image = Load(GetParam().picture);
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // Transparent pixels are folded into the single value 0, whatever colour bits they carry.
      // Opaque black does not collide with it, since its alpha makes it 0xff000000.
      colours.insert(qAlpha(pixel) == 0 ? 0u : pixel);
    }
  }
  EXPECT_LE(colours.size(), 16u);
  for (const QRgb colour : colours) {
    EXPECT_TRUE(qAlpha(colour) == 0 || qAlpha(colour) == 255) << "only a mask, no half-tones";
  }
}

// GoogleTest builds the test names from this, so each name must be unique and hold only letters,
// digits and underscores.
std::string PictureName(const testing::TestParamInfo<NamedPicture>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, EveryPicture, testing::ValuesIn(AllPictures()), PictureName);

TEST(Pictures, AreNineDifferentImages) {
  const std::vector<NamedPicture> pictures = AllPictures();
  ASSERT_EQ(pictures.size(), 9u);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Starting at i + 1 compares each pair once and no picture with itself: 9 * 8 / 2 = 36
    // comparisons.
    for (std::size_t j = i + 1; j < pictures.size(); ++j) {
      EXPECT_NE(Load(pictures[i].picture), Load(pictures[j].picture))
          << pictures[i].name << " == " << pictures[j].name;
    }
  }
}

// Where a facing's eyes and mouth lie tells which way the head is turned.
struct FacingCase {
  bool black;
  int facing;
  // Whether at least one feature pixel is expected in that half; the number of pixels is not
  // checked.
  bool featuresLeft;
  bool featuresRight;
};

void PrintTo(const FacingCase& c, std::ostream* os) {
  *os << (c.black ? "Black" : "White") << " facing " << c.facing;
}

std::string FacingCaseName(const testing::TestParamInfo<FacingCase>& info) {
  constexpr const char* kFacings[] = {"Up", "Left", "Right", "Down"};
  return std::string(info.param.black ? "Black" : "White") + kFacings[info.param.facing];
}

class PlayerFacing : public testing::TestWithParam<FacingCase> {};

TEST_P(PlayerFacing, ShowsItsFeaturesOnTheSideItFaces) {
  const FacingCase& c = GetParam();
  const Features features = CountFeatures(Load(PlayerPicture(c.black, c.facing)), c.black);
  EXPECT_EQ(features.left > 0, c.featuresLeft) << features.left << " feature pixels on the left";
  EXPECT_EQ(features.right > 0, c.featuresRight)
      << features.right << " feature pixels on the right";
}

// Both players in all four facings: up shows no features, left and right show them in one half
// only, down in both.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PlayerFacing,
    testing::Values(FacingCase{false, 0, false, false}, FacingCase{false, 1, true, false},
                    FacingCase{false, 2, false, true}, FacingCase{false, 3, true, true},
                    FacingCase{true, 0, false, false}, FacingCase{true, 1, true, false},
                    FacingCase{true, 2, false, true}, FacingCase{true, 3, true, true}),
    FacingCaseName);

TEST(Pictures, LeftFacingIsTheMirrorImageOfRightFacing) {
  for (const bool black : {false, true}) {
    const QImage left = Load(PlayerPicture(black, 1));
    const QImage right = Load(PlayerPicture(black, 2));
    // Flips horizontally only: column x becomes 31 - x and the rows stay.
    EXPECT_EQ(left, right.mirrored(true, false)) << (black ? "Black" : "White");
  }
}

// A black disc on the green field needs an edge that is not black itself.
TEST(Pictures, BallsAreOutlinedVisiblyOnTheField) {
  for (const bool black : {false, true}) {
    for (int facing = 0; facing < 4; ++facing) {
      const QImage image = Load(PlayerPicture(black, facing));
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          if (!OnRim(image, x, y)) continue;
          const QRgb pixel = image.pixel(x, y);
          if (black) {
            EXPECT_NE(pixel, kBlack) << "Black facing " << facing << " at " << x << "," << y;
            EXPECT_LT(qGreen(pixel), 128) << "rim too close to the field's green";
          } else {
            EXPECT_EQ(pixel, kBlack) << "White facing " << facing << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

// Yellow needs green above 200 and red needs it below 80, so no pixel is both; an orange such as
// (255, 160, 0) is neither.
bool IsYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 100; }
bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }
bool IsDark(QRgb p) { return qRed(p) < 64 && qGreen(p) < 64 && qBlue(p) < 64; }

TEST(Pictures, ChargeHasASparkInTheTopRightCorner) {
  const QImage image = Load(kChargePicture);
  int yellow = 0;
  int red = 0;
  int sparkOutsideCorner = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!Opaque(image, x, y)) continue;
      const QRgb pixel = image.pixel(x, y);
      // Columns 22-31 of rows 0-7.
      const bool inCorner = x >= 22 && y < 8;
      if (IsYellow(pixel) || IsRed(pixel)) {
        if (!inCorner) ++sparkOutsideCorner;
        // The enclosing condition leaves only the two colours, so a pixel that is not yellow is
        // red here.
        ++(IsYellow(pixel) ? yellow : red);
      }
    }
  }
  EXPECT_GE(yellow, 3);
  EXPECT_GE(red, 3);
  EXPECT_EQ(sparkOutsideCorner, 0);
}

TEST(Pictures, ChargeIsABlackBallAbout26PixelsAcrossInTheLowerPart) {
  const QImage image = Load(kChargePicture);
  int opaque = 0;
  int dark = 0;
  int widest = 0;
  for (int y = kSize / 2; y < kSize; ++y) {
    int width = 0;
    for (int x = 0; x < kSize; ++x) {
      if (!Opaque(image, x, y)) continue;
      ++opaque;
      // Counts the opaque pixels of the row, not the distance between its ends, so a gap would
      // make the row narrower.
      ++width;
      if (IsDark(image.pixel(x, y))) ++dark;
    }
    widest = std::max(widest, width);
  }
  // In whole numbers 512 * 6 / 10 = 307 pixels, about 60% of the lower half.
  EXPECT_GE(opaque, kSize * kSize / 2 * 6 / 10) << "the ball fills the lower half";
  // Cross-multiplied to stay in integers: at least 80% must be dark, so 400 opaque pixels need 320
  // dark ones.
  EXPECT_GE(dark * 10, opaque * 8) << "mostly black";
  EXPECT_GE(widest, 24);
  EXPECT_LE(widest, 28);
  EXPECT_TRUE(Opaque(image, 13, kSize - 1)) << "the ball rests on the bottom edge";
}

TEST(Pictures, ChargeHasAWhiteCollarAndFuseAboveTheBall) {
  const QImage image = Load(kChargePicture);
  int white = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (Opaque(image, x, y) && image.pixel(x, y) == kWhite) ++white;
    }
  }
  EXPECT_GE(white, 12);
}

}  // namespace
