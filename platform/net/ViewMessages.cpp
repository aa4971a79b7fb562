/*
 * Turns calls on a view into messages, and messages back into calls on a view. Each method of
 * ViewMessages packs its arguments into the message of the same name and passes it to the sink
 * before it returns, so the sink gets the messages in the order of the calls. PlayViewCall goes
 * the other way: it finds which message it holds and makes the matching call.
 */
#include "platform/net/ViewMessages.h"

#include <type_traits>

namespace zelkomi::net {

// The net:: is needed: inside the method the bare name means the method itself, not the message
// type. The sink must hold a function, since calling an empty std::function throws.
void ViewMessages::MovePicture(game::Picture picture, game::Cell cell) {
  sink_(net::MovePicture{picture, cell});
}
void ViewMessages::SetFacing(game::Player player, game::Facing facing) {
  sink_(net::SetFacing{player, facing});
}
void ViewMessages::SetPlayerVisible(game::Player player, bool visible) {
  sink_(net::SetPlayerVisible{player, visible});
}
void ViewMessages::ShowBlastBars(game::Cell charge) { sink_(net::ShowBlastBars{charge}); }
void ViewMessages::HideBlastBars() { sink_(net::HideBlastBars{}); }
void ViewMessages::PlayBlastSound() { sink_(net::PlayBlastSound{}); }
void ViewMessages::SetTitle(const std::string& title) { sink_(net::SetTitle{title}); }
void ViewMessages::SetStartCaption(const std::string& caption) {
  sink_(net::SetStartCaption{caption});
}
void ViewMessages::SetSettingsEnabled(bool enabled) { sink_(net::SetSettingsEnabled{enabled}); }
void ViewMessages::ShowMessage(const std::string& text, std::int16_t seconds) {
  sink_(net::ShowMessage{text, seconds});
}
void ViewMessages::ShowResultBox(const std::string& text, const std::string& title) {
  sink_(net::ShowResultBox{text, title});
}
// Sent like the others, although PlayViewCall passes it to no view.
void ViewMessages::SetTimerEnabled(game::Timer timer, bool enabled) {
  sink_(net::SetTimerEnabled{timer, enabled});
}
void ViewMessages::MusicPlayFromStart() { sink_(net::MusicPlayFromStart{}); }
void ViewMessages::MusicStop() { sink_(net::MusicStop{}); }

bool PlayViewCall(const Message& message, game::GameView& view) {
  return std::visit(
      [&view](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        // The lambda is compiled once for each type a Message can hold. With if constexpr the
        // branches for other types are dropped, so m.picture need only exist here.
        if constexpr (std::is_same_v<T, net::MovePicture>) {
          view.MovePicture(m.picture, m.cell);
        } else if constexpr (std::is_same_v<T, net::SetFacing>) {
          view.SetFacing(m.player, m.facing);
        } else if constexpr (std::is_same_v<T, net::SetPlayerVisible>) {
          view.SetPlayerVisible(m.player, m.visible);
        } else if constexpr (std::is_same_v<T, net::ShowBlastBars>) {
          view.ShowBlastBars(m.charge);
        } else if constexpr (std::is_same_v<T, net::HideBlastBars>) {
          view.HideBlastBars();
        } else if constexpr (std::is_same_v<T, net::PlayBlastSound>) {
          view.PlayBlastSound();
        } else if constexpr (std::is_same_v<T, net::SetTitle>) {
          view.SetTitle(m.title);
        } else if constexpr (std::is_same_v<T, net::SetStartCaption>) {
          view.SetStartCaption(m.caption);
        } else if constexpr (std::is_same_v<T, net::SetSettingsEnabled>) {
          view.SetSettingsEnabled(m.enabled);
        } else if constexpr (std::is_same_v<T, net::ShowMessage>) {
          view.ShowMessage(m.text, m.seconds);
        } else if constexpr (std::is_same_v<T, net::ShowResultBox>) {
          view.ShowResultBox(m.text, m.title);
        } else if constexpr (std::is_same_v<T, net::MusicPlayFromStart>) {
          view.MusicPlayFromStart();
        } else if constexpr (std::is_same_v<T, net::MusicStop>) {
          view.MusicStop();
        } else if constexpr (std::is_same_v<T, net::SetTimerEnabled>) {
          // The host's timers, not this copy's.
        } else {
          // Goodbye, for one, ends here with the view untouched. A new view call without a branch
          // of its own would still compile and end here too.
          return false;
        }
        // Reached for the timer message as well: it counts as a view call though nothing was
        // called.
        return true;
      },
      message);
}

}  // namespace zelkomi::net
