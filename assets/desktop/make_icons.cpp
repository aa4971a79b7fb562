// Writes the game's icon at each size of the desktop's icon theme as
// OUTPUT_FOLDER/NxN/apps/NAME.png, each size drawn for itself, and the scalable drawing as
// OUTPUT_FOLDER/scalable/apps/NAME.svg.
//
// Usage: make_icons OUTPUT_FOLDER NAME

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

#include "assets/desktop/ChargeIcon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_icons OUTPUT_FOLDER NAME\n", stderr);
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (const int size : zelkomi::assets::kIconSizes) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(output).arg(size);
    const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
    if (!QDir().mkpath(folder) || !zelkomi::assets::ChargeIcon(size).save(file)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  const QString folder = output + QStringLiteral("/scalable/apps");
  QFile svg(QStringLiteral("%1/%2.svg").arg(folder, name));
  if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      svg.write(zelkomi::assets::ChargeIconSvg().toUtf8()) < 0 || !svg.flush()) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(svg.fileName()));
    return 1;
  }
  return 0;
}
