#pragma once

#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

namespace zelkomi::ui {

// Dresses a dialog the way both of the game's dialogs look: a title bar with the caption
// only (no system menu, no close, minimise or maximise button), a client area of a fixed
// size that the user cannot change, and the window's colours (the background that text
// boxes have, with their text colour) instead of the grey face of buttons; the control with
// the focus always shows it, and the katakana access keys work like their Latin twins.
void MakeFixedDialog(QDialog& dialog, QSize clientPixels);

// Gives a control its object name and its place in the client area, in pixels.
void Place(QWidget& control, const char* objectName, const QRect& pixels);

}  // namespace zelkomi::ui
