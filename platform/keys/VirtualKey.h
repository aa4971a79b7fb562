#pragma once

#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace zelkomi::platform {

// The Windows virtual-key code of a key event, as a Windows keyboard of the same layout gives
// it, 0 for a key without one. The key is taken as the display's active keymap describes it
// (what it types unshifted, whether it is a keypad key, the layout's name), on X11 and on
// Wayland alike, so the keypad keeps its codes with NumLock on and off.
std::int16_t VirtualKeyCode(const QKeyEvent& event);

// A key known only by Qt's key and modifiers (an event made up by a program, which carries no
// native keysym), read as on a US keyboard: keypad keys by Qt::KeypadModifier, keypad 8 giving
// 104 as Key_8 and as Key_Up, shifted symbols by the key they are on.
std::int16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace zelkomi::platform
