#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <set>
#include <vector>

#include "assets/desktop/IconScaling.h"

namespace zelkomi::assets {
namespace {

// The charge picture as the build reads it, 32 x 32 with a transparent surround.
QImage Charge() {
  return QImage(QStringLiteral(ZELKOMI_CHARGE_PICTURE)).convertToFormat(QImage::Format_ARGB32);
}

std::set<QRgb> Colours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

// How each icon size holds the 32 px picture: source pixels per icon pixel, icon pixels per
// source pixel, and the transparent margin on each side.
struct IconCase {
  int size;
  int shrink;
  int grow;
  int margin;
};

const std::vector<IconCase> kCases{
    {16, 2, 1, 0}, {22, 2, 1, 3}, {32, 1, 1, 0}, {48, 1, 1, 8}, {64, 1, 2, 0}, {128, 1, 4, 0},
};

TEST(IconPicture, EveryIconPixelIsAPictureOrAMarginPixel) {
  const QImage charge = Charge();
  ASSERT_EQ(charge.size(), QSize(32, 32));
  for (const IconCase& c : kCases) {
    const QImage icon = IconPicture(charge, c.size);
    ASSERT_EQ(icon.size(), QSize(c.size, c.size)) << c.size;
    const int inner = 32 / c.shrink * c.grow;
    int mismatches = 0;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const int ix = x - c.margin;
        const int iy = y - c.margin;
        const bool inPicture = ix >= 0 && iy >= 0 && ix < inner && iy < inner;
        // Shrunk: the lower right pixel of each block; grown: each pixel an n x n block.
        const QRgb expected = inPicture ? charge.pixel(ix / c.grow * c.shrink + c.shrink - 1,
                                                       iy / c.grow * c.shrink + c.shrink - 1)
                                        : qRgba(0, 0, 0, 0);
        if (icon.pixel(x, y) != expected) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << c.size << " px";
  }
}

TEST(IconPicture, BlendsNoColourAndKeepsTheFuseAndItsSpark) {
  const QImage charge = Charge();
  const std::set<QRgb> pictureColours = Colours(charge);
  for (const int size : kIconSizes) {
    const QImage icon = IconPicture(charge, size);
    for (const QRgb colour : Colours(icon))
      EXPECT_TRUE(pictureColours.contains(colour)) << size << " px: " << std::hex << colour;
    // Even the smallest icon shows the white fuse and the yellow and red spark.
    const std::set<QRgb> iconColours = Colours(icon);
    for (const QRgb colour : {qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(255, 0, 0)})
      EXPECT_TRUE(iconColours.contains(colour)) << size << " px lacks " << std::hex << colour;
  }
}

TEST(IconPicture, ANullPictureGivesATransparentIcon) {
  const QImage icon = IconPicture(QImage(), 16);
  ASSERT_EQ(icon.size(), QSize(16, 16));
  EXPECT_EQ(Colours(icon), std::set<QRgb>{qRgba(0, 0, 0, 0)});
}

// The build's icon tool wrote the same pixels into the icon theme's folders.
TEST(BuiltIcons, AreTheIconPicturesInTheThemesFolders) {
  const QImage charge = Charge();
  for (const int size : kIconSizes) {
    const QString file = QStringLiteral(ZELKOMI_ICON_FOLDER "/%1x%1/apps/zelkomi.png").arg(size);
    const QImage built = QImage(file).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(built.isNull()) << file.toStdString();
    EXPECT_EQ(built, IconPicture(charge, size)) << file.toStdString();
  }
}

}  // namespace
}  // namespace zelkomi::assets
