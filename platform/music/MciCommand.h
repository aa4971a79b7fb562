#pragma once

#include <cstddef>
#include <string_view>

namespace zelkomi::platform {

// Result codes of MciSendString; 0 is success.
enum class MciError : int {
  None = 0,
  UnrecognisedCommand,  // not one of the five commands, or a malformed alias or path
  UnknownAlias,         // no device is open under that alias
  AliasInUse,           // a second open of an alias that is open
  NoAudioDevice,        // the sound output could not be opened
  NoSoundFont,          // no General MIDI soundfont to play MIDI with
  CannotOpenFile,       // missing, unreadable, or not a MIDI file
  CannotPlay,           // the mixer refused to start the piece
  ReplyTooSmall,        // the status word and its NUL do not fit the reply buffer
};

// The music device's command-string interface: one command text (UTF-8), a reply buffer and
// its length. Gives 0 on success and a nonzero MciError otherwise; a failed command changes
// nothing. "status" writes "playing" or "stopped" and a terminating NUL into `reply`, never
// more than `replyLength` bytes; other commands leave `reply` alone.
int MciSendString(std::string_view command, char* reply, std::size_t replyLength);

}  // namespace zelkomi::platform
