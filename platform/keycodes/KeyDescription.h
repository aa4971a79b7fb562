#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelkomi::platform {

// The layouts whose every key has its own Windows code here; on any other layout letters and
// digits go by what they type and the other keys by where they sit, as on a US keyboard.
enum class KeyboardLayout { Us, Japanese, Other };

// The layout as the keymap names it ("English (US)", "Japanese", "Japanese (OADG 109A)").
KeyboardLayout LayoutFromName(std::string_view layoutName);

// A key as the active keymap describes it. The symbols are X keysyms; 0 where unknown.
struct KeyDescription {
  // What the key types without Shift (first level), and with Shift (second level): the two
  // backslash keys of a Japanese keyboard differ only there. NumLock leaves the first level of
  // a keypad key alone (KP_Up on keypad 8), so a keypad key keeps its code either way.
  std::uint32_t unshifted = 0;
  std::uint32_t shifted = 0;
  // Where the key sits, by its name on a PC keyboard ("AE01" the digit 1, "AD01" Q); empty
  // when nothing tells, as for the keys a key sender invents.
  std::string position;
  KeyboardLayout layout = KeyboardLayout::Other;
};

// The Windows virtual-key code a Windows keyboard of the same layout gives for the key, 0 for
// a key that has none.
std::int16_t WindowsKeyCode(const KeyDescription& key);

}  // namespace zelkomi::platform
