// Windows key codes of every key of a full US and a full Japanese keyboard, read from the same
// keymaps an X server or a Wayland compositor builds for those layouts; then keypad keys with
// NumLock either way, other layouts, keys known only by their symbol, and keymaps that do not
// describe the key that came.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/keycodes/KeyDescription.h"
#include "platform/keycodes/XkbKeyboard.h"

namespace zelkomi::platform {
namespace {

// Gives back the one reference that creating a keymap hands to its caller; xkbcommon frees the
// keymap when the last reference goes.
struct FreeKeymap {
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct FreeContext {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
using Keymap = std::unique_ptr<xkb_keymap, FreeKeymap>;

// A keymap as setxkbmap or a compositor makes it: evdev keycodes, a 105-key PC model.
Keymap KeymapOf(const char* layout, const char* variant = "") {
  // Made once and shared by every call, since a context can serve many keymaps. A keymap holds its
  // own reference to the context, so the order in which they are destroyed does not matter.
  static const std::unique_ptr<xkb_context, FreeContext> context(
      xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  const xkb_rule_names names{"evdev", "pc105", layout, variant, ""};
  // Null when the layout is unknown or does not compile, for instance where the system lacks the
  // keyboard data; the tests assert on it so that this does not look like a wrong key code.
  return Keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// The symbol a key types at one level of the keymap's first layout: level 0 is the plain key,
// level 1 usually the shifted one. Gives 0, which is no symbol, if the key has none or several
// there.
xkb_keysym_t FirstLevel(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_level_index_t level = 0) {
  const xkb_keysym_t* symbols = nullptr;
  return xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, level, &symbols) == 1 ? symbols[0]
                                                                                    : 0;
}

// The key pressed on its own, as the keymap says it types then.
std::int16_t CodeOf(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_level_index_t level = 0) {
  // The symbol is taken from the same keymap that describes the key, so the two agree as they
  // would for a real press.
  const auto key = DescribeKey(keymap, keycode, 0, FirstLevel(keymap, keycode, level));
  // -1 stands for a key that could not be described. It differs from 0, which means a key without
  // a Windows code, so a failed test shows which of the two happened.
  return key ? WindowsKeyCode(*key) : -1;
}

// Marks a key that the US keyboard lacks. Such a row is skipped, not compared, as CodeOf also
// returns -1 when it finds no description.
constexpr int kNotOnThisKeyboard = -1;

// One physical key with the code it has on each of the two keyboards. They differ where the
// Japanese layout has another character in the same place: keycode 34 is "[" with 219 on the one
// and "@" with 192 on the other.
struct FullKeyboardCase {
  const char* what;
  xkb_keycode_t keycode;
  int us;
  int japanese;
};

// X keycode (evdev + 8) of each key, and what a Windows keyboard of each layout gives for it;
// a Japanese keyboard without an input method.
const std::vector<FullKeyboardCase> kFullKeyboard{
    {"Escape", 9, 27, 27},
    {"F1", 67, 112, 112},
    {"F2", 68, 113, 113},
    {"F10", 76, 121, 121},
    {"F11", 95, 122, 122},
    {"F12", 96, 123, 123},
    {"Print Screen", 107, 44, 44},
    {"Scroll Lock", 78, 145, 145},
    {"Pause", 127, 19, 19},
    {"` / 半角/全角", 49, 192, 243},
    {"1", 10, 49, 49},
    {"2", 11, 50, 50},
    {"3", 12, 51, 51},
    {"4", 13, 52, 52},
    {"5", 14, 53, 53},
    {"6", 15, 54, 54},
    {"7", 16, 55, 55},
    {"8", 17, 56, 56},
    {"9", 18, 57, 57},
    {"0", 19, 48, 48},
    {"-", 20, 189, 189},
    {"= / ^", 21, 187, 222},
    {"¥", 132, kNotOnThisKeyboard, 220},
    {"Backspace", 22, 8, 8},
    {"Tab", 23, 9, 9},
    {"Q", 24, 81, 81},
    {"W", 25, 87, 87},
    {"E", 26, 69, 69},
    {"R", 27, 82, 82},
    {"T", 28, 84, 84},
    {"Y", 29, 89, 89},
    {"U", 30, 85, 85},
    {"I", 31, 73, 73},
    {"O", 32, 79, 79},
    {"P", 33, 80, 80},
    {"[ / @", 34, 219, 192},
    {"] / [", 35, 221, 219},
    {"\\ / ]", 51, 220, 221},
    {"Caps Lock / 英数", 66, 20, 240},
    {"A", 38, 65, 65},
    {"S", 39, 83, 83},
    {"D", 40, 68, 68},
    {"F", 41, 70, 70},
    {"G", 42, 71, 71},
    {"H", 43, 72, 72},
    {"J", 44, 74, 74},
    {"K", 45, 75, 75},
    {"L", 46, 76, 76},
    {";", 47, 186, 187},
    {"' / :", 48, 222, 186},
    {"Return", 36, 13, 13},
    {"left Shift", 50, 16, 16},
    {"Z", 52, 90, 90},
    {"X", 53, 88, 88},
    {"C", 54, 67, 67},
    {"V", 55, 86, 86},
    {"B", 56, 66, 66},
    {"N", 57, 78, 78},
    {"M", 58, 77, 77},
    {",", 59, 188, 188},
    {".", 60, 190, 190},
    {"/", 61, 191, 191},
    {"ろ", 97, kNotOnThisKeyboard, 226},
    {"right Shift", 62, 16, 16},
    {"left Ctrl", 37, 17, 17},
    {"left Windows", 133, 91, 91},
    {"left Alt", 64, 18, 18},
    {"無変換", 102, kNotOnThisKeyboard, 29},
    {"Space", 65, 32, 32},
    {"変換", 100, kNotOnThisKeyboard, 28},
    {"カタカナ/ひらがな", 101, kNotOnThisKeyboard, 242},
    {"right Alt", 108, 18, 18},
    {"right Windows", 134, 92, 92},
    {"Menu", 135, 93, 93},
    {"right Ctrl", 105, 17, 17},
    {"Insert", 118, 45, 45},
    {"Home", 110, 36, 36},
    {"Page Up", 112, 33, 33},
    {"Delete", 119, 46, 46},
    {"End", 115, 35, 35},
    {"Page Down", 117, 34, 34},
    {"cursor up", 111, 38, 38},
    {"cursor left", 113, 37, 37},
    {"cursor down", 116, 40, 40},
    {"cursor right", 114, 39, 39},
    {"Num Lock", 77, 144, 144},
    {"keypad /", 106, 111, 111},
    {"keypad *", 63, 106, 106},
    {"keypad -", 82, 109, 109},
    {"keypad 7", 79, 103, 103},
    {"keypad 8", 80, 104, 104},
    {"keypad 9", 81, 105, 105},
    {"keypad +", 86, 107, 107},
    {"keypad 4", 83, 100, 100},
    {"keypad 5", 84, 101, 101},
    {"keypad 6", 85, 102, 102},
    {"keypad 1", 87, 97, 97},
    {"keypad 2", 88, 98, 98},
    {"keypad 3", 89, 99, 99},
    {"keypad Enter", 104, 13, 13},
    {"keypad 0", 90, 96, 96},
    {"keypad .", 91, 110, 110},
};

TEST(WindowsKeyCode, EveryKeyOfAFullUsKeyboard) {
  const Keymap us = KeymapOf("us");
  ASSERT_NE(us, nullptr);
  for (const FullKeyboardCase& c : kFullKeyboard) {
    // Without this the five keys found only on the Japanese keyboard would be compared with -1.
    if (c.us == kNotOnThisKeyboard) continue;
    EXPECT_EQ(CodeOf(us.get(), c.keycode), c.us) << c.what;
  }
}

TEST(WindowsKeyCode, EveryKeyOfAFullJapaneseKeyboard) {
  const Keymap japanese = KeymapOf("jp");
  ASSERT_NE(japanese, nullptr);
  for (const FullKeyboardCase& c : kFullKeyboard) {
    // No row is skipped here, as every key in the table has a code on the Japanese keyboard.
    EXPECT_EQ(CodeOf(japanese.get(), c.keycode), c.japanese) << c.what;
  }
}

// A Windows code names the key, not the character, so the shifted symbol must lead to the same
// number. Keycode 80 types KP_Up at level 0 and KP_8 at level 1, and both must give 104.
TEST(WindowsKeyCode, KeysKeepTheirCodeWithShiftAndTheKeypadWithNumLock) {
  // The second level: Shift held, or NumLock on for the keypad (KP_8 instead of KP_Up).
  const Keymap japanese = KeymapOf("jp");
  for (const FullKeyboardCase& c : kFullKeyboard) {
    // A key with a single level, such as one that types the same with and without Shift, has no
    // second symbol to ask for.
    if (xkb_keymap_num_levels_for_key(japanese.get(), c.keycode, 0) < 2) continue;
    EXPECT_EQ(CodeOf(japanese.get(), c.keycode, 1), c.japanese) << c.what << " shifted";
  }
}

TEST(WindowsKeyCode, TheOadgVariantWritesTheYenKeyAsAYenSign) {
  const Keymap oadg = KeymapOf("jp", "OADG109A");
  // Makes sure first that the variant was loaded: the point is the yen symbol, and a keymap that
  // typed a backslash here would prove nothing about it.
  ASSERT_EQ(FirstLevel(oadg.get(), 132), static_cast<xkb_keysym_t>(XKB_KEY_yen));
  EXPECT_EQ(CodeOf(oadg.get(), 132), 220);
  EXPECT_EQ(CodeOf(oadg.get(), 97), 226);
  EXPECT_EQ(CodeOf(oadg.get(), 34), 192);
}

// One key of another layout: keycode is the place on the keyboard, what tells the character found
// there, and expected is the code that follows from the two.
struct OtherLayoutCase {
  const char* layout;
  const char* what;
  xkb_keycode_t keycode;
  int expected;
};

// Letters and digits by what they type, the other keys where they sit on a US keyboard.
const std::vector<OtherLayoutCase> kOtherLayouts{
    {"de", "Z, where the US keyboard has Y", 29, 90},
    {"de", "Y, where the US keyboard has Z", 52, 89},
    {"de", "Ü, where the US keyboard has [", 34, 219},
    {"de", "ß, where the US keyboard has -", 20, 189},
    {"de", "keypad 8", 80, 104},
    {"fr", "A, where the US keyboard has Q", 24, 65},
    {"fr", "& on the digit 1", 10, 49},
    {"fr", "M, where the US keyboard has ;", 47, 77},
    {"ru", "Cyrillic ef, where the US keyboard has A", 38, 65},
    {"ru", "cursor up", 111, 38},
    {"jp(kana)", "kana ち, where the US keyboard has A", 38, 65},
};

TEST(WindowsKeyCode, OtherLayoutsGoByLetterAndDigitAndElseByPlace) {
  for (const OtherLayoutCase& c : kOtherLayouts) {
    const std::string name = c.layout;
    const auto paren = name.find('(');
    // A variant is written in brackets after its layout. For "jp(kana)" the bracket is at 2 and
    // the length is 8, so the layout is the first 2 characters and the variant the 8 - 2 - 2 = 4
    // from position 3, "kana". The temporary strings live until the whole statement ends, so their
    // c_str() pointers hold while KeymapOf runs.
    const Keymap keymap = paren == std::string::npos
                              ? KeymapOf(c.layout)
                              : KeymapOf(name.substr(0, paren).c_str(),
                                         name.substr(paren + 1, name.size() - paren - 2).c_str());
    ASSERT_NE(keymap, nullptr) << c.layout;
    EXPECT_EQ(CodeOf(keymap.get(), c.keycode), c.expected) << c.layout << ": " << c.what;
  }
}

// The layout is known only by the descriptive name inside the keymap, so a variant of Japanese
// must be recognised too. A name that is empty or of another language counts as Other.
TEST(WindowsKeyCode, LayoutsByTheNameTheKeymapGivesThem) {
  EXPECT_EQ(LayoutFromName("English (US)"), KeyboardLayout::Us);
  EXPECT_EQ(LayoutFromName("Japanese"), KeyboardLayout::Japanese);
  EXPECT_EQ(LayoutFromName("Japanese (OADG 109A)"), KeyboardLayout::Japanese);
  EXPECT_EQ(LayoutFromName("German"), KeyboardLayout::Other);
  EXPECT_EQ(LayoutFromName(""), KeyboardLayout::Other);
}

// A key sender's keymap: its own keycodes, one symbol a key, no layout name.
constexpr const char* kKeySenderKeymap = R"xkb(xkb_keymap {
xkb_keycodes "(unnamed)" { minimum = 8; maximum = 14;
  <K1> = 9; <K2> = 10; <K3> = 11; <K4> = 12; <K5> = 13; <K6> = 14; };
xkb_types "(unnamed)" { include "complete" };
xkb_compatibility "(unnamed)" { include "complete" };
xkb_symbols "(unnamed)" {
  key <K1> {[ KP_8 ]}; key <K2> {[ KP_Up ]}; key <K3> {[ Up ]};
  key <K4> {[ at ]}; key <K5> {[ 2 ]}; key <K6> {[ Shift_L ]}; };
};
)xkb";

// The keycodes here mean nothing by place: 10 is the digit 1 on a PC keyboard but KP_Up in this
// keymap. A reading by keycode would give 49, while the symbol gives 104.
TEST(WindowsKeyCode, AKeySendersKeysGoByTheirSymbolAlone) {
  const std::unique_ptr<xkb_context, FreeContext> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  const Keymap sender(xkb_keymap_new_from_string(
      context.get(), kKeySenderKeymap, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(CodeOf(sender.get(), 9), 104) << "keypad 8, NumLock on";
  EXPECT_EQ(CodeOf(sender.get(), 10), 104) << "keypad 8, NumLock off";
  EXPECT_EQ(CodeOf(sender.get(), 11), 38) << "cursor up";
  // The keymap names no layout, so "@" is read as on a US keyboard, where it shares the key of the
  // 2. On a Japanese one it would be a key of its own with code 192.
  EXPECT_EQ(CodeOf(sender.get(), 12), 50) << "@, Shift+2 on a US keyboard";
  EXPECT_EQ(CodeOf(sender.get(), 13), 50) << "2";
  EXPECT_EQ(CodeOf(sender.get(), 14), 16) << "Shift";
}

// A description is given only if the symbol that arrived is one the key types in this keymap.
// Otherwise the keymap is out of date or belongs to another keyboard, and its answer would name
// the wrong key.
TEST(WindowsKeyCode, AKeymapThatDoesNotTypeTheSymbolOnTheKeyIsNotTrusted) {
  const Keymap us = KeymapOf("us");
  // After a change to jp, "@" comes on the key that types [ in the keymap still held.
  EXPECT_EQ(DescribeKey(us.get(), 34, 0, XKB_KEY_at), std::nullopt);
  // A press that carries no symbol cannot be checked against the keymap, so it gets no description
  // either.
  EXPECT_EQ(DescribeKey(us.get(), 34, 0, 0), std::nullopt);
  EXPECT_EQ(DescribeKey(nullptr, 34, 0, XKB_KEY_bracketleft), std::nullopt);
  // The symbol may come from any level the key has here: "{" is what Shift makes of the "[" on
  // this key.
  EXPECT_NE(DescribeKey(us.get(), 34, 0, XKB_KEY_braceleft), std::nullopt);
}

// Keycode 47 types a semicolon in both layouts but is 186 on a US keyboard and 187 on a Japanese
// one. As key and symbol stay the same, only the layout that is active in the keyboard's state can
// make the difference.
TEST(WindowsKeyCode, TheLayoutInUseIsTheStatesLayout) {
  XkbKeyboard keyboard;
  // Two layouts in one keymap, as on a desktop where the user switches between them; they are
  // numbered from 0, so jp is 1.
  const xkb_rule_names names{"evdev", "pc105", "us,jp", "", ""};
  keyboard.SetKeymap(
      xkb_keymap_new_from_names(keyboard.Context(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  ASSERT_TRUE(keyboard.HasKeymap());
  const auto onUs = keyboard.Describe(47, XKB_KEY_semicolon);
  ASSERT_TRUE(onUs.has_value());
  EXPECT_EQ(WindowsKeyCode(*onUs), 186);
  keyboard.UpdateState(0, 0, 0, 0, 0, 1);  // the second layout locked
  const auto onJapanese = keyboard.Describe(47, XKB_KEY_semicolon);
  ASSERT_TRUE(onJapanese.has_value());
  EXPECT_EQ(WindowsKeyCode(*onJapanese), 187);
  // In the first layout this key does type "[", so nothing may come back once the second is in
  // use: the symbol is compared with the active layout alone.
  EXPECT_EQ(keyboard.Describe(34, XKB_KEY_bracketleft), std::nullopt);
}

// Keys known by one keysym and nothing else.
struct SymbolCase {
  // Shown when the case fails, as a keysym number is hard to recognise.
  const char* what;
  std::uint32_t keysym;
  std::int16_t expected;
};

// Both cases of a letter and both characters of a punctuation key share one code: "[" and "{" give
// 219. A keysym without a Windows key, and 0 for no symbol at all, give 0.
const std::vector<SymbolCase> kSymbols{
    {"a", XKB_KEY_a, 65},
    {"A", XKB_KEY_A, 65},
    {"F24", XKB_KEY_F24, 135},
    {"keypad 5, NumLock off", XKB_KEY_KP_Begin, 101},
    {"[", XKB_KEY_bracketleft, 219},
    {"{", XKB_KEY_braceleft, 219},
    {"!", XKB_KEY_exclam, 49},
    {"volume up", XKB_KEY_XF86AudioRaiseVolume, 0},
    {"no symbol", 0, 0},
};

TEST(WindowsKeyCode, AKeyKnownOnlyByItsSymbolIsReadAsOnAUsKeyboard) {
  for (const SymbolCase& c : kSymbols) {
    KeyDescription key;
    // The other fields keep their defaults, so the code can come only from this symbol; shifted
    // characters such as "!" are put here as well, and must still lead to their key, 49.
    key.unshifted = c.keysym;
    EXPECT_EQ(WindowsKeyCode(key), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace zelkomi::platform
