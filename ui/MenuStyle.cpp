#include "ui/MenuStyle.h"

#include <QStyleFactory>
#include <QStyleOption>

namespace zelkomi::ui {

MenuStyle::MenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int AccessKeyMarks(const QString& caption) {
  int marks = 0;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
      ++i;  // "&&" draws one ampersand
      continue;
    }
    ++marks;
  }
  return marks;
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                  const QSize& size, const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  if (type != CT_MenuItem) return result;
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (item == nullptr) return result;
  // The popup fits the caption into a box measured with one mark left in the text: every
  // further mark would cut the caption short by one ampersand's width.
  const int hiddenMarks = AccessKeyMarks(item->text.section(QLatin1Char('\t'), 0, 0)) - 1;
  if (hiddenMarks > 0) {
    result.rwidth() += hiddenMarks * item->fontMetrics.horizontalAdvance(QLatin1Char('&'));
  }
  return result;
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
  if (hint == SH_MenuBar_AltKeyNavigation) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace zelkomi::ui
