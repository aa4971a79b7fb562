#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/keycodes/KeyDescription.h"

namespace zelkomi::platform {

// The key as the keymap describes it on one of its layouts, or nothing when the keymap does
// not type `typed` on that key at any level: then the keymap is not the one the key came
// through (it changed, or a key sender brought its own), and it must not be trusted.
std::optional<KeyDescription> DescribeKey(xkb_keymap* keymap, xkb_keycode_t keycode,
                                          xkb_layout_index_t layout, xkb_keysym_t typed);

// A keyboard's keymap and the state that picks the layout in use, as a display server reports
// them: replaced whole when the keymap changes, the state updated as the locks and the layout
// change.
class XkbKeyboard {
 public:
  XkbKeyboard();

  xkb_context* Context() const { return context_.get(); }
  bool HasKeymap() const { return keymap_ != nullptr; }
  // Takes over both; a keymap without a state starts on its first layout.
  void SetKeymap(xkb_keymap* keymap, xkb_state* state = nullptr);
  void Forget();
  void UpdateState(std::uint32_t depressedMods, std::uint32_t latchedMods, std::uint32_t lockedMods,
                   std::int32_t depressedLayout, std::int32_t latchedLayout,
                   std::int32_t lockedLayout);

  std::optional<KeyDescription> Describe(xkb_keycode_t keycode, xkb_keysym_t typed) const;

 private:
  struct Free {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
  };
  std::unique_ptr<xkb_context, Free> context_;
  std::unique_ptr<xkb_keymap, Free> keymap_;
  std::unique_ptr<xkb_state, Free> state_;
};

}  // namespace zelkomi::platform
