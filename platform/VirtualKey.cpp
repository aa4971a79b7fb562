#include "platform/VirtualKey.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <optional>

namespace zelkomi::platform {

namespace {

// A run of consecutive Qt keys whose codes also run on consecutively; most runs are one key.
struct KeyRun {
  int firstKey;
  int lastKey;
  std::int16_t firstCode;
};

constexpr KeyRun One(Qt::Key key, std::int16_t code) { return {key, key, code}; }
constexpr KeyRun Run(Qt::Key first, Qt::Key last, std::int16_t firstCode) {
  return {first, last, firstCode};
}

// Keys as they come from the keypad. With NumLock off the keypad digits arrive as the
// editing keys they double as; both spellings give the digit's code, so a player's keys work
// whatever the lock state.
constexpr std::array kKeypadKeys{
    Run(Qt::Key_0, Qt::Key_9, 96),
    One(Qt::Key_Insert, 96),    // 0
    One(Qt::Key_End, 97),       // 1
    One(Qt::Key_Down, 98),      // 2
    One(Qt::Key_PageDown, 99),  // 3
    One(Qt::Key_Left, 100),     // 4
    One(Qt::Key_Clear, 101),    // 5
    One(Qt::Key_Right, 102),    // 6
    One(Qt::Key_Home, 103),     // 7
    One(Qt::Key_Up, 104),       // 8
    One(Qt::Key_PageUp, 105),   // 9
    One(Qt::Key_Asterisk, 106),
    One(Qt::Key_Plus, 107),
    One(Qt::Key_Minus, 109),
    One(Qt::Key_Period, 110),
    One(Qt::Key_Comma, 110),   // the decimal key of layouts that write a decimal comma
    One(Qt::Key_Delete, 110),  // the decimal key with NumLock off
    One(Qt::Key_Slash, 111),
    One(Qt::Key_Enter, 13),
};

constexpr std::array kMainKeys{
    Run(Qt::Key_A, Qt::Key_Z, 65),
    Run(Qt::Key_0, Qt::Key_9, 48),
    // Shifted digits of a US keyboard still name their digit key.
    One(Qt::Key_ParenRight, 48),
    One(Qt::Key_Exclam, 49),
    One(Qt::Key_At, 50),
    One(Qt::Key_NumberSign, 51),
    One(Qt::Key_Dollar, 52),
    One(Qt::Key_Percent, 53),
    One(Qt::Key_AsciiCircum, 54),
    One(Qt::Key_Ampersand, 55),
    One(Qt::Key_Asterisk, 56),
    One(Qt::Key_ParenLeft, 57),
    Run(Qt::Key_F1, Qt::Key_F24, 112),
    Run(Qt::Key_Left, Qt::Key_Down, 37),  // left, up, right, down
    One(Qt::Key_PageUp, 33),
    One(Qt::Key_PageDown, 34),
    One(Qt::Key_End, 35),
    One(Qt::Key_Home, 36),
    One(Qt::Key_Insert, 45),
    One(Qt::Key_Delete, 46),
    One(Qt::Key_Clear, 12),
    One(Qt::Key_Return, 13),
    One(Qt::Key_Enter, 13),
    One(Qt::Key_Escape, 27),
    One(Qt::Key_Tab, 9),
    One(Qt::Key_Backtab, 9),  // Shift+Tab
    One(Qt::Key_Backspace, 8),
    One(Qt::Key_Space, 32),
    One(Qt::Key_Shift, 16),
    One(Qt::Key_Control, 17),
    One(Qt::Key_Alt, 18),
    One(Qt::Key_AltGr, 18),
    One(Qt::Key_Pause, 19),
    One(Qt::Key_CapsLock, 20),
    One(Qt::Key_Print, 44),
    One(Qt::Key_Meta, 91),
    One(Qt::Key_Super_L, 91),
    One(Qt::Key_Super_R, 92),
    One(Qt::Key_Menu, 93),
    One(Qt::Key_NumLock, 144),
    One(Qt::Key_ScrollLock, 145),
    // Punctuation, by the key it sits on, shifted or not.
    One(Qt::Key_Semicolon, 186),
    One(Qt::Key_Colon, 186),
    One(Qt::Key_Equal, 187),
    One(Qt::Key_Plus, 187),
    One(Qt::Key_Comma, 188),
    One(Qt::Key_Less, 188),
    One(Qt::Key_Minus, 189),
    One(Qt::Key_Underscore, 189),
    One(Qt::Key_Period, 190),
    One(Qt::Key_Greater, 190),
    One(Qt::Key_Slash, 191),
    One(Qt::Key_Question, 191),
    One(Qt::Key_QuoteLeft, 192),
    One(Qt::Key_AsciiTilde, 192),
    One(Qt::Key_BracketLeft, 219),
    One(Qt::Key_BraceLeft, 219),
    One(Qt::Key_Backslash, 220),
    One(Qt::Key_Bar, 220),
    One(Qt::Key_BracketRight, 221),
    One(Qt::Key_BraceRight, 221),
    One(Qt::Key_Apostrophe, 222),
    One(Qt::Key_QuoteDbl, 222),
};

template <std::size_t N>
constexpr std::optional<std::int16_t> Lookup(const std::array<KeyRun, N>& runs, int qtKey) {
  const auto run = std::ranges::find_if(
      runs, [qtKey](const KeyRun& r) { return qtKey >= r.firstKey && qtKey <= r.lastKey; });
  if (run == runs.end()) return std::nullopt;
  return static_cast<std::int16_t>(run->firstCode + (qtKey - run->firstKey));
}

}  // namespace

std::int16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    if (const auto code = Lookup(kKeypadKeys, qtKey)) return *code;
  }
  return Lookup(kMainKeys, qtKey).value_or(0);
}

std::int16_t VirtualKeyCode(const QKeyEvent& event) {
  return VirtualKeyCode(event.key(), event.modifiers());
}

}  // namespace zelkomi::platform
