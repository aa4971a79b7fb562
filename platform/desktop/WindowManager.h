#pragma once

#include <QMargins>
#include <memory>
#include <optional>

class QWindow;

namespace zelkomi::platform {

// On an X11 display a window's frame can be asked of the window manager before the window is
// shown; elsewhere only the toolkit knows it, once the window is on screen.
bool FramesAreAskedOfTheWindowManager();

// A question to the window manager: the edges of the frame it will put around a top-level
// window (left, top, right, bottom, in pixels), asked before the window is first shown, so that
// the window can be placed by the outer size it is going to have. Made, it gets ready on a
// thread of its own (a connection of its own to the display, the names it needs, whether a
// window manager runs that estimates frames) while the window is built; asked, it sends the
// question and waits for nothing, so that the window can be built further while the window
// manager answers. Needs the Qt application.
class FrameExtentsQuestion {
 public:
  FrameExtentsQuestion();
  ~FrameExtentsQuestion();
  FrameExtentsQuestion(const FrameExtentsQuestion&) = delete;
  FrameExtentsQuestion& operator=(const FrameExtentsQuestion&) = delete;

  // Asks for the frame of the window, whose native window must exist and not be shown yet.
  // Once.
  void Ask(const QWindow& window);

  // The answer, waited for if it has not come yet. Empty where nobody can tell: no X11
  // display, no window manager, or one that does not estimate frames, or gives no answer
  // within a second of the asking; a window on another X screen than the display's default.
  std::optional<QMargins> Answer();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Asks the window manager for a dialog's frame: a border and a title bar with the caption
// alone (no system menu, no minimise, maximise or close button) around a window that can be
// moved but not resized, minimised, maximised or closed through the frame. The native window
// must exist and not be shown yet. Does nothing off X11.
void AskForCaptionOnlyFrame(const QWindow& window);

}  // namespace zelkomi::platform
