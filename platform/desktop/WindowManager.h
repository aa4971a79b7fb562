#pragma once

#include <QMargins>
#include <optional>

class QWindow;

namespace zelkomi::platform {

// On an X11 display a window's frame can be asked of the window manager before the window is
// shown; elsewhere only the toolkit knows it, once the window is on screen.
bool FramesAreAskedOfTheWindowManager();

// The edges of the frame that the window manager will put around a top-level window (left,
// top, right, bottom, in pixels), asked of it before the window is first shown, so that the
// window can be placed by the outer size it is going to have. The window's native window must
// exist. Empty where nobody can tell: no X11 display, no window manager, or one that does not
// estimate frames, or gives no answer within a second.
std::optional<QMargins> AskFrameExtents(const QWindow& window);

// Asks the window manager for a dialog's frame: a border and a title bar with the caption
// alone (no system menu, no minimise, maximise or close button) around a window that can be
// moved but not resized, minimised, maximised or closed through the frame. The native window
// must exist and not be shown yet. Does nothing off X11.
void AskForCaptionOnlyFrame(const QWindow& window);

}  // namespace zelkomi::platform
