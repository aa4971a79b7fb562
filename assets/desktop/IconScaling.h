#pragma once

#include <QImage>
#include <array>

namespace zelkomi::assets {

// The sizes of the game's icon in the desktop's icon theme, in pixels.
inline constexpr std::array<int, 6> kIconSizes{16, 22, 32, 48, 64, 128};

// The picture as a square icon of the given size, by whole pixels only: no pixel is blended,
// so the icon holds the picture's own colours and the transparent surround.
// - As large as it fits: each picture pixel becomes an n x n block, n the largest whole
//   factor that fits the size (48 px: 1, 64 px: 2, 128 px: 4).
// - Smaller than the picture: one pixel of each d x d block, d the smallest whole factor
//   that fits (16 and 22 px: every second pixel of a 32 px picture); the pixel kept is the
//   lower right one of its block.
// What does not fill the icon is a transparent margin around the centred picture.
QImage IconPicture(const QImage& picture, int size);

}  // namespace zelkomi::assets
