// Writes the game's icon at each size of the desktop's icon theme, from the charge picture,
// as OUTPUT_FOLDER/NxN/apps/NAME.png.
//
// Usage: make_icons PICTURE OUTPUT_FOLDER NAME

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "assets/desktop/IconScaling.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make_icons PICTURE OUTPUT_FOLDER NAME\n", stderr);
    return 2;
  }
  const QImage picture(QString::fromLocal8Bit(argv[1]));
  if (picture.isNull()) {
    std::fprintf(stderr, "make_icons: cannot read the picture %s\n", argv[1]);
    return 1;
  }
  const QString output = QString::fromLocal8Bit(argv[2]);
  const QString name = QString::fromLocal8Bit(argv[3]);
  for (const int size : zelkomi::assets::kIconSizes) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(output).arg(size);
    const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
    if (!QDir().mkpath(folder) || !zelkomi::assets::IconPicture(picture, size).save(file)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
