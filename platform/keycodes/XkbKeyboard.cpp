/*
 * Turns a keycode and the keysym it typed into a KeyDescription with libxkbcommon. XkbKeyboard
 * holds a keymap with its state: SetKeymap puts both in place, UpdateState moves the state along,
 * and Describe asks the state for the key's layout and leaves the reading of the key to
 * DescribeKey.
 */
#include "platform/keycodes/XkbKeyboard.h"

namespace zelkomi::platform {

namespace {

// The one symbol a key types on a level, 0 for none (or for several at once).
xkb_keysym_t SymbolOn(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout,
                      xkb_level_index_t level) {
  const xkb_keysym_t* symbols = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &symbols);
  return count == 1 ? symbols[0] : 0;
}

}  // namespace

std::optional<KeyDescription> DescribeKey(xkb_keymap* keymap, xkb_keycode_t keycode,
                                          xkb_layout_index_t layout, xkb_keysym_t typed) {
  // A typed keysym of 0 must stop here: SymbolOn gives 0 for a level without a single symbol, so 0
  // would seem to match such a level.
  if (keymap == nullptr || typed == 0) return std::nullopt;
  const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, layout);
  bool types = false;
  // A keycode the keymap lacks has no levels, so the loop does not run and the key counts as not
  // typed.
  for (xkb_level_index_t level = 0; level < levels && !types; ++level) {
    types = SymbolOn(keymap, keycode, layout, level) == typed;
  }
  if (!types) return std::nullopt;

  KeyDescription key;
  key.unshifted = SymbolOn(keymap, keycode, layout, 0);
  key.shifted = levels > 1 ? SymbolOn(keymap, keycode, layout, 1) : 0;
  if (const char* name = xkb_keymap_key_get_name(keymap, keycode)) key.position = name;
  if (const char* name = xkb_keymap_layout_get_name(keymap, layout)) {
    key.layout = LayoutFromName(name);
  }
  return key;
}

XkbKeyboard::XkbKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

void XkbKeyboard::SetKeymap(xkb_keymap* keymap, xkb_state* state) {
  keymap_.reset(keymap);
  // A state is made only for a keymap that comes without one. With both null, as from Forget, both
  // members end up empty.
  state_.reset(state != nullptr || keymap == nullptr ? state : xkb_state_new(keymap));
}

void XkbKeyboard::Forget() { SetKeymap(nullptr); }

void XkbKeyboard::UpdateState(std::uint32_t depressedMods, std::uint32_t latchedMods,
                              std::uint32_t lockedMods, std::int32_t depressedLayout,
                              std::int32_t latchedLayout, std::int32_t lockedLayout) {
  if (state_ == nullptr) return;
  xkb_state_update_mask(state_.get(), depressedMods, latchedMods, lockedMods,
                        static_cast<xkb_layout_index_t>(depressedLayout),
                        static_cast<xkb_layout_index_t>(latchedLayout),
                        static_cast<xkb_layout_index_t>(lockedLayout));
}

std::optional<KeyDescription> XkbKeyboard::Describe(xkb_keycode_t keycode,
                                                    xkb_keysym_t typed) const {
  if (state_ == nullptr) return std::nullopt;
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_.get(), keycode);
  // The state names no layout for a key that has none in this keymap.
  if (layout == XKB_LAYOUT_INVALID) return std::nullopt;
  return DescribeKey(keymap_.get(), keycode, layout, typed);
}

}  // namespace zelkomi::platform
