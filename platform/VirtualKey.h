#pragma once

#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace zelkomi::platform {

// The Windows virtual-key code the settings file stores for a Qt key, 0 for a key without one.
// Keypad keys are told apart by Qt::KeypadModifier: keypad 8 gives 104 with NumLock on
// (Key_8) and off (Key_Up), while the cursor key Up gives 38.
std::int16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
std::int16_t VirtualKeyCode(const QKeyEvent& event);

}  // namespace zelkomi::platform
