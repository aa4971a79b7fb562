#pragma once

class QWidget;

namespace zelkomi::ui {

// A modal window that is minimised shows itself again at once, with the windows beneath it:
// some window managers draw a minimise button on a dialog whatever it asks for, and minimise
// the whole program with it, which would leave the player a program he cannot reach (its
// main window waits for the dialog that nobody sees).
void ComeBackWhenMinimised(QWidget& modalWindow);

}  // namespace zelkomi::ui
