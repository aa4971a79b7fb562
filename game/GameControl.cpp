#include "game/GameControl.h"

#include <string>

#include "game/Texts.h"
#include "game/Wins.h"

namespace zelkomi::game {

namespace {

// How many seconds a message stays on the overlay; 0 keeps it up.
constexpr std::int16_t kStartMessageSeconds = 3;
constexpr std::int16_t kPauseMessageSeconds = 0;
constexpr std::int16_t kResumeMessageSeconds = 3;
constexpr std::int16_t kCountdownMessageSeconds = 1;
constexpr std::int16_t kTimeUpMessageSeconds = 3;
// The last seconds of a game show on the overlay.
constexpr std::int16_t kCountdownShownFrom = 10;

std::string TimeLeftTitle(std::int16_t timeLeft) {
  return std::string(kTitleTimeLeftPrefix) + std::to_string(timeLeft) +
         std::string(kTitleTimeLeftSuffix);
}

std::string_view StartCaption(ControlState state) {
  switch (state) {
    case ControlState::Idle: return kCaptionStart;
    case ControlState::Running: return kCaptionPause;
    case ControlState::Paused: return kCaptionResume;
    case ControlState::ResultOnShow: break;
  }
  return kCaptionStart;
}

// A stock that has passed 0 without a check in between is just as spent as one at 0.
bool IsSpent(std::int16_t stock) { return stock <= 0; }

}  // namespace

GameControl::GameControl(GameView& view, settings::SettingsRecord& settings, Playfield& field)
    : view_(view), settings_(settings), field_(field) {}

void GameControl::OnLoad() { field_.ResetField(); }

void GameControl::OnStartCommand() {
  switch (control_) {
    case ControlState::Idle: Start(); break;
    case ControlState::Running: Pause(); break;
    case ControlState::Paused: Resume(); break;
    // The box is modal: nothing starts beneath it.
    case ControlState::ResultOnShow: break;
  }
}

void GameControl::Start() {
  GameState& state = field_.State();
  view_.ShowMessage(std::string(kMessageStart), kStartMessageSeconds);
  view_.SetTimerEnabled(Timer::Countdown, true);
  state.timeLeft = settings::EffectiveTimeLimit(settings_);
  view_.SetTitle(TimeLeftTitle(state.timeLeft));
  bool blinkCutShort = false;
  for (const Player player : kPlayers) {
    state.players[player].stock = settings::EffectiveStock(settings_);
    blinkCutShort = blinkCutShort || state.players[player].blink != 0;
    state.players[player].blink = 0;
  }
  // A blink cut short here may have left a picture hidden: a new game shows both players.
  for (const Player player : kPlayers) {
    state.players[player].visible = true;
    view_.SetPlayerVisible(player, true);
  }
  if (blinkCutShort) view_.SetTimerEnabled(Timer::Blink, false);
  field_.ResetField();
  computerPlayed_ =
      seats_[Player::White] == Seat::Computer || seats_[Player::Black] == Seat::Computer;
  view_.MusicPlayFromStart();
  SetControl(ControlState::Running);
  view_.SetSettingsEnabled(false);
}

void GameControl::SetSeat(Player player, Seat seat) {
  seats_[player] = seat;
  if (seat == Seat::Computer && control_ != ControlState::Idle) computerPlayed_ = true;
}

void GameControl::Pause() {
  view_.SetTimerEnabled(Timer::Countdown, false);
  SetControl(ControlState::Paused);
  view_.SetSettingsEnabled(true);
  view_.ShowMessage(std::string(kMessagePause), kPauseMessageSeconds);
  view_.MusicStop();
}

void GameControl::Resume() {
  view_.SetTimerEnabled(Timer::Countdown, true);
  SetControl(ControlState::Running);
  view_.SetSettingsEnabled(false);
  view_.ShowMessage(std::string(kMessageResume), kResumeMessageSeconds);
  view_.MusicPlayFromStart();
}

void GameControl::OnKeyDown(std::optional<Move> move) {
  if (move) {
    OnMove(MoveSource::Keyboard, move->player, move->facing);
  } else if (Playing()) {
    // A key of neither player moves nothing, but a stock spent meanwhile ends the game here.
    CheckGameSet();
  }
}

void GameControl::OnMove(MoveSource source, Player player, Facing facing) {
  if (!Playing()) return;
  // A muted source moves nobody, but its press is still a press: the check runs all the same.
  if (SeatTakes(seats_[player], source)) field_.Step(player, facing);
  CheckGameSet();
}

void GameControl::OnGameAbandoned() {
  // A game whose result is on show is over already, and counted.
  if (control_ == ControlState::Idle || control_ == ControlState::ResultOnShow) return;
  view_.SetTimerEnabled(Timer::Countdown, false);
  SetControl(ControlState::Idle);
  view_.MusicStop();
  view_.SetTitle(std::string(kTitleOver));
  view_.SetSettingsEnabled(true);
}

void GameControl::OnCountdownTick() {
  if (!Playing()) return;
  GameState& state = field_.State();
  --state.timeLeft;
  if (state.timeLeft == 0) {
    TimeUp();
    return;
  }
  view_.SetTitle(TimeLeftTitle(state.timeLeft));
  if (state.timeLeft <= kCountdownShownFrom) {
    view_.ShowMessage(" " + std::to_string(state.timeLeft), kCountdownMessageSeconds);
  }
  // Read afresh every tick: a change made in the settings during a pause applies at once.
  if (state.timeLeft % settings::EffectiveBlastInterval(settings_) == 0) Detonate();
}

void GameControl::TimeUp() {
  view_.SetTitle(std::string(kTitleOver));
  view_.SetTimerEnabled(Timer::Countdown, false);
  SetControl(ControlState::Idle);
  view_.SetSettingsEnabled(true);
  view_.ShowMessage(std::string(kMessageTimeUp), kTimeUpMessageSeconds);
  // The tune plays on to its end: nothing restarts it once the game is idle.
  ShowResult(kBoxTimeUp, kBoxTitleTimeUp, AfterBox::Nothing);
}

void GameControl::Detonate() {
  const GameState& state = field_.State();
  view_.PlayBlastSound();
  view_.ShowBlastBars(state.charge);
  blastOnScreen_ = true;
  view_.SetTimerEnabled(Timer::BlastEnd, true);
  // The hit test is made once, now; the bars left on view afterwards hurt nobody.
  for (const Player player : kPlayers) {
    const PlayerState& target = state.players[player];
    const bool inLine = target.cell.x == state.charge.x || target.cell.y == state.charge.y;
    if (inLine && target.blink == 0) field_.Hit(player);
  }
  CheckGameSet();
}

void GameControl::OnBlastEndTick() {
  view_.HideBlastBars();
  blastOnScreen_ = false;
  view_.SetTimerEnabled(Timer::BlastEnd, false);
  // A finished game, its result on show, keeps the charge where it went off.
  if (Playing()) field_.CentreCharge();
}

void GameControl::OnBlinkTick() {
  bool blinking = false;
  for (const Player player : kPlayers) {
    PlayerState& state = field_.State().players[player];
    if (state.blink == 0) continue;
    --state.blink;
    state.visible = !state.visible;
    view_.SetPlayerVisible(player, state.visible);
    blinking = blinking || state.blink != 0;
  }
  // Nobody blinks any more: the timer sleeps until the next hit.
  if (!blinking) view_.SetTimerEnabled(Timer::Blink, false);
}

void GameControl::OnMusicWatchTick() {
  // Behind a result box the game is over: a tune that ends meanwhile stays silent.
  if (!Playing()) return;
  if (view_.MusicIsStopped()) view_.MusicPlayFromStart();
}

void GameControl::CheckGameSet() {
  const GameState& state = field_.State();
  PerPlayer<bool> spent;
  for (const Player player : kPlayers) spent[player] = IsSpent(state.players[player].stock);
  if (!spent[Player::White] && !spent[Player::Black]) return;

  // Both spent at once is a draw, and a win for each. The win counts are the record of the
  // two players at the keyboard: a game against the computer shows its result, but counts
  // for neither.
  for (const Player player : kPlayers) {
    if (spent[Opponent(player)] && !computerPlayed_) settings::AddWin(WinsOf(settings_, player));
  }
  std::string_view text = kBoxDraw;
  if (!spent[Player::Black]) text = kBoxBlackWins;
  if (!spent[Player::White]) text = kBoxWhiteWins;
  // The tune plays on beneath the box; the rest of the game's end follows its closing.
  ShowResult(text, kBoxTitleGameSet, AfterBox::EndTheGame);
}

void GameControl::OnResultBoxClosed() {
  if (control_ != ControlState::ResultOnShow) return;
  if (afterBox_ == AfterBox::Nothing) {
    control_ = ControlState::Idle;
    return;
  }
  view_.SetTimerEnabled(Timer::Countdown, false);
  SetControl(ControlState::Idle);
  view_.MusicStop();
  view_.SetSettingsEnabled(true);
}

void GameControl::SetControl(ControlState state) {
  control_ = state;
  view_.SetStartCaption(std::string(StartCaption(state)));
  // The tune is kept going only while a game runs.
  view_.SetTimerEnabled(Timer::MusicWatch, state == ControlState::Running);
}

void GameControl::ShowResult(std::string_view text, std::string_view title, AfterBox after) {
  control_ = ControlState::ResultOnShow;
  afterBox_ = after;
  view_.ShowResultBox(std::string(text), std::string(title));
}

}  // namespace zelkomi::game
