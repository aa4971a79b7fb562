/*
 * Wraps the real window and stands in for it: a command is first written to the trace file by Line
 * and then passed on with the same arguments. The line comes first, so it is in the file even if
 * the window's call blocks or fails. The two queries, IsPlayerVisible and MusicIsStopped, return
 * the window's answer and leave no line. FromEnvironment decides whether there is a trace at all;
 * on nullptr the caller goes on with the plain window.
 */
#include "ui/TracingView.h"

#include <cstdlib>

namespace zelkomi::ui {

namespace {

constexpr auto kTraceVariable = "ZELKOMI_TRACE";

const char* NameOf(game::Picture picture) {
  switch (picture) {
    case game::Picture::White: return "White";
    case game::Picture::Black: return "Black";
    case game::Picture::Charge: return "Charge";
  }
  // Reached only by a value outside the enumerators, so the trace still gets a word in that place.
  return "?";
}

const char* NameOf(game::Player player) {
  return player == game::Player::White ? "White" : "Black";
}

const char* NameOf(game::Timer timer) {
  switch (timer) {
    case game::Timer::Timer1: return "Timer1";
    case game::Timer::TimerFosk: return "TimerFosk";
    case game::Timer::MusicWatch: return "MusicWatch";
  }
  return "?";
}

}  // namespace

std::unique_ptr<TracingView> TracingView::FromEnvironment(game::GameView& window) {
  const char* path = std::getenv(kTraceVariable);
  // An empty variable counts as unset.
  if (path == nullptr || *path == '\0') return nullptr;
  auto view = std::make_unique<TracingView>(window, path);
  if (!view->IsOpen()) return nullptr;
  return view;
}

// Appending keeps the lines of earlier runs. The window is held by reference and must outlive this
// view.
TracingView::TracingView(game::GameView& window, const std::string& path)
    : window_(window), file_(path, std::ios::app) {}

template <typename... Parts>
void TracingView::Line(const Parts&... parts) {
  // The comma fold writes the parts from left to right, with a space before each but the first:
  // "SetPlayerVisible", "White", 1 becomes "SetPlayerVisible White 1".
  bool first = true;
  ((file_ << (first ? "" : " ") << parts, first = false), ...);
  file_ << '\n' << std::flush;  // a test reads the file while the game runs
}

void TracingView::MovePicture(game::Picture picture, int leftTwips, int topTwips) {
  Line("MovePicture", NameOf(picture), leftTwips, topTwips);
  window_.MovePicture(picture, leftTwips, topTwips);
}

void TracingView::SetFacing(game::Player player, game::Facing facing) {
  Line("SetFacing", NameOf(player), static_cast<int>(facing));
  window_.SetFacing(player, facing);
}

bool TracingView::IsPlayerVisible(game::Player player) const {
  return window_.IsPlayerVisible(player);
}

void TracingView::SetPlayerVisible(game::Player player, bool visible) {
  Line("SetPlayerVisible", NameOf(player), visible ? 1 : 0);
  window_.SetPlayerVisible(player, visible);
}

void TracingView::ShowBlastBars(const game::BlastBars& bars) {
  // Two coordinates stand for the whole set of bars in the trace; the window still gets all of it.
  Line("ShowBlastBars", bars.FoskV.left, bars.FoskH.top);
  window_.ShowBlastBars(bars);
}

void TracingView::HideBlastBars() {
  Line("HideBlastBars");
  window_.HideBlastBars();
}

void TracingView::PlayBlastSound() {
  Line("PlayBlastSound");
  window_.PlayBlastSound();
}

void TracingView::SetTitle(const std::string& title) {
  Line("SetTitle", title);
  window_.SetTitle(title);
}

void TracingView::SetStartCaption(const std::string& caption) {
  Line("SetStartCaption", caption);
  window_.SetStartCaption(caption);
}

void TracingView::SetSettingsEnabled(bool enabled) {
  Line("SetSettingsEnabled", enabled ? 1 : 0);
  window_.SetSettingsEnabled(enabled);
}

void TracingView::ShowMessage(const std::string& text, std::int16_t seconds) {
  // The text goes in unquoted, spaces included, so the seconds are what follows the last space.
  Line("ShowMessage", text, seconds);
  window_.ShowMessage(text, seconds);
}

void TracingView::ShowExclamationBox(const std::string& text, const std::string& title) {
  Line("ShowExclamationBox", text, title);
  window_.ShowExclamationBox(text, title);
  // Written once the window's call has returned, so a reader can tell an open box from a closed
  // one.
  Line("ExclamationBoxClosed");
}

void TracingView::SetTimerEnabled(game::Timer timer, bool enabled) {
  Line("SetTimerEnabled", NameOf(timer), enabled ? 1 : 0);
  window_.SetTimerEnabled(timer, enabled);
}

void TracingView::MusicPlayFromStart() {
  Line("MusicPlayFromStart");
  window_.MusicPlayFromStart();
}

void TracingView::MusicStop() {
  Line("MusicStop");
  window_.MusicStop();
}

bool TracingView::MusicIsStopped() { return window_.MusicIsStopped(); }

}  // namespace zelkomi::ui
