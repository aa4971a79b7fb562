/*
 * Finds the Windows code of a Qt key event by bringing it into a KeyDescription for
 * WindowsKeyCode. An event with a native keysym is looked up in the display's keymap by its scan
 * code, and if that yields nothing the keysym alone stands for the key. An event without one goes
 * through KeysymOf, which works out a keysym from Qt's key and modifiers.
 */
#include "platform/keys/VirtualKey.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <QKeyEvent>
#include <algorithm>
#include <iterator>

#include "platform/keycodes/KeyDescription.h"
#include "platform/keys/KeymapSource.h"

namespace zelkomi::platform {

namespace {

// Qt's keys with the keysym an X keyboard sends for them.
struct KeySymbol {
  int qtKey;
  std::uint32_t keysym;
};

// Keys as they come from the keypad. With NumLock off the keypad digits arrive as the
// editing keys they double as.
constexpr KeySymbol kKeypadSymbols[]{
    {Qt::Key_0, XKB_KEY_KP_0},
    {Qt::Key_1, XKB_KEY_KP_1},
    {Qt::Key_2, XKB_KEY_KP_2},
    {Qt::Key_3, XKB_KEY_KP_3},
    {Qt::Key_4, XKB_KEY_KP_4},
    {Qt::Key_5, XKB_KEY_KP_5},
    {Qt::Key_6, XKB_KEY_KP_6},
    {Qt::Key_7, XKB_KEY_KP_7},
    {Qt::Key_8, XKB_KEY_KP_8},
    {Qt::Key_9, XKB_KEY_KP_9},
    {Qt::Key_Insert, XKB_KEY_KP_Insert},
    {Qt::Key_End, XKB_KEY_KP_End},
    {Qt::Key_Down, XKB_KEY_KP_Down},
    {Qt::Key_PageDown, XKB_KEY_KP_Next},
    {Qt::Key_Left, XKB_KEY_KP_Left},
    {Qt::Key_Clear, XKB_KEY_KP_Begin},
    {Qt::Key_Right, XKB_KEY_KP_Right},
    {Qt::Key_Home, XKB_KEY_KP_Home},
    {Qt::Key_Up, XKB_KEY_KP_Up},
    {Qt::Key_PageUp, XKB_KEY_KP_Prior},
    {Qt::Key_Asterisk, XKB_KEY_KP_Multiply},
    {Qt::Key_Plus, XKB_KEY_KP_Add},
    {Qt::Key_Minus, XKB_KEY_KP_Subtract},
    {Qt::Key_Period, XKB_KEY_KP_Decimal},
    {Qt::Key_Comma, XKB_KEY_KP_Separator},
    {Qt::Key_Delete, XKB_KEY_KP_Delete},
    {Qt::Key_Slash, XKB_KEY_KP_Divide},
    {Qt::Key_Enter, XKB_KEY_KP_Enter},
};

// Keys that type no character; Qt's keys for Latin-1 characters are their keysyms already.
constexpr KeySymbol kKeySymbols[]{
    {Qt::Key_Escape, XKB_KEY_Escape},
    {Qt::Key_Tab, XKB_KEY_Tab},
    {Qt::Key_Backtab, XKB_KEY_ISO_Left_Tab},
    {Qt::Key_Backspace, XKB_KEY_BackSpace},
    {Qt::Key_Return, XKB_KEY_Return},
    {Qt::Key_Enter, XKB_KEY_KP_Enter},
    {Qt::Key_Insert, XKB_KEY_Insert},
    {Qt::Key_Delete, XKB_KEY_Delete},
    {Qt::Key_Pause, XKB_KEY_Pause},
    {Qt::Key_Print, XKB_KEY_Print},
    {Qt::Key_Clear, XKB_KEY_Clear},
    {Qt::Key_Home, XKB_KEY_Home},
    {Qt::Key_End, XKB_KEY_End},
    {Qt::Key_Left, XKB_KEY_Left},
    {Qt::Key_Up, XKB_KEY_Up},
    {Qt::Key_Right, XKB_KEY_Right},
    {Qt::Key_Down, XKB_KEY_Down},
    {Qt::Key_PageUp, XKB_KEY_Prior},
    {Qt::Key_PageDown, XKB_KEY_Next},
    {Qt::Key_Shift, XKB_KEY_Shift_L},
    {Qt::Key_Control, XKB_KEY_Control_L},
    {Qt::Key_Meta, XKB_KEY_Super_L},
    {Qt::Key_Alt, XKB_KEY_Alt_L},
    {Qt::Key_AltGr, XKB_KEY_ISO_Level3_Shift},
    {Qt::Key_CapsLock, XKB_KEY_Caps_Lock},
    {Qt::Key_NumLock, XKB_KEY_Num_Lock},
    {Qt::Key_ScrollLock, XKB_KEY_Scroll_Lock},
    {Qt::Key_Super_L, XKB_KEY_Super_L},
    {Qt::Key_Super_R, XKB_KEY_Super_R},
    {Qt::Key_Menu, XKB_KEY_Menu},
    {Qt::Key_Henkan, XKB_KEY_Henkan},
    {Qt::Key_Muhenkan, XKB_KEY_Muhenkan},
    {Qt::Key_Hiragana_Katakana, XKB_KEY_Hiragana_Katakana},
    {Qt::Key_Zenkaku_Hankaku, XKB_KEY_Zenkaku_Hankaku},
    {Qt::Key_Eisu_toggle, XKB_KEY_Eisu_toggle},
};

template <std::size_t N>
std::uint32_t Find(const KeySymbol (&symbols)[N], int qtKey) {
  // The first entry for a key wins. No entry holds keysym 0, so 0 can stand for a key that is not
  // in the table.
  const auto found = std::ranges::find(symbols, qtKey, &KeySymbol::qtKey);
  return found == std::end(symbols) ? 0 : found->keysym;
}

// Qt's F1 to F35 and the keysyms of the same names both run on without a gap, so one offset serves
// them all.
constexpr int kFunctionKeys = 35;
constexpr int kLastLatin1 = 0xff;

std::uint32_t KeysymOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    // The keypad table has to come first: Key_8 with the modifier becomes KP_8, code 104, but
    // would leave the Latin-1 test below as a plain 8, code 56. A key the table lacks, such as
    // Key_Equal, goes on to the tests below.
    if (const std::uint32_t keysym = Find(kKeypadSymbols, qtKey)) return keysym;
  }
  if (qtKey >= Qt::Key_Space && qtKey <= kLastLatin1) return static_cast<std::uint32_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) {
    // Key_F5 lies 4 above Key_F1 and so becomes XKB_KEY_F5, which WindowsKeyCode turns into 112 +
    // 4 = 116. It has codes up to F24; F25 to F35 end as 0.
    return XKB_KEY_F1 + static_cast<std::uint32_t>(qtKey - Qt::Key_F1);
  }
  // A key found nowhere gives keysym 0, which matches no table in WindowsKeyCode and so ends as
  // code 0.
  return Find(kKeySymbols, qtKey);
}

// A key known by the one keysym it typed, on no layout this program knows.
KeyDescription Typing(std::uint32_t keysym) {
  // The layout stays Other and the position empty, so WindowsKeyCode passes over the layout tables
  // and the place and reads punctuation as on US keys: exclam is found among the shifted symbols
  // and gives 49.
  KeyDescription key;
  key.unshifted = keysym;
  return key;
}

}  // namespace

std::int16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  return WindowsKeyCode(Typing(KeysymOf(qtKey, modifiers)));
}

std::int16_t VirtualKeyCode(const QKeyEvent& event) {
  const std::uint32_t typed = event.nativeVirtualKey();
  // Keysym 0 would only lead to code 0, while Qt's key may still tell which key was meant.
  if (typed == 0) return VirtualKeyCode(event.key(), event.modifiers());
  if (KeymapSource* keymap = DisplayKeymap()) {
    // The keymap leads from the typed symbol back to the unshifted one. Shift+2 on a Japanese
    // keyboard types quotedbl; described by the keymap it is the key of 2, code 50, but the keysym
    // alone would give 222, the US quote key.
    if (const auto key = keymap->Describe(event.nativeScanCode(), typed)) {
      return WindowsKeyCode(*key);
    }
  }
  // No keymap tells more than the keysym itself.
  return WindowsKeyCode(Typing(typed));
}

}  // namespace zelkomi::platform
