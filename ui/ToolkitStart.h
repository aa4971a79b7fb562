#pragma once

#include <QApplication>
#include <memory>
#include <string>

namespace zelkomi::ui {

// The toolkit's application object. Where the toolkit cannot open a display (none is set, the
// one set does not answer, the platform named is not there), the user gets one line instead
// of the toolkit's abort text, and the process ends with status 1 (a Wayland display that
// takes the connection and never answers counts as one that does not answer). What the toolkit says while
// it starts is held back and passed on once it has started.
std::unique_ptr<QApplication> StartToolkitOrExit(int& argc, char** argv);

// The line for a toolkit that found no display, from the environment that chose one: the
// values of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, nullptr where unset.
std::string NoDisplayText(const char* display, const char* waylandDisplay, const char* platform);

}  // namespace zelkomi::ui
