#pragma once

class QMessageBox;
class QString;
class QStyle;

namespace zelkomi::ui {

// How wide a window must be for its title bar to show the whole title: the caption in the
// title-bar face (the interface face, bold), beside the window's icon and the three buttons
// of the frame, each a square as tall as a title bar, with a gap at either end.
int TitleBarWidth(const QString& title, const QStyle& style);

// Keeps a box at least as wide as its title bar needs, however short its text.
void KeepWideEnoughForItsTitle(QMessageBox& box);

}  // namespace zelkomi::ui
