#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "game/GameControl.h"
#include "game/HeldMoves.h"
#include "game/PressedKeys.h"
#include "game/RepeatLearner.h"
#include "platform/desktop/DesktopKeyRepeat.h"
#include "platform/desktop/DesktopRepeatWatch.h"
#include "platform/pads/Gamepads.h"
#include "settings/SettingsRecord.h"

class QKeyEvent;

namespace zelkomi::ui {

class KeyRoute;

// What the window does for a pad's buttons and tells of itself.
struct PadCommands {
  // What F2 does: the window's Start item, which hands PlayerInput::StartCommand() on.
  std::function<void()> startCommand;
  // Closes an open result box as Enter would; false when none is open.
  std::function<bool()> answerResultBox;
  // The main window has the keys: it is active and no menu is open.
  std::function<bool()> windowHasTheKeys;
  // The window's way ahead of the game, which takes the pads' moves as it takes the keys
  // (nullptr: none, or no window to ask).
  std::function<KeyRoute*()> route;
};

// The players' keys and pads on their way to the game. A key is resolved here, once, into the
// move the key table gives it; presses and releases of keys, and the pads' D-pads and sticks,
// go to the held moves; one timer runs their repeats, and only while a move is held, so an
// idle game has no timer of its own here. The first pad drives White, the second Black. The
// pads come up once StartPads() is called, when the window has shown itself: the window never
// waits for them.
class PlayerInput : private platform::PadListener {
 public:
  PlayerInput(game::GameControl& control, const settings::KeyTable& keys, PadCommands commands);
  ~PlayerInput() override;
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

  void KeyPressed(const QKeyEvent& event);
  // Start, Pause or Resume, from the menu, F2 or a pad: nothing held before it repeats after.
  void StartCommand();
  // A source beyond the keys and pads that tells of presses and releases (a peer on another
  // machine) holds a move with one of its controls: it repeats here as a held key does.
  void PressFrom(game::MoveSource source, game::Player player, int control, game::Facing facing);
  void LiftFrom(game::MoveSource source, game::Player player, int control);
  void KeyReleased(const QKeyEvent& event);
  // A press that repeats a key held down, however the desktop sends it: for the window's
  // shortcuts, which a held key must not run again and again.
  bool IsDesktopRepeat(const QKeyEvent& event);
  // The window lost the keys (to another program, a menu, a dialog): nothing stays held.
  void LetGoOfEverything();
  // The desktop's key repeat, asked afresh: it may have changed while the window was away.
  // The answer is taken at the next press, so that nothing waits for it before. A desktop
  // that cannot be asked shows it in the repeats it sends of a held key; until then the X
  // server's defaults stand. A desktop that tells of its changes is asked again at once.
  void AskDesktopRepeat();
  // Loads the pads' library on a thread of its own, then brings the pads up.
  void StartPads();

  // The repeat timer's tick: the repeats that are due.
  void OnRepeatTimer();

  // For tests that run the repeats on a clock of their own and update the pads themselves.
  void SetClock(std::function<game::InputTime()> clock) { clock_ = std::move(clock); }
  const QTimer& RepeatTimer() const { return repeatTimer_; }
  platform::Gamepads& Pads();

 private:
  // `pad` is the pad's place in the order the pads came: the first is White's.
  void OnPadMoveDown(std::size_t pad, platform::PadControl control,
                     platform::PadDirection direction) override;
  void OnPadMoveUp(std::size_t pad, platform::PadControl control) override;
  void OnPadButton(std::size_t pad, platform::PadButton button) override;
  void OnPadGone(std::size_t pad) override;

  // The answer to the last question of the desktop's repeat, if one is still to be taken.
  void TakeDesktopRepeat();
  // The timer runs to the next repeat that is due, or stops when none is.
  void ArmRepeatTimer();
  game::InputTime Now() const;
  KeyRoute* Route() const;

  const settings::KeyTable& keys_;
  PadCommands commands_;
  game::HeldMoves moves_;
  std::optional<platform::DesktopKeyRepeatQuestion> repeatQuestion_;
  bool desktopAnswers_ = false;
  game::PressedKeys pressedKeys_;
  game::RepeatLearner learner_;
  QElapsedTimer sinceStart_;
  std::function<game::InputTime()> clock_;
  QTimer repeatTimer_;
  std::unique_ptr<platform::Gamepads> pads_;
  platform::DesktopRepeatWatch repeatWatch_{[this] { AskDesktopRepeat(); }};
};

}  // namespace zelkomi::ui
