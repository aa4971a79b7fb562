#include "game/GameControl.h"

#include <string>

#include "game/Field.h"
#include "game/Texts.h"

namespace zelkomi::game {

namespace {

// The blast's cross: a red bar 28 px wide with an orange one 24 px wide inside it, in both
// directions, across the whole field.
constexpr int kOuterInset = 30;
constexpr int kOuterThickness = 420;
constexpr int kInnerInset = 60;
constexpr int kInnerThickness = 360;

// How many seconds a message stays on the overlay; 0 keeps it up.
constexpr std::int16_t kStartMessageSeconds = 3;
constexpr std::int16_t kPauseMessageSeconds = 0;
constexpr std::int16_t kResumeMessageSeconds = 3;
constexpr std::int16_t kCountdownMessageSeconds = 1;
constexpr std::int16_t kTimeUpMessageSeconds = 3;
// The last seconds of a game show on the overlay.
constexpr std::int16_t kCountdownShownFrom = 10;

BlastBars BarsAround(std::int16_t chargeX, std::int16_t chargeY) {
  const int column = CellToTwips(chargeX);
  const int row = CellToTwips(chargeY);
  return BlastBars{
      .FoskVB = {column + kOuterInset, 0, kOuterThickness, kFieldHeightTwips},
      .FoskV = {column + kInnerInset, 0, kInnerThickness, kFieldHeightTwips},
      .FoskHB = {0, row + kOuterInset, kFieldWidthTwips, kOuterThickness},
      .FoskH = {0, row + kInnerInset, kFieldWidthTwips, kInnerThickness},
  };
}

std::string TimeLeftTitle(std::int16_t timeLeft) {
  return std::string(kTitleTimeLeftPrefix) + std::to_string(timeLeft) +
         std::string(kTitleTimeLeftSuffix);
}

std::string_view StartCaption(ControlState state) {
  switch (state) {
    case ControlState::Idle: return kCaptionStart;
    case ControlState::Running: return kCaptionPause;
    case ControlState::Paused: return kCaptionResume;
  }
  return kCaptionStart;
}

// A stock that has passed 0 without a check in between is just as spent as one at 0.
bool IsSpent(std::int16_t stock) { return stock <= 0; }

}  // namespace

GameControl::GameControl(GameView& view, settings::SettingsRecord& settings)
    : view_(view), settings_(settings), field_(view, settings.Keys) {}

void GameControl::OnLoad() { field_.ResetField(); }

void GameControl::OnStartCommand() {
  if (boxOpen_) return;
  switch (control_) {
    case ControlState::Idle: Start(); break;
    case ControlState::Running: Pause(); break;
    case ControlState::Paused: Resume(); break;
  }
}

void GameControl::Start() {
  GameState& state = field_.State();
  view_.ShowMessage(std::string(kMessageStart), kStartMessageSeconds);
  state.Playing = 1;
  view_.SetTimerEnabled(Timer::Timer1, true);
  state.TimeLeft = settings::EffectiveTimeLimit(settings_);
  view_.SetTitle(TimeLeftTitle(state.TimeLeft));
  state.WhiteStock = settings::EffectiveStock(settings_);
  state.BlackStock = state.WhiteStock;
  state.WhiteBlink = 0;
  state.BlackBlink = 0;
  // A blink cut short here may have left a picture hidden: a new game shows both players.
  view_.SetPlayerVisible(Player::White, true);
  view_.SetPlayerVisible(Player::Black, true);
  field_.ResetField();
  view_.MusicPlayFromStart();
  SetControl(ControlState::Running);
  view_.SetSettingsEnabled(false);
}

void GameControl::Pause() {
  field_.State().Playing = 0;
  view_.SetTimerEnabled(Timer::Timer1, false);
  SetControl(ControlState::Paused);
  view_.SetSettingsEnabled(true);
  view_.ShowMessage(std::string(kMessagePause), kPauseMessageSeconds);
  view_.MusicStop();
}

void GameControl::Resume() {
  field_.State().Playing = 1;
  view_.SetTimerEnabled(Timer::Timer1, true);
  SetControl(ControlState::Running);
  view_.SetSettingsEnabled(false);
  view_.ShowMessage(std::string(kMessageResume), kResumeMessageSeconds);
  view_.MusicPlayFromStart();
}

void GameControl::OnKeyDown(std::int16_t keyCode) {
  if (boxOpen_ || field_.State().Playing == 0) return;
  field_.MoveWhite(keyCode);
  field_.MoveBlack(keyCode);
  CheckGameSet();
}

void GameControl::OnTimer1Tick() {
  // While a result box is open its game is over: the countdown must not count it again.
  if (boxOpen_ || control_ != ControlState::Running) return;
  GameState& state = field_.State();
  --state.TimeLeft;
  if (state.TimeLeft == 0) {
    TimeUp();
    return;
  }
  view_.SetTitle(TimeLeftTitle(state.TimeLeft));
  if (state.TimeLeft <= kCountdownShownFrom) {
    view_.ShowMessage(" " + std::to_string(state.TimeLeft), kCountdownMessageSeconds);
  }
  // Read afresh every tick: a change made in the settings during a pause applies at once.
  if (state.TimeLeft % settings::EffectiveBlastInterval(settings_) == 0) Detonate();
}

void GameControl::TimeUp() {
  view_.SetTitle(std::string(kTitleOver));
  view_.SetTimerEnabled(Timer::Timer1, false);
  field_.State().Playing = 0;
  SetControl(ControlState::Idle);
  view_.SetSettingsEnabled(true);
  view_.ShowMessage(std::string(kMessageTimeUp), kTimeUpMessageSeconds);
  // The tune plays on to its end: nothing restarts it once the game is idle.
  ShowBox(kBoxTimeUp, kBoxTitleTimeUp);
}

void GameControl::Detonate() {
  GameState& state = field_.State();
  view_.PlayBlastSound();
  view_.ShowBlastBars(BarsAround(state.ChargeX, state.ChargeY));
  view_.SetTimerEnabled(Timer::TimerFosk, true);
  // The hit test is made once, now; the bars left on view afterwards hurt nobody.
  if ((state.ChargeX == state.WhiteX || state.ChargeY == state.WhiteY) && state.WhiteBlink == 0) {
    field_.HitWhite();
  }
  if ((state.ChargeX == state.BlackX || state.ChargeY == state.BlackY) && state.BlackBlink == 0) {
    field_.HitBlack();
  }
  CheckGameSet();
}

void GameControl::OnTimerFoskTick() {
  view_.HideBlastBars();
  view_.SetTimerEnabled(Timer::TimerFosk, false);
  // A finished game waiting for its result box keeps the charge where it went off.
  if (field_.State().Playing != 0 && !boxOpen_) field_.CentreCharge();
}

void GameControl::OnTimerBlinkTick() {
  GameState& state = field_.State();
  for (auto [blink, player] :
       {std::pair{&state.WhiteBlink, Player::White}, std::pair{&state.BlackBlink, Player::Black}}) {
    if (*blink == 0) continue;
    --*blink;
    view_.SetPlayerVisible(player, !view_.IsPlayerVisible(player));
  }
}

void GameControl::OnMusicWatchTick() {
  if (control_ == ControlState::Running && view_.MusicIsStopped()) view_.MusicPlayFromStart();
}

void GameControl::CheckGameSet() {
  const GameState& state = field_.State();
  const bool whiteSpent = IsSpent(state.WhiteStock);
  const bool blackSpent = IsSpent(state.BlackStock);
  if (!whiteSpent && !blackSpent) return;

  std::string_view text = kBoxDraw;
  if (whiteSpent) settings::AddWin(settings_.BlackWins);
  if (blackSpent) settings::AddWin(settings_.WhiteWins);
  if (!blackSpent) text = kBoxBlackWins;
  if (!whiteSpent) text = kBoxWhiteWins;
  ShowBox(text, kBoxTitleGameSet);

  view_.SetTimerEnabled(Timer::Timer1, false);
  field_.State().Playing = 0;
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

void GameControl::ShowBox(std::string_view text, std::string_view title) {
  boxOpen_ = true;
  view_.ShowExclamationBox(std::string(text), std::string(title));
  boxOpen_ = false;
}

}  // namespace zelkomi::game
