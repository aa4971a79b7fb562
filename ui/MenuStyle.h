#pragma once

#include <QProxyStyle>

namespace zelkomi::ui {

// The window's style on top of the platform's own, with two changes the game needs:
// - a caption with two access-key marks ("スタート(&S&ｽ)") gets the room of the mark that the
//   popup menu counts but never draws, so the item shows in full instead of elided;
// - Alt alone does not send the keyboard to the menu bar, so the players' keys stay with the
//   window after Alt and Escape (Alt+G still opens the menu).
class MenuStyle : public QProxyStyle {
 public:
  MenuStyle();

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

// How many single '&' access-key marks a caption holds; "&&" is a literal ampersand.
int AccessKeyMarks(const QString& caption);

}  // namespace zelkomi::ui
