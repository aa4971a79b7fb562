// The desktop icons: each size drawn for itself and filling its square, whole pixels at the
// small sizes, the black kept apart from any panel by a light rim, the fuse and the spark at
// every size; and the files the build wrote into the icon theme's folders.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <set>

#include "assets/desktop/ChargeIcon.h"

namespace zelkomi::assets {
namespace {

std::set<QRgb> Colours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

QRect Drawn(const QImage& image) {
  QRect drawn;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) drawn |= QRect(x, y, 1, 1);
  return drawn;
}

// Off the icon counts as transparent: the panel is there.
bool Opaque(const QImage& image, int x, int y) {
  return image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) == 255;
}

TEST(ChargeIcon, EverySizeFillsItsSquare) {
  for (const int size : kIconSizes) {
    const QImage icon = ChargeIcon(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    const QRect drawn = Drawn(icon);
    // A smaller drawing in a margin (22 px as 16, 48 px as 32) would fill 73 % or less.
    EXPECT_GE(drawn.width() * 100, size * 85) << size << " px: " << drawn.width() << " wide";
    EXPECT_GE(drawn.height() * 100, size * 85) << size << " px: " << drawn.height() << " high";
  }
}

TEST(ChargeIcon, SmallSizesAreWholePixelsOfTheDrawingsColours) {
  const std::set<QRgb> drawing{qRgba(0, 0, 0, 0),      qRgb(0xe0, 0xe0, 0xe0), qRgb(0, 0, 0),
                               qRgb(0x48, 0x48, 0x48), qRgb(0x80, 0x80, 0x80), qRgb(255, 255, 255),
                               qRgb(255, 255, 0),      qRgb(255, 0, 0)};
  for (const int size : kIconSizes) {
    if (size > kLargestWholePixelIcon) continue;
    for (const QRgb colour : Colours(ChargeIcon(size))) {
      EXPECT_TRUE(drawing.contains(colour)) << size << " px: " << std::hex << colour;
    }
  }
}

// On a dark panel the black would melt into it: every dark pixel has only opaque pixels
// around it, the rim among them.
TEST(ChargeIcon, TheBlackHasALightRimAtEverySize) {
  for (const int size : kIconSizes) {
    const QImage icon = ChargeIcon(size);
    int touching = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb pixel = icon.pixel(x, y);
        const bool dark = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 96;
        if (qAlpha(pixel) == 0 || !dark) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (!Opaque(icon, x + dx, y + dy)) ++touching;
      }
    }
    EXPECT_EQ(touching, 0) << size << " px: dark pixels touch the panel";
    int rim = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (icon.pixel(x, y) == qRgb(0xe0, 0xe0, 0xe0)) ++rim;
    EXPECT_GE(rim, size) << size << " px: no light rim";
  }
}

TEST(ChargeIcon, EverySizeShowsTheFuseAndTheSpark) {
  for (const int size : kIconSizes) {
    const std::set<QRgb> colours = Colours(ChargeIcon(size));
    for (const QRgb colour : {qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(255, 0, 0)})
      EXPECT_TRUE(colours.contains(colour)) << size << " px lacks " << std::hex << colour;
  }
}

TEST(ChargeIcon, EachSizeIsDrawnForItself) {
  // Neighbouring sizes are not the same picture with a border: the smaller one does not
  // lie in the middle of the larger one.
  for (std::size_t i = 0; i + 1 < kIconSizes.size(); ++i) {
    const QImage smaller = ChargeIcon(kIconSizes[i]);
    const QImage larger = ChargeIcon(kIconSizes[i + 1]);
    const int margin = (larger.width() - smaller.width()) / 2;
    EXPECT_NE(larger.copy(margin, margin, smaller.width(), smaller.height()), smaller)
        << kIconSizes[i + 1] << " px is " << kIconSizes[i] << " px padded";
  }
}

TEST(ChargeIcon, TheScalableDrawingIsASquareSvgDocument) {
  QXmlStreamReader svg(ChargeIconSvg());
  ASSERT_TRUE(svg.readNextStartElement());
  EXPECT_EQ(svg.name(), QStringLiteral("svg"));
  EXPECT_EQ(svg.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 256 256"));
  int shapes = 0;
  while (svg.readNextStartElement()) {
    ++shapes;
    svg.skipCurrentElement();
  }
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  EXPECT_GE(shapes, 8);
}

// The build's icon tool wrote the same drawings into the icon theme's folders.
TEST(BuiltIcons, AreTheDrawingsInTheThemesFolders) {
  for (const int size : kIconSizes) {
    const QString file = QStringLiteral(ZELKOMI_ICON_FOLDER "/%1x%1/apps/zelkomi.png").arg(size);
    const QImage built = QImage(file).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(built.isNull()) << file.toStdString();
    EXPECT_EQ(built, ChargeIcon(size)) << file.toStdString();
  }
  QFile svg(QStringLiteral(ZELKOMI_ICON_FOLDER "/scalable/apps/zelkomi.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(svg.readAll()), ChargeIconSvg());
}

}  // namespace
}  // namespace zelkomi::assets
