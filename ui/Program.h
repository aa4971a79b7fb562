#pragma once

namespace zelkomi::ui {

// The whole run of the game: start-up, the event loop and, on the window's close, the end of
// the process. Returns only if the event loop ends without a close.
int RunGame(int& argc, char** argv);

}  // namespace zelkomi::ui
