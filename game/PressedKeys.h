#pragma once

#include <cstdint>
#include <map>

namespace zelkomi::game {

// The keyboard's keys that are down, to tell the desktop's repeat of a held key from a new
// press. An X server may send repeats as presses alone (a press of a key that is down), and
// on a loaded machine the toolkit cannot always tell a repeat's release-and-press pair from a
// real one; a repeat never counts as a new press. A key is known by its place on the keyboard;
// 0 (unknown) is never taken for a repeat unless the toolkit says so.
class PressedKeys {
 public:
  // A key went down at `time` (the event's own stamp); `flagged`: the toolkit already knows
  // it for a repeat. True when it repeats a key that is down. The same event seen twice (as a
  // shortcut's key and then as a key press) gets the same answer.
  bool IsRepeat(int physicalKey, std::uint64_t time, bool flagged);
  // A key came up; the toolkit's flagged repeats come up without being up.
  void Released(int physicalKey, bool flagged);
  // Every key counts as up, as when another program had the keyboard meanwhile.
  void Clear() { down_.clear(); }

 private:
  struct Press {
    std::uint64_t time = 0;
    bool repeat = false;
  };
  // The last press of each key that is down.
  std::map<int, Press> down_;
};

}  // namespace zelkomi::game
