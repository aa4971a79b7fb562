#pragma once

class QWidget;

namespace zelkomi::platform {
class FrameExtentsQuestion;
}

namespace zelkomi::ui {

// Where a window's edge goes so that it sits in the middle of the screen, in twips:
// (screen - window) / 2, the half going to the even neighbour. The result is a 16-bit number
// as long as it fits; on a screen too big for that the window is simply centred.
int CentredCoordinate(int screenTwips, int windowTwips);

// Moves the window, frame included, to the middle of the primary screen; its size stays. A
// window not yet shown is placed by the frame the window manager is going to give it.
void CentreOnScreen(QWidget& window);
// The same for a window not yet shown, whose frame was asked of the window manager before.
void CentreOnScreen(QWidget& window, platform::FrameExtentsQuestion& frame);

}  // namespace zelkomi::ui
