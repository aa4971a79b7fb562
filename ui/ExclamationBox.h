#pragma once

class QString;
class QStyle;
class QWidget;

namespace zelkomi::ui {

// How wide a window must be for its title bar to show the whole title: the caption in the
// title-bar face (the interface face, bold), beside the window's icon and the three buttons
// of the frame, each a square as tall as a title bar, with a gap at either end.
int TitleBarWidth(const QString& title, const QStyle& style);

// The modal box of a result: the exclamation icon, the text and one OK button, at least as
// wide as its title bar needs. Returns once it is closed.
void RunExclamationBox(QWidget* parent, const QString& text, const QString& title);

}  // namespace zelkomi::ui
