#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/music/MciCommand.h"

namespace zelkomi::platform {

// The MIDI sequencer behind the command interface: pieces opened under aliases, played by the
// game's FluidSynth synthesiser into SDL_mixer's music. One piece plays at a time; starting
// one stops the others.
namespace sequencer {

MciError Open(const std::string& path, const std::string& alias);
MciError PlayFromStart(std::string_view alias);
MciError Stop(std::string_view alias);
MciError Close(std::string_view alias);

enum class Mode { Playing, Stopped };
// Nothing for an unknown alias. "Stopped" once the mixer has put out the piece's length in
// frames since its start, though the synthesiser's last notes fade for seconds after that.
std::optional<Mode> Status(std::string_view alias);

// How long until Status reports the piece stopped, counted in the mixer's frames: zero once
// it does. Nothing for an unknown alias, or a piece that has not played since it was stopped.
std::optional<std::chrono::milliseconds> TimeLeft(std::string_view alias);

}  // namespace sequencer
}  // namespace zelkomi::platform
