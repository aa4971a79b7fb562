/*
 * Turns keys, pads and network presses into timed calls on moves_, which works out the moves and
 * their repeats. Every entry point that can change what is held ends in ArmRepeatTimer(), which
 * sets one single-shot timer for the next step; OnRepeatTimer() then ticks moves_ and arms it
 * again. Pad presses are offered first to the key route, if there is one. The repeat's delay and
 * interval come from the desktop, or are learnt from the keyboard's own repeats.
 */
#include "ui/PlayerInput.h"

#include <QKeyEvent>
#include <algorithm>

#include "game/KeyMoves.h"
#include "platform/desktop/DesktopKeyRepeat.h"
#include "platform/keys/VirtualKey.h"
#include "ui/KeyRoute.h"
#include "ui/ObjectNames.h"

namespace zelkomi::ui {

namespace {

// The first pad drives White, the second Black.
game::Player PlayerOf(std::size_t pad) {
  // A third or later pad counts as Black's too.
  return pad == 0 ? game::Player::White : game::Player::Black;
}

// The pad's directions come in the order of the facings.
game::Facing FacingOf(platform::PadDirection direction) {
  return static_cast<game::Facing>(direction);
}

int ControlId(platform::PadControl control) { return static_cast<int>(control); }

}  // namespace

PlayerInput::PlayerInput(game::GameControl& control, const settings::KeyTable& keys,
                         PadCommands commands)
    : keys_(keys), commands_(std::move(commands)), moves_(control) {
  sinceStart_.start();
  repeatTimer_.setObjectName(QString::fromLatin1(kRepeatTimerName));
  repeatTimer_.setSingleShot(true);
  // A repeat is due on a given millisecond, as the desktop's would be.
  repeatTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&repeatTimer_, &QTimer::timeout, &repeatTimer_, [this] { OnRepeatTimer(); });
  AskDesktopRepeat();
}

PlayerInput::~PlayerInput() = default;

void PlayerInput::StartPads() {
  platform::LoadGamepadsInBackground(repeatTimer_, [this] { Pads(); });
}

platform::Gamepads& PlayerInput::Pads() {
  // Made on first use; later calls return the same object.
  if (!pads_) {
    platform::PadListener& listener = *this;
    pads_ = std::make_unique<platform::Gamepads>(listener);
  }
  return *pads_;
}

KeyRoute* PlayerInput::Route() const { return commands_.route ? commands_.route() : nullptr; }

// Presses, lifts, ticks and the timer's waiting time all use this one clock, so a clock_ that is
// set must replace it everywhere.
game::InputTime PlayerInput::Now() const {
  return clock_ ? clock_() : game::InputTime(sinceStart_.elapsed());
}

bool PlayerInput::IsDesktopRepeat(const QKeyEvent& event) {
  return pressedKeys_.IsRepeat(static_cast<int>(event.nativeScanCode()), event.timestamp(),
                               event.isAutoRepeat());
}

void PlayerInput::KeyPressed(const QKeyEvent& event) {
  const auto physicalKey = static_cast<int>(event.nativeScanCode());
  // Asked for every key-down, before anything else, since pressedKeys_ judges a repeat by the
  // events it has been told of.
  const bool repeat = IsDesktopRepeat(event);
  TakeDesktopRepeat();
  // Without an answer from the desktop, the learner listens to the keyboard's repeats until it can
  // tell their timing.
  if (!desktopAnswers_) {
    if (const auto learnt = learner_.Heard(physicalKey, repeat, Now())) {
      moves_.SetRepeat(*learnt);
    }
  }
  const std::int16_t keyCode = platform::VirtualKeyCode(event);
  // The one look into the key table for this key-down.
  moves_.KeyDown(game::MoveOfKey(keys_, keyCode), keyCode, physicalKey, repeat, Now());
  ArmRepeatTimer();
}

void PlayerInput::StartCommand() {
  moves_.StartCommand();
  ArmRepeatTimer();
}

void PlayerInput::PressFrom(game::MoveSource source, game::Player player, int control,
                            game::Facing facing) {
  TakeDesktopRepeat();
  moves_.Press(source, player, control, facing, Now());
  ArmRepeatTimer();
}

void PlayerInput::LiftFrom(game::MoveSource source, game::Player player, int control) {
  moves_.Lift(source, player, control, Now());
  ArmRepeatTimer();
}

void PlayerInput::KeyReleased(const QKeyEvent& event) {
  // Told of automatic releases as well, ahead of the return below, so that it can recognise the
  // press that follows as a repeat.
  pressedKeys_.Released(static_cast<int>(event.nativeScanCode()), event.isAutoRepeat());
  // The desktop's repeats may come as a release and a press: the key is still down.
  if (event.isAutoRepeat()) return;
  moves_.KeyUp(platform::VirtualKeyCode(event), static_cast<int>(event.nativeScanCode()), Now());
  ArmRepeatTimer();
}

void PlayerInput::LetGoOfEverything() {
  moves_.ReleaseAll();
  pressedKeys_.Clear();
  ArmRepeatTimer();
}

void PlayerInput::AskDesktopRepeat() { repeatQuestion_.emplace(); }

// The question is asked in the constructor and its answer collected at the first press. It is then
// dropped, so later calls return at once; no answer leaves the work to learner_.
void PlayerInput::TakeDesktopRepeat() {
  if (!repeatQuestion_) return;
  const std::optional<platform::KeyRepeat> desktop = repeatQuestion_->Answer();
  repeatQuestion_.reset();
  desktopAnswers_ = desktop.has_value();
  if (desktop) moves_.SetRepeat({desktop->delay, desktop->interval, desktop->on});
}

void PlayerInput::OnPadMoveDown(std::size_t pad, platform::PadControl control,
                                platform::PadDirection direction) {
  if (!commands_.windowHasTheKeys()) return;
  KeyRoute* route = Route();
  // Once the route takes the press, moves_ must not see it, or the pad would also move its usual
  // player here.
  if (route != nullptr && route->PadPressed(pad, ControlId(control), FacingOf(direction))) return;
  TakeDesktopRepeat();
  moves_.Press(game::MoveSource::Pad, PlayerOf(pad), ControlId(control), FacingOf(direction),
               Now());
  ArmRepeatTimer();
}

// Unlike a press, a lift is passed on even when the window lacks the keys, or a control held while
// the focus went away would stay down. Both the route and moves_ hear of it, as either may have
// taken the press.
void PlayerInput::OnPadMoveUp(std::size_t pad, platform::PadControl control) {
  if (KeyRoute* route = Route()) route->PadLifted(pad, ControlId(control));
  moves_.Lift(game::MoveSource::Pad, PlayerOf(pad), ControlId(control), Now());
  ArmRepeatTimer();
}

void PlayerInput::OnPadButton(std::size_t, platform::PadButton button) {
  // A or Start closes the result box; otherwise Start is F2, where F2 would reach the window.
  if (commands_.answerResultBox()) return;
  if (button == platform::PadButton::Start && commands_.windowHasTheKeys()) {
    commands_.startCommand();
  }
}

void PlayerInput::OnPadGone(std::size_t pad) {
  if (KeyRoute* route = Route()) {
    // The route has no call for a whole pad, so each control number is lifted in turn; NetworkPlay
    // ignores those it does not hold.
    for (int control = 0; control < platform::kPadControlCount; ++control) {
      route->PadLifted(pad, control);
    }
  }
  moves_.LiftAll(game::MoveSource::Pad, PlayerOf(pad), Now());
  ArmRepeatTimer();
}

void PlayerInput::OnRepeatTimer() {
  moves_.Tick(Now());
  ArmRepeatTimer();
}

// With nothing due the timer stops. Otherwise it waits for the remainder: a step due at 500 ms
// waits 40 ms when it is 460, and 0 when it is already 530, since a negative interval is no use to
// QTimer.
void PlayerInput::ArmRepeatTimer() {
  const std::optional<game::InputTime> next = moves_.NextStep();
  if (!next) {
    repeatTimer_.stop();
    return;
  }
  repeatTimer_.start(static_cast<int>(std::max<game::InputTime::rep>(0, (*next - Now()).count())));
}

}  // namespace zelkomi::ui
