#pragma once

#include <string_view>

namespace zelkomi::diagnostics {

// Tells the user of a problem the program lives with: "zelkomi: " + text and a line end on
// standard error, in a single write, so the line never mixes with what the sound libraries or
// the toolkit print from other threads. The text is one line without its end.
void ReportProblem(std::string_view text);

}  // namespace zelkomi::diagnostics
