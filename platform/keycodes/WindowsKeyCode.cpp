#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/keycodes/KeyDescription.h"

namespace zelkomi::platform {

namespace {

// A run of consecutive keysyms whose codes also run on consecutively; most runs are one key.
struct SymbolRun {
  std::uint32_t first;
  std::uint32_t last;
  std::int16_t firstCode;
};

constexpr SymbolRun One(std::uint32_t keysym, std::int16_t code) { return {keysym, keysym, code}; }
constexpr SymbolRun Run(std::uint32_t first, std::uint32_t last, std::int16_t firstCode) {
  return {first, last, firstCode};
}

template <std::size_t N>
constexpr std::optional<std::int16_t> Find(const std::array<SymbolRun, N>& runs,
                                           std::uint32_t keysym) {
  const auto run = std::ranges::find_if(
      runs, [keysym](const SymbolRun& r) { return keysym >= r.first && keysym <= r.last; });
  if (run == runs.end()) return std::nullopt;
  return static_cast<std::int16_t>(run->firstCode + (keysym - run->first));
}

// The keypad by its first level, which NumLock does not change: keypad 8 is KP_Up there and
// types KP_8 only on the second level. A key sender that brings a keymap of its own may put
// either on the first level; both give the digit's code.
constexpr std::array kKeypad{
    Run(XKB_KEY_KP_0, XKB_KEY_KP_9, 96),
    One(XKB_KEY_KP_Insert, 96),  // 0
    One(XKB_KEY_KP_End, 97),     // 1
    One(XKB_KEY_KP_Down, 98),    // 2
    One(XKB_KEY_KP_Next, 99),    // 3
    One(XKB_KEY_KP_Left, 100),   // 4
    One(XKB_KEY_KP_Begin, 101),  // 5
    One(XKB_KEY_KP_Right, 102),  // 6
    One(XKB_KEY_KP_Home, 103),   // 7
    One(XKB_KEY_KP_Up, 104),     // 8
    One(XKB_KEY_KP_Prior, 105),  // 9
    One(XKB_KEY_KP_Multiply, 106),
    One(XKB_KEY_KP_Add, 107),
    One(XKB_KEY_KP_Subtract, 109),
    One(XKB_KEY_KP_Decimal, 110),
    One(XKB_KEY_KP_Separator, 110),  // the decimal key of layouts that write a decimal comma
    One(XKB_KEY_KP_Delete, 110),
    One(XKB_KEY_KP_Divide, 111),
    One(XKB_KEY_KP_Enter, 13),
};

// Keys that give the same code on every layout: letters and digits by what they type, and the
// keys that type no character.
constexpr std::array kEveryLayout{
    Run(XKB_KEY_a, XKB_KEY_z, 65),
    Run(XKB_KEY_A, XKB_KEY_Z, 65),
    Run(XKB_KEY_0, XKB_KEY_9, 48),
    Run(XKB_KEY_F1, XKB_KEY_F24, 112),
    Run(XKB_KEY_Left, XKB_KEY_Down, 37),  // left, up, right, down
    One(XKB_KEY_Prior, 33),
    One(XKB_KEY_Next, 34),
    One(XKB_KEY_End, 35),
    One(XKB_KEY_Home, 36),
    One(XKB_KEY_Insert, 45),
    One(XKB_KEY_Delete, 46),
    One(XKB_KEY_Clear, 12),
    One(XKB_KEY_Return, 13),
    One(XKB_KEY_Escape, 27),
    One(XKB_KEY_Tab, 9),
    One(XKB_KEY_ISO_Left_Tab, 9),  // Shift+Tab
    One(XKB_KEY_BackSpace, 8),
    One(XKB_KEY_space, 32),
    One(XKB_KEY_Shift_L, 16),
    One(XKB_KEY_Shift_R, 16),
    One(XKB_KEY_Control_L, 17),
    One(XKB_KEY_Control_R, 17),
    One(XKB_KEY_Alt_L, 18),
    One(XKB_KEY_Alt_R, 18),
    One(XKB_KEY_ISO_Level3_Shift, 18),  // AltGr
    One(XKB_KEY_Pause, 19),
    One(XKB_KEY_Caps_Lock, 20),
    One(XKB_KEY_Print, 44),
    One(XKB_KEY_Super_L, 91),
    One(XKB_KEY_Super_R, 92),
    One(XKB_KEY_Menu, 93),
    One(XKB_KEY_Num_Lock, 144),
    One(XKB_KEY_Scroll_Lock, 145),
    One(XKB_KEY_Henkan, 28),
    One(XKB_KEY_Muhenkan, 29),
};

// The punctuation keys of a US keyboard by what they type unshifted.
constexpr std::array kUs{
    One(XKB_KEY_semicolon, 186),    One(XKB_KEY_equal, 187),       One(XKB_KEY_comma, 188),
    One(XKB_KEY_minus, 189),        One(XKB_KEY_period, 190),      One(XKB_KEY_slash, 191),
    One(XKB_KEY_grave, 192),        One(XKB_KEY_bracketleft, 219), One(XKB_KEY_backslash, 220),
    One(XKB_KEY_bracketright, 221), One(XKB_KEY_apostrophe, 222),
};

// A Japanese 106/109-key keyboard without an input method, by what each key types unshifted.
// Its two backslash keys are told apart by their second level: the yen key types a bar with
// Shift, the ろ key an underscore.
constexpr std::array kJapanese{
    One(XKB_KEY_colon, 186),
    One(XKB_KEY_semicolon, 187),
    One(XKB_KEY_comma, 188),
    One(XKB_KEY_minus, 189),
    One(XKB_KEY_period, 190),
    One(XKB_KEY_slash, 191),
    One(XKB_KEY_at, 192),
    One(XKB_KEY_bracketleft, 219),
    One(XKB_KEY_backslash, 220),  // ¥
    One(XKB_KEY_yen, 220),        // the yen key where the keymap writes it as a yen sign
    One(XKB_KEY_bracketright, 221),
    One(XKB_KEY_asciicircum, 222),
    One(XKB_KEY_Eisu_toggle, 240),        // 英数, on the Caps Lock key
    One(XKB_KEY_Hiragana_Katakana, 242),  // カタカナ/ひらがな
    One(XKB_KEY_Zenkaku_Hankaku, 243),    // 半角/全角
};
constexpr std::int16_t kJapaneseRo = 226;  // ろ, the backslash key beside the right Shift

// Where a key sits on a PC keyboard, with the code of the US key there.
struct Position {
  std::string_view name;
  std::int16_t code;
};
constexpr std::array<Position, 48> kUsPositions{{
    {"TLDE", 192}, {"AE01", 49},  {"AE02", 50},  {"AE03", 51},  {"AE04", 52},  {"AE05", 53},
    {"AE06", 54},  {"AE07", 55},  {"AE08", 56},  {"AE09", 57},  {"AE10", 48},  {"AE11", 189},
    {"AE12", 187}, {"AD01", 81},  {"AD02", 87},  {"AD03", 69},  {"AD04", 82},  {"AD05", 84},
    {"AD06", 89},  {"AD07", 85},  {"AD08", 73},  {"AD09", 79},  {"AD10", 80},  {"AD11", 219},
    {"AD12", 221}, {"BKSL", 220}, {"AC01", 65},  {"AC02", 83},  {"AC03", 68},  {"AC04", 70},
    {"AC05", 71},  {"AC06", 72},  {"AC07", 74},  {"AC08", 75},  {"AC09", 76},  {"AC10", 186},
    {"AC11", 222}, {"AB01", 90},  {"AB02", 88},  {"AB03", 67},  {"AB04", 86},  {"AB05", 66},
    {"AB06", 78},  {"AB07", 77},  {"AB08", 188}, {"AB09", 190}, {"AB10", 191}, {"LSGT", 226},
}};

// Symbols a US keyboard types with Shift, by the key they are on.
constexpr std::array kUsShifted{
    One(XKB_KEY_parenright, 48),  One(XKB_KEY_exclam, 49),      One(XKB_KEY_at, 50),
    One(XKB_KEY_numbersign, 51),  One(XKB_KEY_dollar, 52),      One(XKB_KEY_percent, 53),
    One(XKB_KEY_asciicircum, 54), One(XKB_KEY_ampersand, 55),   One(XKB_KEY_asterisk, 56),
    One(XKB_KEY_parenleft, 57),   One(XKB_KEY_colon, 186),      One(XKB_KEY_plus, 187),
    One(XKB_KEY_less, 188),       One(XKB_KEY_underscore, 189), One(XKB_KEY_greater, 190),
    One(XKB_KEY_question, 191),   One(XKB_KEY_asciitilde, 192), One(XKB_KEY_braceleft, 219),
    One(XKB_KEY_bar, 220),        One(XKB_KEY_braceright, 221), One(XKB_KEY_quotedbl, 222),
};

std::optional<std::int16_t> OnLayout(const KeyDescription& key) {
  switch (key.layout) {
    case KeyboardLayout::Us: return Find(kUs, key.unshifted);
    case KeyboardLayout::Japanese:
      if (key.unshifted == XKB_KEY_backslash && key.shifted == XKB_KEY_underscore) {
        return kJapaneseRo;
      }
      return Find(kJapanese, key.unshifted);
    case KeyboardLayout::Other: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::int16_t> ByPosition(std::string_view position) {
  const auto found = std::ranges::find(kUsPositions, position, &Position::name);
  if (found == kUsPositions.end()) return std::nullopt;
  return found->code;
}

}  // namespace

KeyboardLayout LayoutFromName(std::string_view layoutName) {
  if (layoutName.starts_with("Japanese")) return KeyboardLayout::Japanese;
  if (layoutName == "English (US)") return KeyboardLayout::Us;
  return KeyboardLayout::Other;
}

std::int16_t WindowsKeyCode(const KeyDescription& key) {
  if (const auto code = Find(kKeypad, key.unshifted)) return *code;
  if (const auto code = OnLayout(key)) return *code;
  if (const auto code = Find(kEveryLayout, key.unshifted)) return *code;
  if (const auto code = ByPosition(key.position)) return *code;
  // Where nothing tells the layout or the place, the symbol names its key as on US keys.
  if (const auto code = Find(kUs, key.unshifted)) return *code;
  return Find(kUsShifted, key.unshifted).value_or(0);
}

}  // namespace zelkomi::platform
