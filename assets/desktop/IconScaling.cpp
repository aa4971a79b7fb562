#include "assets/desktop/IconScaling.h"

#include <algorithm>

namespace zelkomi::assets {

namespace {

// Source pixels per icon pixel and icon pixels per source pixel, one of them 1.
struct WholeScale {
  int shrink = 1;
  int grow = 1;
};

WholeScale ScaleToFit(int pictureSide, int size) {
  if (size >= pictureSide) return {1, size / pictureSide};
  return {(pictureSide + size - 1) / size, 1};
}

}  // namespace

QImage IconPicture(const QImage& picture, int size) {
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  if (source.isNull() || size <= 0) return icon;

  const WholeScale scale = ScaleToFit(std::max(source.width(), source.height()), size);
  const int width = source.width() / scale.shrink * scale.grow;
  const int height = source.height() / scale.shrink * scale.grow;
  const int left = (size - width) / 2;
  const int top = (size - height) / 2;
  // The lower right pixel of each block keeps more of the thin fuse and its spark than the
  // upper left one.
  const int kept = scale.shrink - 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sourceX = x / scale.grow * scale.shrink + kept;
      const int sourceY = y / scale.grow * scale.shrink + kept;
      icon.setPixel(left + x, top + y, source.pixel(sourceX, sourceY));
    }
  }
  return icon;
}

}  // namespace zelkomi::assets
