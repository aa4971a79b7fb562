/*
 * Plays the window's part for the game: the overrides that take a request keep its latest state in
 * public fields and add a line to one shared log, so a test can read either the present picture or
 * the order of calls. Nothing is drawn, timed or played, and no call here goes back into the game.
 * Its user drives the rest, as GameSession does: it asks TimerOn before it sends a tick, and tells
 * the game itself once CloseBox has run. MusicIsStopped answers from a field the test sets.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/GameView.h"

namespace zelkomi::testsupport {

// Records what the game asks of the window: the current picture of everything, and a log of
// the calls in their order for the tests that care about order.
class RecordingView : public game::GameView {
 public:
  struct Box {
    std::string text;
    std::string title;
  };

  void MovePicture(game::Picture picture, game::Cell cell) override {
    positions[picture] = cell;
    // Cells are logged as x,y: White moved to (3, 4) gives "move White 3,4".
    Log("move " + Name(picture) + " " + std::to_string(cell.x) + "," + std::to_string(cell.y));
  }
  void SetFacing(game::Player player, game::Facing facing) override {
    facings[player] = facing;
    // The facing is logged as its enumerator's number, so expected log lines change if the
    // enumerators are reordered.
    Log("face " + Name(player) + " " + std::to_string(static_cast<int>(facing)));
  }
  void SetPlayerVisible(game::Player player, bool shown) override {
    visible[player] = shown;
    Log(std::string(shown ? "show " : "hide ") + Name(player));
  }
  void ShowBlastBars(game::Cell charge) override {
    bars = charge;
    Log("bars on");
  }
  void HideBlastBars() override {
    bars.reset();
    Log("bars off");
  }
  void PlayBlastSound() override {
    ++blastSounds;
    Log("blast sound");
  }
  void SetTitle(const std::string& text) override {
    title = text;
    Log("title " + text);
  }
  void SetStartCaption(const std::string& text) override {
    startCaption = text;
    Log("caption " + text);
  }
  void SetSettingsEnabled(bool enabled) override {
    settingsEnabled = enabled;
    Log(std::string("settings ") + (enabled ? "on" : "off"));
  }
  void ShowMessage(const std::string& text, std::int16_t seconds) override {
    message = text;
    messageSeconds = seconds;
    Log("message [" + text + "] " + std::to_string(seconds));
  }
  void ShowResultBox(const std::string& text, const std::string& boxTitle) override {
    // Entries stay after CloseBox, so GameSession can tell a new box by the size passing the count
    // it last saw.
    boxes.push_back({text, boxTitle});
    boxOpen = true;
    Log("box " + text + " / " + boxTitle);
  }
  void SetTimerEnabled(game::Timer timer, bool enabled) override {
    timers[timer] = enabled;
    Log(Name(timer) + (enabled ? " on" : " off"));
  }
  void MusicPlayFromStart() override {
    musicPlaying = true;
    Log("music play");
  }
  void MusicStop() override {
    musicPlaying = false;
    Log("music stop");
  }
  // Independent of musicPlaying: MusicStop does not change this answer, so a test can let a tune
  // run out by itself.
  bool MusicIsStopped() override { return musicReportsStopped; }

  // A timer the game has never set counts as off; find() adds no entry for it, which operator[]
  // would.
  bool TimerOn(game::Timer timer) const {
    const auto found = timers.find(timer);
    return found != timers.end() && found->second;
  }
  // at() throws std::out_of_range for a picture not yet moved, rather than inventing a cell.
  game::Cell At(game::Picture picture) const { return positions.at(picture); }
  // The player presses the open box's OK: the caller then tells the game, as the window does.
  void CloseBox() {
    boxOpen = false;
    Log("box closed");
  }
  void ClearLog() { log.clear(); }

  std::map<game::Picture, game::Cell> positions;
  std::map<game::Player, game::Facing> facings;
  std::map<game::Player, bool> visible{{game::Player::White, true}, {game::Player::Black, true}};
  // The cell the blast's bars cross at, while they are on view.
  std::optional<game::Cell> bars;
  int blastSounds = 0;
  std::string title;
  std::string startCaption;
  // Empty until the first call, so a test can tell "never asked" from "switched off".
  std::optional<bool> settingsEnabled;
  std::string message;
  std::int16_t messageSeconds = -1;
  std::vector<Box> boxes;
  bool boxOpen = false;
  std::map<game::Timer, bool> timers;
  bool musicPlaying = false;
  bool musicReportsStopped = false;
  std::vector<std::string> log;

 private:
  void Log(std::string entry) { log.push_back(std::move(entry)); }
  static std::string Name(game::Picture picture) {
    switch (picture) {
      case game::Picture::White: return "White";
      case game::Picture::Black: return "Black";
      case game::Picture::Charge: return "Charge";
    }
    return "?";
  }
  static std::string Name(game::Player player) {
    return player == game::Player::White ? "White" : "Black";
  }
  static std::string Name(game::Timer timer) {
    switch (timer) {
      case game::Timer::Countdown: return "Countdown";
      case game::Timer::BlastEnd: return "BlastEnd";
      case game::Timer::MusicWatch: return "MusicWatch";
    }
    return "?";
  }
};

}  // namespace zelkomi::testsupport
