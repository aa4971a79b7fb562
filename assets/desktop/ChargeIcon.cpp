#include "assets/desktop/ChargeIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zelkomi::assets {

namespace {

// The drawing, on a square of side 1 with its origin at the top left.
constexpr QRgb kRim = qRgb(0xe0, 0xe0, 0xe0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kShade = qRgb(0x48, 0x48, 0x48);
constexpr QRgb kShine = qRgb(0x80, 0x80, 0x80);
constexpr QRgb kFuse = qRgb(0xff, 0xff, 0xff);
constexpr QRgb kSpark = qRgb(0xff, 0xff, 0x00);
constexpr QRgb kEmber = qRgb(0xff, 0x00, 0x00);

struct Circle {
  double x, y, r;
};
constexpr Circle kBody{0.42, 0.60, 0.33};
constexpr Circle kShadeSpot{0.32, 0.50, 0.15};
constexpr Circle kShineSpot{0.29, 0.47, 0.065};
constexpr QRectF kCap{0.33, 0.17, 0.19, 0.13};
constexpr QRectF kCollar{0.365, 0.20, 0.12, 0.06};
// The fuse: from the cap's top over a bend to the spark.
constexpr QPointF kFuseFrom{0.44, 0.17};
constexpr QPointF kFuseBend{0.56, -0.02};
constexpr QPointF kFuseTo{0.75, 0.12};
constexpr Circle kSparkCore{0.80, 0.13, 0.075};
constexpr std::array<Circle, 4> kEmbers{
    {{0.94, 0.05, 0.03}, {0.68, 0.035, 0.03}, {0.95, 0.24, 0.03}, {0.86, 0.30, 0.025}}};
constexpr double kFuseWidth = 0.045;
constexpr double kRimWidth = 1.0 / 32;

// Shapes in pixels of an icon of side `s`: the paths are made at the icon's own scale, as a
// union of curves is flattened into lines where it is made.
QPainterPath Disc(const Circle& c, double s, double grow = 0) {
  QPainterPath path;
  path.addEllipse(QPointF(c.x * s, c.y * s), c.r * s + grow, c.r * s + grow);
  return path;
}

QPainterPath Box(const QRectF& box, double s, double grow = 0) {
  QPainterPath path;
  path.addRect(QRectF(box.x() * s, box.y() * s, box.width() * s, box.height() * s)
                   .adjusted(-grow, -grow, grow, grow));
  return path;
}

QPainterPath FuseLine(double s) {
  QPainterPath path(kFuseFrom * s);
  path.quadTo(kFuseBend * s, kFuseTo * s);
  return path;
}

// A circle never smaller than `least` pixels across its radius.
Circle AtLeast(const Circle& c, double least, double s) {
  return {c.x, c.y, std::max(c.r, least / s)};
}

void Fill(QPainter& painter, QRgb colour, const QPainterPath& path) {
  painter.fillPath(path, QColor(colour));
}

}  // namespace

QImage ChargeIcon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  if (size <= 0) return icon;
  const double s = size;
  QPainter painter(&icon);
  const bool smooth = size > kLargestWholePixelIcon;
  painter.setRenderHint(QPainter::Antialiasing, smooth);
  // Whole pixels need a rim of one and a half, so that it closes on the diagonals too; a
  // smooth edge blends its outer pixel into the panel, so the rim has a whole one inside it.
  const double rim = std::max(kRimWidth * s, smooth ? 2.5 : 1.5);

  Fill(painter, kRim, Disc(kBody, s, rim).united(Box(kCap, s, rim)));
  Fill(painter, kBlack, Disc(kBody, s).united(Box(kCap, s)));
  Fill(painter, kShade, Disc(kShadeSpot, s));
  Fill(painter, kShine, Disc(AtLeast(kShineSpot, 1, s), s));
  Fill(painter, kFuse, Box(kCollar, s));
  const QPen line(QColor(kFuse), std::max(kFuseWidth * s, 1.0), Qt::SolidLine, Qt::RoundCap);
  painter.strokePath(FuseLine(s), line);
  Fill(painter, kSpark, Disc(AtLeast(kSparkCore, 1.5, s), s));
  for (const Circle& e : kEmbers) Fill(painter, kEmber, Disc(AtLeast(e, 1, s), s));
  return icon;
}

QString ChargeIconSvg() {
  constexpr double kSide = 256;
  const auto n = [](double units) { return QString::number(units * kSide, 'f', 2); };
  const auto colour = [](QRgb rgb) { return QColor(rgb).name(); };
  const auto circle = [&](const Circle& c, QRgb fill, double grow = 0) {
    return QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
        .arg(n(c.x), n(c.y), n(c.r + grow), colour(fill));
  };
  const auto rect = [&](const QRectF& box, QRgb fill, double grow = 0) {
    return QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
        .arg(n(box.x() - grow), n(box.y() - grow), n(box.width() + 2 * grow),
             n(box.height() + 2 * grow), colour(fill));
  };
  QString svg = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 256 256\">\n");
  svg += circle(kBody, kRim, kRimWidth) + rect(kCap, kRim, kRimWidth);
  svg += circle(kBody, kBlack) + rect(kCap, kBlack);
  svg += circle(kShadeSpot, kShade) + circle(kShineSpot, kShine);
  svg += rect(kCollar, kFuse);
  svg += QStringLiteral(
             "  <path d=\"M %1 %2 Q %3 %4 %5 %6\" fill=\"none\" stroke=\"%7\" "
             "stroke-width=\"%8\" stroke-linecap=\"round\"/>\n")
             .arg(n(kFuseFrom.x()), n(kFuseFrom.y()), n(kFuseBend.x()), n(kFuseBend.y()),
                  n(kFuseTo.x()), n(kFuseTo.y()), colour(kFuse), n(kFuseWidth));
  svg += circle(kSparkCore, kSpark);
  for (const Circle& e : kEmbers) svg += circle(e, kEmber);
  svg += QStringLiteral("</svg>\n");
  return svg;
}

}  // namespace zelkomi::assets
