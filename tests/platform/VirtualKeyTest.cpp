/*
 * Checks the translation of Qt key presses into Windows virtual key codes. One table of Qt keys
 * and modifiers is run twice, through the overload that takes them directly and through the one
 * that takes a whole key event, so the two cannot drift apart. A second table adds the native
 * keysym, which can tell a keypad key where Qt's modifiers do not. The last test walks the
 * letters, digits and function keys, whose codes are consecutive.
 */
#include <gtest/gtest.h>

#include <QInputDevice>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "platform/keys/VirtualKey.h"

namespace zelkomi::platform {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// Qt's mark for a key on the keypad. It alone separates keypad 8 with NumLock off (104) from
// cursor up (38), as both arrive as Key_Up.
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// One press as Qt reports it and the code it must give; an expected 0 means that the key has no
// code.
struct KeyCase {
  const char* what;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  std::int16_t expected;
};

// How X11 reports each key under each NumLock state, and the code Windows gives it.
const std::vector<KeyCase> kKeyCases{
    // The default keys of both players.
    {"cursor up", Qt::Key_Up, kNone, 38},
    {"cursor left", Qt::Key_Left, kNone, 37},
    {"cursor right", Qt::Key_Right, kNone, 39},
    {"cursor down", Qt::Key_Down, kNone, 40},
    {"keypad 8, NumLock on", Qt::Key_8, kKeypad, 104},
    {"keypad 4, NumLock on", Qt::Key_4, kKeypad, 100},
    {"keypad 6, NumLock on", Qt::Key_6, kKeypad, 102},
    {"keypad 2, NumLock on", Qt::Key_2, kKeypad, 98},
    {"keypad 8, NumLock off", Qt::Key_Up, kKeypad, 104},
    {"keypad 4, NumLock off", Qt::Key_Left, kKeypad, 100},
    {"keypad 6, NumLock off", Qt::Key_Right, kKeypad, 102},
    {"keypad 2, NumLock off", Qt::Key_Down, kKeypad, 98},
    // The rest of the keypad with NumLock off.
    {"keypad 0, NumLock off", Qt::Key_Insert, kKeypad, 96},
    {"keypad 1, NumLock off", Qt::Key_End, kKeypad, 97},
    {"keypad 3, NumLock off", Qt::Key_PageDown, kKeypad, 99},
    {"keypad 5, NumLock off", Qt::Key_Clear, kKeypad, 101},
    {"keypad 7, NumLock off", Qt::Key_Home, kKeypad, 103},
    {"keypad 9, NumLock off", Qt::Key_PageUp, kKeypad, 105},
    {"keypad ., NumLock off", Qt::Key_Delete, kKeypad, 110},
    // Keypad operators.
    {"keypad *", Qt::Key_Asterisk, kKeypad, 106},
    {"keypad +", Qt::Key_Plus, kKeypad, 107},
    {"keypad -", Qt::Key_Minus, kKeypad, 109},
    {"keypad .", Qt::Key_Period, kKeypad, 110},
    {"keypad , (decimal comma)", Qt::Key_Comma, kKeypad, 110},
    {"keypad /", Qt::Key_Slash, kKeypad, 111},
    {"keypad Enter", Qt::Key_Enter, kKeypad, 13},
    {"keypad 8 with Shift held", Qt::Key_8, kKeypad | kShift, 104},
    // The editing keys of the main block keep their own codes.
    {"Insert", Qt::Key_Insert, kNone, 45},
    {"Delete", Qt::Key_Delete, kNone, 46},
    {"Home", Qt::Key_Home, kNone, 36},
    {"End", Qt::Key_End, kNone, 35},
    {"Page Up", Qt::Key_PageUp, kNone, 33},
    {"Page Down", Qt::Key_PageDown, kNone, 34},
    {"Return", Qt::Key_Return, kNone, 13},
    {"Enter without the keypad flag", Qt::Key_Enter, kNone, 13},
    {"Escape", Qt::Key_Escape, kNone, 27},
    {"Tab", Qt::Key_Tab, kNone, 9},
    {"Shift+Tab", Qt::Key_Backtab, kShift, 9},
    {"Backspace", Qt::Key_Backspace, kNone, 8},
    {"Space", Qt::Key_Space, kNone, 32},
    {"Shift", Qt::Key_Shift, kShift, 16},
    {"Ctrl", Qt::Key_Control, Qt::ControlModifier, 17},
    {"Alt", Qt::Key_Alt, Qt::AltModifier, 18},
    {"AltGr", Qt::Key_AltGr, kNone, 18},
    {"Caps Lock", Qt::Key_CapsLock, kNone, 20},
    {"Num Lock", Qt::Key_NumLock, kNone, 144},
    {"Scroll Lock", Qt::Key_ScrollLock, kNone, 145},
    {"Pause", Qt::Key_Pause, kNone, 19},
    {"Print", Qt::Key_Print, kNone, 44},
    {"Menu", Qt::Key_Menu, kNone, 93},
    {"Meta", Qt::Key_Meta, Qt::MetaModifier, 91},
    {"left Super", Qt::Key_Super_L, kNone, 91},
    {"right Super", Qt::Key_Super_R, kNone, 92},
    {"F1", Qt::Key_F1, kNone, 112},
    {"F2", Qt::Key_F2, kNone, 113},
    {"F12", Qt::Key_F12, kNone, 123},
    {"F24", Qt::Key_F24, kNone, 135},
    {"A with Shift", Qt::Key_A, kShift, 65},
    {"Z with Ctrl", Qt::Key_Z, Qt::ControlModifier, 90},
    {"Shift+1", Qt::Key_Exclam, kShift, 49},
    {"Shift+0", Qt::Key_ParenRight, kShift, 48},
    {"Shift+8", Qt::Key_Asterisk, kShift, 56},
    // Punctuation, plain and shifted.
    {";", Qt::Key_Semicolon, kNone, 186},
    {":", Qt::Key_Colon, kShift, 186},
    {"=", Qt::Key_Equal, kNone, 187},
    {"+", Qt::Key_Plus, kShift, 187},
    {",", Qt::Key_Comma, kNone, 188},
    {"<", Qt::Key_Less, kShift, 188},
    {"-", Qt::Key_Minus, kNone, 189},
    {"_", Qt::Key_Underscore, kShift, 189},
    {".", Qt::Key_Period, kNone, 190},
    {">", Qt::Key_Greater, kShift, 190},
    {"/", Qt::Key_Slash, kNone, 191},
    {"?", Qt::Key_Question, kShift, 191},
    {"`", Qt::Key_QuoteLeft, kNone, 192},
    {"~", Qt::Key_AsciiTilde, kShift, 192},
    {"[", Qt::Key_BracketLeft, kNone, 219},
    {"{", Qt::Key_BraceLeft, kShift, 219},
    {"\\", Qt::Key_Backslash, kNone, 220},
    {"|", Qt::Key_Bar, kShift, 220},
    {"]", Qt::Key_BracketRight, kNone, 221},
    {"}", Qt::Key_BraceRight, kShift, 221},
    {"'", Qt::Key_Apostrophe, kNone, 222},
    {"\"", Qt::Key_QuoteDbl, kShift, 222},
    // Keys without a code.
    {"unknown key", Qt::Key_unknown, kNone, 0},
    {"volume up", Qt::Key_VolumeUp, kNone, 0},
    {"a Japanese input key", Qt::Key_Zenkaku_Hankaku, kNone, 0},
    {"keypad flag on a key the keypad lacks", Qt::Key_VolumeUp, kKeypad, 0},
};

// Keys are told apart by key and modifiers together: Key_Asterisk is 106 with the keypad flag, but
// 56 with Shift, as it is then Shift+8. Likewise Key_Plus is 107 on the keypad and 187 on the main
// block.
TEST(VirtualKeyCode, GivesTheWindowsCodeOfEachKey) {
  for (const KeyCase& c : kKeyCases)
    EXPECT_EQ(VirtualKeyCode(c.qtKey, c.modifiers), c.expected) << c.what;
}

TEST(VirtualKeyCode, ReadsTheKeyAndItsModifiersFromAKeyEvent) {
  // A keyboard of the test's own: without an application, Qt's default device is never freed.
  const QInputDevice keyboard("test keyboard", 1, QInputDevice::DeviceType::Keyboard);
  for (const KeyCase& c : kKeyCases) {
    // The three zeros are the native scan code, virtual key and modifiers. With no native data the
    // event can only be read by its Qt key and modifiers, so the same table must hold.
    const QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, 0, 0, 0, QString(), false, 1,
                          &keyboard);
    EXPECT_EQ(VirtualKeyCode(press), c.expected) << c.what;
  }
}

// Events as a display server delivers them, with the keysym they typed; without an
// application there is no display keymap, so the keysym alone tells the key.
struct NativeCase {
  // Printed when the case fails, since the numbers alone would not tell which key it was.
  const char* what;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  // The X keysym, which goes into the event as its native virtual key. Keypad keys have keysyms of
  // their own: 0xff97 is the keypad's up and 0xff52 the cursor's.
  quint32 keysym;
  std::int16_t expected;
};

// In the first three cases the Qt key and modifiers alone would give the main block's code, for
// example 56 for Key_8; 104 comes out only if the keysym is looked at first. The last three make
// sure that ordinary keys are not taken for keypad keys, and that "@" leads back to the 2 it
// shares a key with on a US keyboard.
const std::vector<NativeCase> kNativeCases{
    // Qt on Wayland sets no keypad flag: the keysym still says keypad.
    {"keypad 8, NumLock on, no keypad flag", Qt::Key_8, kNone, 0xffb8, 104},
    {"keypad 8, NumLock off, no keypad flag", Qt::Key_Up, kNone, 0xff97, 104},
    {"keypad 4, NumLock off, no keypad flag", Qt::Key_Left, kNone, 0xff96, 100},
    {"cursor up", Qt::Key_Up, kNone, 0xff52, 38},
    {"digit 8", Qt::Key_8, kNone, 0x38, 56},
    {"@ typed with Shift", Qt::Key_At, kShift, 0x40, 50},
};

TEST(VirtualKeyCode, ReadsTheKeysymANativeEventCarries) {
  // Made here for the same reason as in the test above, and before the events, which keep a
  // pointer to it.
  const QInputDevice keyboard("test keyboard", 1, QInputDevice::DeviceType::Keyboard);
  for (const NativeCase& c : kNativeCases) {
    // The scan code stays 0, so the keysym is the only native hint the event carries.
    const QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, 0, c.keysym, 0, QString(), false,
                          1, &keyboard);
    EXPECT_EQ(VirtualKeyCode(press), c.expected) << c.what;
  }
}

// Guards against a gap or a shifted entry in the middle of a run, which the table above, with only
// a few keys of each run, would miss.
TEST(VirtualKeyCode, LettersDigitsAndFunctionKeysRunInOrder) {
  for (int i = 0; i < 26; ++i) {
    // Shift must not matter for a letter: Qt reports Key_A for both "a" and "A", and the code is
    // 65 either way.
    for (const Qt::KeyboardModifiers modifiers : {kNone, kShift}) {
      EXPECT_EQ(VirtualKeyCode(Qt::Key_A + i, modifiers), 65 + i) << char('A' + i);
    }
  }
  for (int i = 0; i < 10; ++i) {
    // The keypad flag moves a digit up by 48: for i = 8 the main block gives 56 and the keypad
    // 104.
    EXPECT_EQ(VirtualKeyCode(Qt::Key_0 + i, kNone), 48 + i) << "digit " << i;
    EXPECT_EQ(VirtualKeyCode(Qt::Key_0 + i, kKeypad), 96 + i) << "keypad " << i;
  }
  // F1 is 112, so with i = 23 the run ends at F24 with 135.
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(VirtualKeyCode(Qt::Key_F1 + i, kNone), 112 + i) << "F" << i + 1;
}

}  // namespace
}  // namespace zelkomi::platform
