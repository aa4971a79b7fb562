#pragma once

#include <QImage>
#include <QString>
#include <array>

namespace zelkomi::assets {

// The sizes of the game's icon in the desktop's icon theme, in pixels; beside them the theme
// gets the icon as a scalable drawing.
inline constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// Up to this size the icon is drawn in whole pixels: each pixel one of the drawing's colours,
// opaque or transparent, nothing blended; larger icons have smooth edges.
inline constexpr int kLargestWholePixelIcon = 32;

// The game's charge, drawn for the size: the round black charge with its cap, its white fuse
// and the spark, filling the square. A light rim around the black keeps it apart from a dark
// panel as from a light one. Lines and the rim are never thinner than a pixel.
QImage ChargeIcon(int size);

// The same drawing as an SVG document, for the theme's scalable icon.
QString ChargeIconSvg();

}  // namespace zelkomi::assets
