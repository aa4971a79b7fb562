#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/MciCommand.h"

namespace zelkomi::platform {

// The MIDI sequencer behind the command interface: pieces opened under aliases, played by
// SDL_mixer's FluidSynth decoder. The mixer plays one piece at a time; starting one stops the
// others.
namespace sequencer {

MciError Open(const std::string& path, const std::string& alias);
MciError PlayFromStart(std::string_view alias);
MciError Stop(std::string_view alias);
MciError Close(std::string_view alias);

enum class Mode { Playing, Stopped };
// Nothing for an unknown alias. "Stopped" once the piece has played its length, though the
// synthesiser goes on reporting music for seconds of silence after the last note.
std::optional<Mode> Status(std::string_view alias);

}  // namespace sequencer
}  // namespace zelkomi::platform
