#pragma once

namespace zelkomi::diagnostics {

// Puts /dev/null in the place of each standard descriptor (input, output, error) that the
// program was started without, before anything else opens a file. Otherwise the next file
// opened takes the number: the X connection as descriptor 2 would get every line meant for
// standard error, from the program, the toolkit and the sound libraries alike, and break.
void FillClosedStandardDescriptors();

}  // namespace zelkomi::diagnostics
